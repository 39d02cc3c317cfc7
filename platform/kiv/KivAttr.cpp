/*
 * Keeps attributes by name inside another attribute that serves as their scope. Both attrIs, which
 * builds a definition from its arguments, and copyFor, which reuses an existing one, end in
 * define, where a taken name is refused.
 */
#include "kiv/KivAttr.h"

#include "kiv/Errors.h"
#include "kiv/KivType.h"

namespace Kiv {

Ptr<KivAttr> KivAttr::copyFor(KivType& derived) const {
  // Only the definition is copied: the members of this scope stay behind, while first and second
  // are shared.
  return derived.attributeScope().define(definition_);
}

Ptr<KivAttr> KivAttr::attr(Name const& name) const {
  auto const found = members_.find(name);
  return found == members_.end() ? nullptr : found->second;
}

Ptr<KivAttr> KivAttr::attrIs(Name const& name, Ptr<KivType> const& type, KivAttr* first,
                             KivAttr* second, AttrFlags const& flags, AttributeId id) {
  Definition definition;
  definition.name = name;
  definition.type = type.ptr();
  definition.flags = flags;
  definition.id = id;
  definition.first = first;
  definition.second = second;
  return define(std::move(definition));
}

Ptr<KivAttr> KivAttr::attrDel(Name const& name) {
  auto const node = members_.extract(name);
  return node ? node.mapped() : nullptr;
}

Ptr<KivAttr> KivAttr::define(Definition definition) {
  Name const name = definition.name;
  // A taken name leaves the earlier attribute in place.
  auto const [member, isNew] = members_.try_emplace(name, make<KivAttr>(std::move(definition)));
  if (!isNew) {
    throwNameInUseException(String8::concat({"attribute ", name, " is already defined"}));
  }
  return member->second;
}

}  // namespace Kiv
