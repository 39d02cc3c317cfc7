/*
 * Finds type descriptors by full name in one process-wide tree and supplies the throwing defaults
 * of their generic operations. typeNodeIs enters a descriptor and gives it its full name.
 * declareType makes a plain descriptor for a name it has not seen, enters it the same way and
 * hands out that same one afterwards.
 */
#include "kiv/KivType.h"

#include <functional>
#include <map>
#include <string>

#include "kiv/Entity.h"
#include "kiv/Errors.h"
#include "kiv/GenericIf.h"
#include "kiv/Immortal.h"
#include "kiv/Typed.h"

namespace Kiv {
namespace {

struct TypeTree {
  std::map<Name, Ptr<KivType const>> nodes;
  std::map<std::string, Ptr<KivType>, std::less<>> declared;
};

}  // namespace

KivType* declareType(std::string_view fullName) {
  auto& declared = immortal<TypeTree>().declared;
  auto found = declared.find(fullName);
  if (found == declared.end()) {
    auto const type =
        make<KivType>(Name(shortTypeName(fullName)), nullptr, nullptr, KivType::KivTypeFlags());
    // Entered in the tree first, so a name that another type holds throws without leaving an entry
    // in declared.
    KivType::typeNodeIs(type.ptr(), Name(fullName));
    found = declared.emplace(fullName, type).first;
  }
  return found->second.ptr();
}

void KivType::typeNodeIs(KivType const* type, Name const& fullName) {
  // An existing node is kept, so entering the same descriptor again under its name changes
  // nothing, while a different one throws.
  auto const node = immortal<TypeTree>().nodes.try_emplace(fullName, type).first;
  if (node->second.ptr() != type) {
    throwNameInUseException(String8::concat({"another type is already named ", fullName}));
  }
  type->fullName_ = fullName;
}

bool KivType::hasTypeNode(Name const& fullName) {
  return immortal<TypeTree>().nodes.contains(fullName);
}

KivType const& KivType::typeNode(Name const& fullName) {
  if (!hasTypeNode(fullName)) {
    throw NotFoundException(String8::concat({"no type is named ", fullName}));
  }
  return *immortal<TypeTree>().nodes.at(fullName);
}

// The full name is taken from the member, because the parameter has already been moved from; this
// relies on name_ being declared before fullName_.
KivType::KivType(Name name, KivType* enclosingType, KivType* baseType, KivTypeFlags const& flags)
    : name_(std::move(name)),
      fullName_(name_),
      enclosingType_(enclosingType),
      baseType_(baseType),
      writtenFlags_(flags),
      effectiveFlags_(flags) {}

Ptr<Entity> KivType::newEntity(Name const& /*name*/, Dir* /*dir*/) const {
  throw TypeException(fullName_ + " cannot be created from a name");
}

Ptr<PtrInterface> KivType::genericIf(GenericIf const* /*arguments*/, bool /*unused*/) const {
  throwNoGenericIf();
}

Ptr<GenericIf> KivType::genericIf(String8 const& /*text*/, bool /*readOnly*/) const {
  throwNoGenericIf();
}

Ptr<GenericIf> KivType::genericIf_(PtrInterface* /*object*/, bool /*readOnly*/) const {
  throwNoGenericIf();
}

void KivType::throwNoGenericIf() const {
  throw TypeException(fullName_ + " has no generic interface");
}

}  // namespace Kiv
