/*
 * Gives out physical indexes and joins entries into trees. Each tree shares one table, reached
 * through any of its entries, that remembers which index a place was given; cards, having no
 * parent, use the table in the helper. New numbers come from the helper's single counter, so they
 * differ between trees as well.
 */
#include "models/EntityMib.h"

#include "kiv/Errors.h"
#include "kiv/Immortal.h"

namespace EntityMib {

IndexTable& PhysicalEntity::indexTable() const {
  if (!indexTable_) {
    indexTable_ = Kiv::make<IndexTable>();
  }
  return *indexTable_;
}

// Adopt a child before it gets indexes or children of its own, because this replaces any table it
// already has.
void PhysicalEntity::adopt(PhysicalEntity& child) {
  child.indexTable_ = &indexTable();
  child.parentIs(this);
}

XcvrSlot::XcvrSlot(PhysicalIndex physicalIndex, ParentIndex relativeIndex, Kiv::String8 name)
    : Typed(physicalIndex, relativeIndex, std::move(name)) {
  labelIs(valueToStrep(relativeIndex));
}

Kiv::Ptr<Xcvr> XcvrSlot::xcvrIs(PhysicalIndex physical, ParentIndex index,
                                Kiv::String8 const& name) {
  // While the slot is occupied, the arguments are ignored and the present module is returned.
  if (!xcvr_) {
    xcvr_ = Kiv::make<Xcvr>(physical, index, name);
    adopt(*xcvr_);
  }
  return xcvr_;
}

std::size_t IndexTable::PlaceHash::operator()(Place const& place) const noexcept {
  // Few kinds share a parent, so the kind is left to the comparison.
  constexpr std::size_t kSpread = 0x9e3779b1;
  return place.parent * kSpread + place.relativeIndex;
}

PhysicalIndex Helper::physicalIndex(Kiv::Ptr<PhysicalEntity const> const& parent,
                                    Kiv::String8 const& kind, unsigned int relativeIndex,
                                    Kiv::String8 const& /*text*/) const {
  constexpr std::uint32_t kMaxIndex = 2147483647;
  auto& indexes = (parent ? parent->indexTable() : *cards_).indexes;
  // Numbering starts at 1, so a parent of 0 cannot be mistaken for an entry that was numbered
  // here.
  IndexTable::Place const place{parent ? parent->physicalIndex().value() : 0, relativeIndex, kind};
  if (auto const found = indexes.find(place); found != indexes.end()) {
    return found->second;
  }
  // Tested after the lookup, so places already known still get their index when the numbers have
  // run out.
  if (lastIndex_ == kMaxIndex) {
    Kiv::throwRangeException("no physical index is left");
  }
  return indexes.emplace(place, ++lastIndex_).first->second;
}

// The Ptr adds a reference to the one the helper was born with, so dropping it does not destroy
// the helper.
Kiv::Ptr<Helper> helperFactory() { return &Kiv::immortal<Helper>(); }

}  // namespace EntityMib
