// The fixture of the library's tests: a device with one card, and that card's plug-in object.
#pragma once

#include <optional>
#include <string>

#include "host/Device.h"
#include "host/Driver.h"
#include "plugin/FruPluginHelper.h"
#include "support/Cards.h"
#include "support/Recorder.h"

namespace Driver = Host::Driver;

// The inputs are set, but nothing is populated yet.
class CardTest : public testing::Test {
 protected:
  CardTest() { reset(); }

  // Starts afresh, with a new device.
  void reset(Host::CardLayout const& layout = mixedCard());
  // Forgets the traces of the run.
  void populate();
  // Inserts the module, and reads its EEPROM.
  void plug(Inventory::SlotId slot, Xcvr::Module const& module) const;

  template <class Status = Xcvr::XcvrStatus>
  Kiv::Ptr<Status> status(Inventory::SlotId slot) const {
    return Kiv::dynamicCast<Status>(statusOf(device, *card, slot));
  }
  template <class Config = Xcvr::XcvrConfig>
  Kiv::Ptr<Config> config(Inventory::SlotId slot) const {
    return Kiv::dynamicCast<Config>(status(slot)->xcvrConfig());
  }
  Kiv::Ptr<EntityMib::XcvrSlot> slotEntry(Inventory::SlotId slot) const;
  Kiv::Ptr<EntityMib::Xcvr> entry(Inventory::SlotId slot) const { return slotEntry(slot)->xcvr(); }
  Kiv::Ptr<Xcvr::XcvrStatusReactor> reactor(Inventory::SlotId slot) const;

  // A reactor outside the plug-in, named "Spare", with slot entry 99 unless one is given.
  Kiv::Ptr<Xcvr::XcvrStatusReactor> spareReactor(
      Kiv::Ptr<Xcvr::XcvrStatus> const& watched,
      std::optional<Kiv::Ptr<EntityMib::XcvrSlot>> const& mibEntry = {}) const;

  // The names in the temperature tables, which must be the same in both.
  Lines tempSensors() const;
  // One line for each entry below the card, with all that it holds.
  Lines mibDump() const;

  Recorder recorder;
  Host::Device device;
  std::optional<Host::Card> card;
  Kiv::Ptr<Xcvr::FruPluginHelper> plugin;
};

class PopulatedCardTest : public CardTest {
 protected:
  PopulatedCardTest() { populate(); }
};

// A hot-swappable status on no card, with a configuration that names no lane.
Kiv::Ptr<Xcvr::SfpStatus> looseSfpStatus(Kiv::Name const& name);

// "2.1 name|description|label" for sensor 1 of lane 2, and "2 name|description|" for that lane.
Lines domEntries(EntityMib::Xcvr const& entry);

// The log lines of optic() coming and going.
std::string inserted(std::string const& xcvrName);
std::string removed(std::string const& xcvrName);

// Notes what a plug-in object tells it, and calls `then` each time.
class PluginWatcher final : public Xcvr::FruPluginHelper::Notifiee {
 public:
  explicit PluginWatcher(Kiv::Ptr<Xcvr::FruPluginHelper> const& plugin);

  Lines take() { return std::exchange(told_, {}); }

  std::function<void()> then;
  std::function<void(Kiv::AttributeId)> onException;

 private:
  void onSlotDir() override { tell("slotDir"); }
  void onXgc() override { tell("xgc"); }
  void onXcvrStatusReactor(Kiv::Name key) override { tell("slot " + str(key)); }
  void onSwizzlerStatusReactor(Kiv::Name key) override { tell("swizzler " + str(key)); }
  void onZeroReferences() override { tell("zeroReferences"); }
  void onNotificationException(Kiv::AttributeId attribute) override;

  void tell(std::string what);

  Lines told_;
};
