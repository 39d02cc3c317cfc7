// The description and vendor identity of a transceiver's ENTITY-MIB entry.
#include "kiv/Errors.h"
#include "reactors/XcvrStatusReactor.h"
#include "registration/Trace.h"

namespace Xcvr {
namespace {

// Climbs two levels, from the transceiver to its slot and on to the card. Null without a slot, or
// when the slot's parent is not a card.
Kiv::Ptr<EntityMib::Card> cardOf(EntityMib::Xcvr const& entry) {
  Kiv::Ptr<Kiv::Entity> const slot = entry.parent();
  return slot ? Kiv::dynamicCast<EntityMib::Card>(slot->parent()) : nullptr;
}

}  // namespace

void XcvrStatusReactor::doCopyXcvrPropertiesIntoMibEntry() {
  Kiv::Ptr<XcvrStatusReactor> const self = this;
  XCVR_TRACE(0, "Copying mibXcvr properties for Xcvr " << xcvrName_);
  Kiv::Ptr<EntityMib::Xcvr> const entry = checkedXcvrEntry();
  Kiv::Ptr<EntityMib::Card> const card = cardOf(*entry);
  // Checked before the first field is written, so a missing card leaves the entry as it was.
  Kiv::check(card, "card");
  VendorInfo const vendor = checkedStatus().vendorInfo();

  entry->descriptionIs(Kiv::format("Xcvr for %s", xcvrName_.charPtr()));
  entry->manufacturerIs(vendor.vendorName);
  entry->serialNumberIs(vendor.serialNumber);
  entry->partNumberIs(vendor.partNumber);
  entry->revisionIs(vendor.revision);
  // A nonzero modelSource selects the module's own part number; 0 selects the model of the card.
  entry->modelIs(entry->modelSource() != 0 ? vendor.partNumber : card->model());
}

}  // namespace Xcvr
