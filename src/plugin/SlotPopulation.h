// Turning one inventory slot into runtime state, as a step of a card's population.
#pragma once

#include <map>

#include "models/Diags.h"
#include "models/Fru.h"
#include "models/Inventory.h"
#include "models/XcvrDirs.h"
#include "plugin/SlotKinds.h"

namespace Xcvr {

class FruPluginHelper;

// The operation under whose name all of population traces.
inline constexpr char const* kPopulation = "doPopulateHardware";

// A pair of directories in which slots are registered.
struct Registry {
  Kiv::Ptr<AllConfigDir> config;
  Kiv::Ptr<AllStatusDir> status;
};

// What the card level has found for its slots. It lives for one run.
struct PopulationContext {
  Kiv::Ptr<Inventory::Xcvr::SlotDir> slotDir;
  Kiv::Ptr<Fru::FruUtil> fruUtil;
  Registry card;
  Registry shared;
  std::map<SlotKind const*, Cell> cells;  // Of the kinds that the card has.
  Kiv::Ptr<Diags::Dir> xcvrDiagsDir;
  Kiv::String8 sliceId;  // Empty on a fixed system.
};

void populateSlot(FruPluginHelper& plugin, PopulationContext const& context,
                  Kiv::Ptr<Inventory::Xcvr::Slot> const& slot);

// Traces the text, and stops the run with an error that adds the slot and its kind.
[[noreturn]] void rejectSlotType(Inventory::Xcvr::Slot const& slot, std::string_view text);

}  // namespace Xcvr
