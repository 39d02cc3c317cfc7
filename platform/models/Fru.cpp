/*
 * Finds the card that an inventory entity belongs to, and from it that card's own child of a
 * shared parent directory. newStyleHardwareDir drives the rest: it asks fruBase for the card,
 * derives the child's name from the slice identifier, and looks for that name in the parent. When
 * the name is absent, makeHardwareDir picks a class by its type name and the new entity is put
 * into the parent.
 */
#include "models/Fru.h"

#include "models/XcvrDirs.h"

namespace Fru {
namespace {

// Turns a type name known at run time into a class known at compile time, by testing one class and
// recursing on the others. Every listed class must be constructible from a name alone.
template <class First, class... Rest>
Kiv::Ptr<Kiv::Entity> makeOneOf(std::string_view typeName, Kiv::Name const& name) {
  if (typeName == First::kTypeName) {
    return Kiv::make<First>(name);
  }
  // The recursion has to stop at compile time, since makeOneOf with an empty list would have no
  // First and would not compile.
  if constexpr (sizeof...(Rest) == 0) {
    return nullptr;
  } else {
    return makeOneOf<Rest...>(typeName, name);
  }
}

Kiv::Ptr<Kiv::Entity> makeHardwareDir(std::string_view typeName, Kiv::Name const& name) {
  using namespace Xcvr;
  // A class missing from this list cannot be made by newStyleHardwareDir, which then returns null.
  return makeOneOf<AllConfigDir, AllStatusDir, SfpCellConfig, SfpCellStatus, Rj45CellConfig,
                   Rj45CellStatus, QsfpCellConfig, QsfpCellStatus, MboCellConfig, MboCellStatus,
                   Cfp2CellConfig, Cfp2CellStatus>(typeName, name);
}

}  // namespace

Kiv::Ptr<FruBase> FruUtil::fruBase(Kiv::Ptr<Kiv::Entity> const& inventory) const {
  // The walk starts at the entity itself, so a FruBase passed in is its own answer. A null
  // inventory ends the loop at once.
  for (Kiv::Ptr<Kiv::Entity> entity = inventory; entity; entity = entity->parent()) {
    if (Kiv::Ptr<FruBase> base = Kiv::dynamicCast<FruBase>(entity)) {
      return base;
    }
  }
  return nullptr;
}

Kiv::Ptr<Kiv::Entity> FruUtil::newStyleHardwareDir(Kiv::Ptr<Kiv::Dir> const& parent,
                                                   Kiv::String8 const& typeName,
                                                   Kiv::Ptr<Kiv::Entity> const& inventory) {
  // The qualified name bypasses virtual dispatch, so an override of fruBase is not consulted here.
  Kiv::Ptr<FruBase> const base = FruUtil::fruBase(inventory);
  if (!base) {
    return nullptr;
  }
  // A card with slice identifier "3" gets the child "slice-3".
  Kiv::Name const name = base->sliceId().empty()
                             ? Kiv::String8("fixed-system")
                             : Kiv::String8::concat({"slice-", base->sliceId()});
  // An entry found under the name is returned without comparing its class with typeName, which
  // matters just for a new one.
  if (Kiv::Ptr<Kiv::Entity> existing = parent->entity<Kiv::Entity>(name)) {
    return existing;
  }
  Kiv::Ptr<Kiv::Entity> const dir = makeHardwareDir(typeName, name);
  // An unknown type leaves the parent untouched.
  return dir ? parent->entityIs(dir) : nullptr;
}

}  // namespace Fru
