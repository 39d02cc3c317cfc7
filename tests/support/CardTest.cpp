/*
 * Sets up a device, card and plug-in for the tests, moves modules into slots and writes the
 * resulting MIB entries out as lines to compare. Both listings get their sensors and lanes from
 * one traversal, so their order and place names agree. The watcher at the end records
 * notifications in the order in which they arrive.
 */
#include "support/CardTest.h"

#include <sstream>

namespace {

std::string joined(auto const&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

// Visits the module's own sensors first, then each lane followed by its sensors. The leading dot
// keeps module sensor 2, ".2", apart from lane 2, "2".
void forEachDomEntry(EntityMib::Xcvr const& xcvr, auto const& visit) {
  for (auto const& sensor : xcvr.sensor()) {
    visit(joined(".", sensor->relativeIndex().value()), *sensor);
  }
  for (auto const& lane : xcvr.lane()) {
    visit(joined(lane->relativeIndex().value()), *lane);
    for (auto const& sensor : lane->sensor()) {
      visit(joined(lane->relativeIndex().value(), ".", sensor->relativeIndex().value()), *sensor);
    }
  }
}

}  // namespace

// The plug-in is made from the device and the card, so both must be replaced before it.
void CardTest::reset(Host::CardLayout const& layout) {
  device = Host::Device();
  card.emplace(layout);
  plugin = Kiv::dynamicCast<Xcvr::FruPluginHelper>(Host::Plugin(device, *card).object);
}

void CardTest::populate() {
  plugin->doPopulateHardware();
  // Only traces are dropped. An error during population stays recorded and fails the test when the
  // recorder is destroyed, unless the test takes it.
  recorder.takeTraces();
}

void CardTest::plug(Inventory::SlotId slot, Xcvr::Module const& module) const {
  Driver::insert(*status(slot));
  Driver::readEeprom(*status(slot), module);
}

Kiv::Ptr<EntityMib::XcvrSlot> CardTest::slotEntry(Inventory::SlotId slot) const {
  return card->mibEntry->xcvrSlot(EntityMib::ParentIndex(slot));
}

Kiv::Ptr<Xcvr::XcvrStatusReactor> CardTest::reactor(Inventory::SlotId slot) const {
  return plugin->xcvrStatusReactor(status(slot)->name());
}

// The optional tells an omitted entry, for which slot entry 99 is made, from a null one, which is
// passed on as null.
Kiv::Ptr<Xcvr::XcvrStatusReactor> CardTest::spareReactor(
    Kiv::Ptr<Xcvr::XcvrStatus> const& watched,
    std::optional<Kiv::Ptr<EntityMib::XcvrSlot>> const& mibEntry) const {
  EntityMib::ParentIndex const id(99);
  return Xcvr::xcvrStatusReactorFactory(
      watched,
      mibEntry ? *mibEntry
               : card->mibEntry->xcvrSlotIs(EntityMib::PhysicalIndex(900'000), id, "XcvrSlot"),
      EntityMib::PhysicalIndex(900'001), "Spare", device.tempConfig, device.tempStatus, id, false);
}

Lines CardTest::tempSensors() const {
  EXPECT_EQ(namesIn(device.tempConfig->tempSensor()), namesIn(device.tempStatus->tempSensor()));
  return namesIn(device.tempConfig->tempSensor());
}

Lines CardTest::mibDump() const {
  Lines lines;
  // Takes its arguments in the order forEachDomEntry uses, so it also serves as the visitor there;
  // the details are then the place, such as "2.1".
  auto const dump = [&](std::string const& details, EntityMib::PhysicalEntity const& each) {
    lines.push_back(joined(each.physicalIndex().value(), " ", each.description(), "|", each.label(),
                           "|", details));
  };
  for (auto const& slot : card->mibEntry->xcvrSlot()) {
    dump(joined(slot->slotType(), "|", slot->lastChangeTime()), *slot);
    if (auto const xcvr = slot->xcvr()) {
      dump(joined(xcvr->manufacturer(), "|", xcvr->model(), "|", xcvr->serialNumber()), *xcvr);
      forEachDomEntry(*xcvr, dump);
    }
  }
  return lines;
}

Kiv::Ptr<Xcvr::SfpStatus> looseSfpStatus(Kiv::Name const& name) {
  return Kiv::make<Xcvr::SfpStatus>(name, Kiv::make<Xcvr::SfpConfig>(name), nullptr,
                                    Xcvr::XcvrStatus::hotSwappable, nullptr, 0U);
}

Lines domEntries(EntityMib::Xcvr const& entry) {
  Lines lines;
  forEachDomEntry(entry, [&](std::string const& place, EntityMib::PhysicalEntity const& each) {
    EXPECT_EQ(each.finalValue(), 1U) << place;
    lines.push_back(joined(place, " ", each.name(), "|", each.description(), "|", each.label()));
  });
  return lines;
}

// The texts are those of optic(), whose vendor has two trailing spaces that the log line must not
// show.
std::string inserted(std::string const& xcvrName) {
  return "A transceiver for interface " + xcvrName +
         " has been inserted. manufacturer: LUMEN model: LO-1 part number LO-1 rev A1 serial "
         "number SN7";
}

std::string removed(std::string const& xcvrName) {
  return "The transceiver for interface " + xcvrName + " has been removed";
}

PluginWatcher::PluginWatcher(Kiv::Ptr<Xcvr::FruPluginHelper> const& plugin) {
  notifierIs(plugin);
  std::as_const(*this).isRegisteredNotifieeIs(true);
}

void PluginWatcher::onNotificationException(Kiv::AttributeId attribute) {
  if (onException) {
    onException(attribute);
  } else {
    Notifiee::onNotificationException(attribute);
  }
}

void PluginWatcher::tell(std::string what) {
  // Stored before the callback runs, so a callback that calls take() also gets the current note.
  told_.push_back(std::move(what));
  if (then) {
    then();
  }
}
