/*
 * Builds the objects that a plug-in works on and connects it to them. A Device holds the
 * directories that cards share, and a Card turns a layout into inventory slots and matching
 * ENTITY-MIB ports. A Plugin creates its object by type name and writes both sets into it by
 * attribute name. After population, statusOf leads from a slot id back to its status in the shared
 * directory.
 */
#include "host/Device.h"

#include <cstdint>
#include <utility>

#include "kiv/KivType.h"

namespace Host {
namespace {

void addRoot(Kiv::Dir& xcvrDir, Kiv::Name const& name, Kiv::Ptr<Kiv::Entity> const& all) {
  Kiv::Ptr<Kiv::Dir> const root = xcvrDir.entityIs(Kiv::make<Kiv::Dir>(name));
  root->entityIs(all);
  for (char const* const kind : {"sfp", "rj45", "qsfp", "mbo", "cfp2"}) {
    root->entityIs(Kiv::make<Kiv::Dir>(kind));
  }
}

// The same portId becomes the port's position under the card and its id in the inventory, which
// ties the two records together.
Kiv::Ptr<Inventory::Port> addPort(Kiv::Ptr<EntityMib::Card> const& card, std::uint32_t portId,
                                  Kiv::String8 const& intfName) {
  card->portIs(EntityMib::helperFactory()->physicalIndex(card, "port", portId, {}),
               EntityMib::ParentIndex(portId), "Port");
  return Kiv::make<Inventory::Port>(portId, Kiv::make<Inventory::Intf>(Plexo::IntfId(intfName)));
}

}  // namespace

Device::Device() {
  addRoot(*xcvrDir, "config", allConfig);
  addRoot(*xcvrDir, "status", allStatus);
}

Card::Card(CardLayout const& layout, unsigned int number)
    : fruBase(Kiv::make<Fru::FruBase>("fru", layout.sliceId)),
      slotDir(fruBase->entityIs(Kiv::make<Inventory::Xcvr::SlotDir>("xcvrSlots", number))),
      mibEntry(Kiv::make<EntityMib::Card>(
          EntityMib::helperFactory()->physicalIndex(nullptr, "card", number, {}),
          EntityMib::ParentIndex(number), "Card")) {
  mibEntry->modelIs(layout.model);
  mibEntry->partNumberIs(layout.partNumber);
  mibEntry->serialNumberIs(layout.serialNumber);
  mibEntry->revisionIs(layout.revision);

  // Port numbers run on from 1 across the whole card, whereas lanes restart at 0 in each slot.
  // With two slots of four lanes, lane 0 of the second slot gets port 5.
  std::uint32_t lastPortId = 0;
  for (SlotLayout const& slot : layout.slots) {
    Inventory::Xcvr::SlotHardware hardware;
    for (std::uint32_t lane = 0; lane < slot.lanes.size(); ++lane) {
      hardware.lane[lane] = addPort(mibEntry, ++lastPortId, slot.lanes[lane]);
    }
    for (std::size_t lane = 0; lane < slot.channels.size(); ++lane) {
      // The key is a byte, so index 256 would become 0 and replace the first pair.
      hardware.laneToChannelMapping[static_cast<std::uint8_t>(lane)] = slot.channels[lane];
    }
    slotDir->slotIs(slot.id, slot.type, std::move(hardware));
  }
}

Plugin::Plugin(Device const& device, Card const& card) {
  Kiv::KivType const& type = Kiv::KivType::typeNode("Xcvr::FruPluginHelper");
  object = type.newEntity("xcvrPlugin", nullptr);
  adapter = type.genericIf_(object.ptr(), false);

  adapter->write("slotDir", card.slotDir);
  adapter->write("xcvrDir", device.xcvrDir);
  adapter->write("envTempConfig", device.tempConfig);
  adapter->write("envTempStatus", device.tempStatus);
  adapter->write("diagsDir", device.diagsDir);
  adapter->write("attnTable", device.attnTable);
  adapter->write("xgc", device.xgc);
  adapter->write("fruEntMib", card.mibEntry);
  adapter->write("fruUtil", device.fruUtil);
}

// The slot's derivedName is the key that joins the inventory to the status directory.
Kiv::Ptr<Xcvr::XcvrStatus> statusOf(Device const& device, Card const& card,
                                    Inventory::SlotId slot) {
  return device.allStatus->xcvrStatus()[card.slotDir->slot().at(slot)->derivedName()];
}

}  // namespace Host
