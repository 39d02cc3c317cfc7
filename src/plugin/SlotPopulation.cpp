/*
 * Populates one slot in a single pass. populateSlot picks the kind and makes a SlotPopulation that
 * lives for one call of run. The first steps fill xcvrName_ and then entities_, which later steps
 * read, so the order matters: name, entities, directories, reactors and last the diagnostics. An
 * error in a step is not caught here and ends the pass.
 */
#include "plugin/SlotPopulation.h"

#include <bitset>
#include <limits>
#include <vector>

#include "kiv/Errors.h"
#include "plugin/FruPluginHelper.h"
#include "plugin/Naming.h"
#include "plugin/Required.h"
#include "registration/Trace.h"

namespace Xcvr {
namespace {

constexpr Kiv::String8 kCardVendor = "Norvane Networks"_s;

// Holds its arguments by reference, the slot pointer included, so they must outlive it.
class SlotPopulation {
 public:
  SlotPopulation(FruPluginHelper& plugin, PopulationContext const& context,
                 Kiv::Ptr<Inventory::Xcvr::Slot> const& slot, SlotKind const& kind)
      : plugin_(plugin), context_(context), slot_(slot), kind_(kind) {}

  // The reactor acts on the slot as it is created, so all that it reads must be in place by then.
  void run() {
    deriveName();
    createEntities();
    nameLanes();
    if (kind_.swappability == XcvrStatus::fixed) {
      completeFixedSlot();
    }
    registerIn(context_.shared);
    if (!context_.sliceId.empty()) {
      registerIn(context_.card);
    }
    createReactors(findOrCreateSlotEntry());
    plugin_.doCreateIndividualDiags(context_.xcvrDiagsDir, slot_, xcvrName_);
  }

 private:
  // deriveName calls this for each lane before any entity is created, so a lane without a port or
  // an interface stops the run early.
  Kiv::String8 intfNameOf(Kiv::Ptr<Inventory::Port> const& port) const {
    required(port, "the port of a lane of slot ", slot_->name());
    return required(port->intf(), "the interface of a lane of slot ", slot_->name())
        ->intfId()
        .stringValue();
  }

  Kiv::Ptr<EntityMib::Card> cardEntry() const { return required(plugin_.fruEntMib(), "fruEntMib"); }

  void deriveName() {
    std::vector<Kiv::String8> intfs;
    intfs.reserve(slot_->lane().size());
    for (auto const& [number, port] : slot_->lane()) {
      intfs.push_back(intfNameOf(port));
    }
    // Sorts the local list only. A slot without lanes gets an empty name.
    xcvrName_ = getXcvrName(intfs, context_.sliceId);
    XCVR_TRACE_AS(kPopulation, 0, "xcvrName = " << xcvrName_);
    slot_->derivedNameIs(xcvrName_);
    XCVR_TRACE_AS(kPopulation, 0,
                  "Xcvr " << xcvrName_ << " of type " << kind_.slotType << " is "
                          << kind_.swappabilityText());
  }

  void createEntities() {
    // populateSlot has made sure that the card has this cell. The key is the address of the
    // table's row, so kind_ has to be a reference to that row and not a copy.
    entities_ = kind_.createEntities({.cell = context_.cells.at(&kind_),
                                      .inventory = *slot_,
                                      .name = xcvrName_,
                                      .swappability = kind_.swappability,
                                      .attnTable = plugin_.attnTable(),
                                      .xgc = plugin_.xgc(),
                                      .slotDirValue = context_.slotDir->slotDirValue()});
  }

  void nameLanes() const {
    std::bitset<std::numeric_limits<LaneId>::max() + 1> named;
    for (auto const& [number, port] : slot_->lane()) {
      auto const lane = static_cast<LaneId>(number);
      // LaneId keeps only part of the number, so lanes 1 and 257 both become 1. The test comes
      // before the name is set, or the second lane would overwrite the name of the first.
      if (named[lane]) {
        Kiv::throwRangeException(
            Kiv::format("lane %u of slot %u has the same low eight bits as another of its lanes",
                        number, slot_->slotId()));
      }
      named[lane] = true;
      entities_.config->intfNameIs(lane, intfNameOf(port));
    }
  }

  void completeFixedSlot() const {
    Kiv::Ptr<EntityMib::Card> const card = cardEntry();
    if (!kind_.completeFixedStatus) {
      rejectSlotType(*slot_, "Unknown Xcvr slot type with fixed swappability");
    }
    kind_.completeFixedStatus(
        entities_.status,
        {kCardVendor, card->partNumber(), card->serialNumber(), card->revision(), {}});
  }

  void registerIn(Registry const& registry) const {
    // Each insertion follows the fruUtil call for its collection, and the configuration goes in
    // ahead of the status that was created from it.
    context_.fruUtil->doDepSetCollectionAutoRepr(registry.config, slot_, "xcvrConfig"_s, xcvrName_);
    registry.config->xcvrConfigIs(entities_.config);
    context_.fruUtil->doDepSetCollectionAutoRepr(registry.status, slot_, "xcvrStatus"_s, xcvrName_);
    registry.status->xcvrStatusIs(entities_.status);
  }

