// What a host hands to the plug-in: the device's shared directories, and a card's inventory.
// The host, the tests and the benchmarks all build their cards from these.
#pragma once

#include <vector>

#include "kiv/Dir.h"
#include "kiv/GenericIf.h"
#include "models/Diags.h"
#include "models/EntityMib.h"
#include "models/Environment.h"
#include "models/Fru.h"
#include "models/Inventory.h"
#include "models/XcvrDirs.h"

namespace Host {

// All that the cards of one device share.
struct Device {
  Device();

  Kiv::Ptr<Kiv::Dir> xcvrDir = Kiv::make<Kiv::Dir>("xcvr");
  Kiv::Ptr<Xcvr::AllConfigDir> allConfig = Kiv::make<Xcvr::AllConfigDir>("all");
  Kiv::Ptr<Xcvr::AllStatusDir> allStatus = Kiv::make<Xcvr::AllStatusDir>("all");
  Kiv::Ptr<Environment::Temperature::Config> tempConfig =
      Kiv::make<Environment::Temperature::Config>("config");
  Kiv::Ptr<Environment::Temperature::Status> tempStatus =
      Kiv::make<Environment::Temperature::Status>("status");
  Kiv::Ptr<Diags::Dir> diagsDir = Kiv::make<Diags::Dir>("diags");
  Kiv::Ptr<Xcvr::ModelToAttenuation> attnTable = Kiv::make<Xcvr::ModelToAttenuation>("attenuation");
  Kiv::Ptr<Xcvr::Xgc> xgc = Kiv::make<Xcvr::Xgc>("xgc");
  Kiv::Ptr<Fru::FruUtil> fruUtil = Kiv::make<Fru::FruUtil>("fruUtil");
};

// Lanes and channel pairs are numbered from 0; there are at most 256 of the pairs.
struct SlotLayout {
  Inventory::SlotId id = 0;
  Kiv::String8 type = {};
  std::vector<Kiv::String8> lanes = {};
  std::vector<Inventory::Xcvr::ChannelPair> channels = {};
};

struct CardLayout {
  Kiv::String8 sliceId = {};
  Kiv::String8 model = {};
  Kiv::String8 partNumber = {};
  Kiv::String8 serialNumber = {};
  Kiv::String8 revision = {};
  std::vector<SlotLayout> slots = {};
};

// A card's inventory and its ENTITY-MIB entry, with a port for each lane.
struct Card {
  // The cards of one device need different numbers.
  explicit Card(CardLayout const& layout, unsigned int number = 1);

  Kiv::Ptr<Fru::FruBase> fruBase;
  Kiv::Ptr<Inventory::Xcvr::SlotDir> slotDir;
  Kiv::Ptr<EntityMib::Card> mibEntry;
};

// A card's plug-in object, created by type name and driven through the generic interface alone.
// The library must have been loaded.
struct Plugin {
  // Sets all the inputs.
  Plugin(Device const& device, Card const& card);

  void populate() const { adapter->invoke("doPopulateHardware"); }

  Kiv::Ptr<Kiv::Entity> object;
  Kiv::Ptr<Kiv::GenericIf> adapter;
};

// The status of a slot; empty until population has registered it.
Kiv::Ptr<Xcvr::XcvrStatus> statusOf(Device const& device, Card const& card, Inventory::SlotId slot);

}  // namespace Host
