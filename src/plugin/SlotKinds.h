// The five kinds of transceiver slot, as one table: all that population does differently by kind.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "kiv/Entity.h"
#include "models/Inventory.h"
#include "models/XcvrStatus.h"

namespace Xcvr {

// The type that a directory from the FRU utilities must have.
struct DirType {
  std::string_view name;
  // Passes the directory through, or throws an error that says what is wrong with it.
  Kiv::Ptr<Kiv::Entity> (*require)(Kiv::Ptr<Kiv::Entity> const& dir, std::string_view parentPath);
};

// The directories in which one card keeps its entities of one kind, of that kind's types.
struct Cell {
  Kiv::Ptr<Kiv::Entity> config;
  Kiv::Ptr<Kiv::Entity> status;
};

struct SlotRequest {
  Cell const& cell;
  Inventory::Xcvr::Slot const& inventory;
  Kiv::Name name;
  XcvrStatus::XcvrSwappability swappability;
  Kiv::Ptr<ModelToAttenuation> attnTable;
  Kiv::Ptr<Xgc const> xgc;
  std::uint32_t slotDirValue;
};

struct SlotEntities {
  Kiv::Ptr<XcvrConfig> config;
  Kiv::Ptr<XcvrStatus> status;
};

struct SlotKind {
  std::string_view slotType;   // As the inventory spells it.
  std::string_view directory;  // Below "config" and "status".
  DirType cellConfigType;
  DirType cellStatusType;
  XcvrStatus::XcvrSwappability swappability;
  SlotEntities (*createEntities)(SlotRequest const& request);
  // For a fixed kind: tells the status what the card has built in.
  void (*completeFixedStatus)(Kiv::Ptr<XcvrStatus> const& status, VendorInfo const& card);

  std::string_view swappabilityText() const {
    return swappability == XcvrStatus::fixed ? "fixed" : "hotSwappable";
  }
};

// In the order in which a card's cells are created.
extern std::array<SlotKind, 5> const kSlotKinds;

// Null for a slot of no known kind. Case matters.
SlotKind const* slotKindOf(Inventory::Xcvr::Slot const& slot);

}  // namespace Xcvr