  // An entry that exists is taken as it is.
  Kiv::Ptr<EntityMib::XcvrSlot> findOrCreateSlotEntry() const {
    Kiv::Ptr<EntityMib::Card> const card = cardEntry();
    Inventory::SlotId const id = slot_->slotId();
    Kiv::Ptr<EntityMib::XcvrSlot> entry = card->xcvrSlot(EntityMib::ParentIndex(id));
    if (entry) {
      return entry;
    }
    entry = card->xcvrSlotIs(indexes_->physicalIndex(card, "xcvrslot"_s, id, {}),
                             EntityMib::ParentIndex(id), "XcvrSlot"_s);
    entry->slotTypeIs(slot_->slotType());
    entry->descriptionIs(Kiv::format("Xcvr Slot %u", id));
    for (auto const& [number, port] : slot_->lane()) {
      // The port cannot be empty here, since deriveName has already thrown for such a lane.
      entry->portIs(port->portId(), card->port(EntityMib::ParentIndex(port->portId())));
    }
    return entry;
  }

  EntityMib::PhysicalIndex xcvrIndexIn(Kiv::Ptr<EntityMib::XcvrSlot> const& slotEntry) const {
    // A module entry that is already there keeps its physical index; otherwise the index is worked
    // out from the slot entry.
    if (Kiv::Ptr<EntityMib::Xcvr> const xcvr = slotEntry->xcvr()) {
      return xcvr->physicalIndex();
    }
    return indexes_->physicalIndex(slotEntry, "xcvr"_s, slotEntry->relativeIndex().value(), {});
  }

  // A reactor that the swizzler has put on the inner SFP status stays there. Pointed back at the
  // QSFP status, it would take the module for removed.
  Kiv::Ptr<XcvrStatus> statusToWatch(Kiv::Ptr<QsfpStatus> const& qsfp) const {
    if (qsfp && qsfp->sfpStatus()) {
      Kiv::Ptr<XcvrStatusReactor> const current = plugin_.xcvrStatusReactor(qsfp->name());
      // An inner SFP status alone is not enough: the slot's present reactor must be watching that
      // very object. In other cases the slot's own status is watched.
      if (current && current->xcvrStatus() == qsfp->sfpStatus()) {
        return qsfp->sfpStatus();
      }
    }
    return entities_.status;
  }

  void createReactors(Kiv::Ptr<EntityMib::XcvrSlot> const& slotEntry) const {
    Kiv::Ptr<QsfpStatus> const qsfp = Kiv::dynamicCast<QsfpStatus>(entities_.status);
    plugin_.xcvrStatusReactorIs(statusToWatch(qsfp), slotEntry, xcvrIndexIn(slotEntry), xcvrName_,
                                plugin_.envTempConfig(), plugin_.envTempStatus(),
                                EntityMib::ParentIndex(slot_->slotId()),
                                qsfp && qsfp->sfpSwizzled());
    // Comes after the status reactor, because the swizzler's handler looks that one up by the QSFP
    // status's name and fails a check when there is none.
    if (qsfp) {
      plugin_.swizzlerStatusReactorIs(qsfp, &plugin_);
    }
  }

  FruPluginHelper& plugin_;
  PopulationContext const& context_;
  Kiv::Ptr<Inventory::Xcvr::Slot> const& slot_;
  SlotKind const& kind_;
  Kiv::Ptr<EntityMib::Helper> const indexes_ = EntityMib::helperFactory();
  Kiv::String8 xcvrName_;
  SlotEntities entities_;
};

}  // namespace

void populateSlot(FruPluginHelper& plugin, PopulationContext const& context,
                  Kiv::Ptr<Inventory::Xcvr::Slot> const& slot) {
  // The card level has seen every slot, unless a notifiee has added this one since.
  SlotKind const* const kind = slotKindOf(*slot);
  // One test covers two cases: a type that is not in the table gives null, which must never be a
  // key of the map, and a known kind may be one that this card has no cell for.
  if (!context.cells.contains(kind)) {
    rejectSlotType(*slot, "Unknown Xcvr Slot type");
  }
  SlotPopulation(plugin, context, slot, *kind).run();
}

// Slot 7 of type "abc" gives the error: Unknown Xcvr Slot type: slot 7 is "abc". The trace has
// only the text before the colon.
void rejectSlotType(Inventory::Xcvr::Slot const& slot, std::string_view text) {
  XCVR_TRACE_AS(kPopulation, 0, text);
  throw Kiv::TypeException(Kiv::String8::concat(
      {text, ": slot ", Kiv::valueToStrep(slot.slotId()), " is \"", slot.slotType(), "\""}));
}

}  // namespace Xcvr
