/*
 * Builds the descriptors of the two base types and implements an entity's parent link and path
 * lookup. Each descriptor is made on the first call of its _fwkType() and kept in a static, so
 * later calls return the same one. Lookup goes through the virtual child(), which a class with
 * children overrides.
 */
#include "kiv/Entity.h"

#include "kiv/KivType.h"
#include "kiv/Value.h"

namespace Kiv {
namespace {

constexpr AttributeId kIsRegisteredNotifieeId = 0x104;

// A base type has one read-only attribute here, which is enough for derived types to inherit.
KivType* declareBaseType(std::string_view fullName, Name const& attributeName, AttributeId id,
                         KivType* attributeType, KivAttr::Reader reader) {
  KivType* const type = declareType(fullName);
  Ptr<KivAttr> const attribute =
      type->attributeScope().attrIs(attributeName, attributeType, nullptr, nullptr, {}, id);
  attribute->readerIs(reader);
  type->attributeQEnq(attribute);
  return type;
}

}  // namespace

KivType* Entity::_fwkType() {
  static KivType* const type = declareBaseType(
      kTypeName, "name", kNameId, Name::_fwkType(),
      [](PtrInterface const& object) { return Value(static_cast<Entity const&>(object).name()); });
  return type;
}

KivType* Entity::NotifieeConst::_fwkType() {
  static KivType* const type = declareBaseType(
      kTypeName, "isRegisteredNotifiee", kIsRegisteredNotifieeId, Builtin<bool>::_fwkType(),
      [](PtrInterface const& object) {
        return Value(static_cast<NotifieeConst const&>(object).isRegisteredNotifiee());
      });
  return type;
}

void Entity::parentIs(Entity* parent) {
  // Setting the same parent again notifies nobody. The link is stored first, so onParent already
  // sees the new parent.
  if (parent != parent_.ptr()) {
    parent_.ptrIs(parent);
    notify(kParentId, &NotifieeConst::onParent);
  }
}

Ptr<Entity> Entity::entity(EntityUriPath const& path) const {
  String8::Position const slash = path.text.pos("/");
  // For "config/all" this finds "config", which then resolves "all" itself. Without a slash the
  // position is npos and the whole text is one name.
  Ptr<Entity> first = child(path.text.substr(0, slash));
  if (!first || slash == String8::npos) {
    return first;
  }
  return first->entity(EntityUriPath(path.text.substr(slash + 1)));
}

String8 Entity::attributeString(AttributeId attribute) const {
  switch (attribute) {
    case kNameId:
      return "name"_s;
    case kParentId:
      return "parent"_s;
    default:
      return {};
  }
}

}  // namespace Kiv
