/*
 * Records descriptions of types and their attributes in one process-wide list, driven by calls
 * that must nest. A namespace is opened first, then a type, then its attributes. moveScope checks
 * each step except the opening of a namespace, which is accepted from anywhere.
 */
#include "kiv/IntrospectionReactor.h"

#include <algorithm>

#include "kiv/Errors.h"
#include "kiv/Immortal.h"

namespace Kiv {

Ptr<IntrospectionReactor> IntrospectionReactor::global() {
  return &immortal<IntrospectionReactor>();
}

void IntrospectionReactor::handleNameSpace(char const* name) {
  // Namespaces do not nest, so whatever a failed registration has left open is abandoned.
  scope_ = Scope::nameSpace;
  nameSpace_ = name;
}

void IntrospectionReactor::handleType(Ptr<KivType const> const& type,
                                      Ptr<KivType const> const& base) {
  Name const fullName = String8::concat({nameSpace_, "::", type->name()});
  // Looked up before the scope moves, so a duplicate throws with the scope and the list unchanged.
  if (std::ranges::find(types_, fullName, &TypeRecord::fullName) != types_.end()) {
    throwNameInUseException(fullName + " is already registered");
  }
  moveScope(Scope::nameSpace, Scope::type);
  types_.push_back({fullName, type, base, {}});
}

void IntrospectionReactor::handleAttr(Ptr<KivAttr> const& attribute) {
  moveScope(Scope::type, Scope::attribute);
  types_.back().attributes.push_back(attribute);
}

void IntrospectionReactor::handleAttrContextExit() { moveScope(Scope::attribute, Scope::type); }

void IntrospectionReactor::handleScopeExit() {
  // One call closes one level: from a type, the first returns to its namespace and a second leaves
  // no scope open.
  if (scope_ == Scope::type) {
    moveScope(Scope::type, Scope::nameSpace);
  } else {
    moveScope(Scope::nameSpace, Scope::none);
  }
}

Ptr<KivAttr> IntrospectionReactor::defNoninstantiatingAttr(
    Ptr<KivType> const& owner, Name const& name, Ptr<KivType> const& type,
    Ptr<KivType> const& keyType, KivAttr::AttrFlags const& flags,
    KivAttr::KivAttrIntrospectionFlags introspectionFlags, AttributeId id) {
  // A name that is taken throws here, before the owner's queue or the registry has changed.
  Ptr<KivAttr> attribute = owner->attributeScope().attrIs(name, type, nullptr, nullptr, flags, id);
  attribute->keyTypeIs(keyType.ptr());
  attribute->introspectionFlagsIs(introspectionFlags);
  owner->attributeQEnq(attribute);
  handleAttr(attribute);
  handleAttrContextExit();
  return attribute;
}

void IntrospectionReactor::moveScope(Scope from, Scope to) {
  check(scope_ == from, "registry scopes nest");
  scope_ = to;
}

}  // namespace Kiv
