/*
 * Checks what doPopulateHardware builds from a card's inventory: configurations, statuses, cell
 * directories, MIB entries and a reactor for each slot. A test describes the card with reset or
 * addSlot, or damages an input, and then calls populate; the inventory is read during that call,
 * so a slot is normally added before it. Results are read back from the device directories by
 * path, through the plug-in's reactors, or from the recorder's traces and log. WatchedFruUtil and
 * PluginWatcher expose calls and let a test step in during a run.
 */
#include "support/CardTest.h"

namespace {

using namespace Xcvr;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Key;
using testing::Pair;

// Notes the calls that leave no other mark.
struct WatchedFruUtil final : Fru::FruUtil {
  WatchedFruUtil() : FruUtil("watched") {}

  // Passes the call on after noting it, because the population needs the directory that it
  // returns.
  Kiv::Ptr<Kiv::Entity> newStyleHardwareDir(Kiv::Ptr<Kiv::Dir> const& parent,
                                            Kiv::String8 const& type,
                                            Kiv::Ptr<Kiv::Entity> const& inventory) override {
    calls.push_back(str(parent->name()) + " " + str(type));
    return FruUtil::newStyleHardwareDir(parent, type, inventory);
  }
  void doDepSetCollectionAutoRepr(Kiv::Ptr<Kiv::Entity> const& dir,
                                  Kiv::Ptr<Kiv::Entity> const& slot, Kiv::String8 const& collection,
                                  Kiv::String8 const& key) override {
    calls.push_back(str(dir->name()) + " " + str(slot->name()) + " " + str(collection) + " " +
                    str(key));
  }
  // Returns null while hasBase is false, which is how a test makes a card without a FRU base.
  Kiv::Ptr<Fru::FruBase> fruBase(Kiv::Ptr<Kiv::Entity> const& inventory) const override {
    return hasBase ? FruUtil::fruBase(inventory) : nullptr;
  }

  Lines calls;
  bool hasBase = true;
};

Kiv::Ptr<Inventory::Port> port(std::uint32_t id, char const* intf) {
  return Kiv::make<Inventory::Port>(id, Kiv::make<Inventory::Intf>(Plexo::IntfId(intf)));
}

class Population : public CardTest {
 protected:
  // The path is relative to the xcvr directory. A null result stands for an absent entry, and the
  // fault tests rely on it.
  template <class T = Kiv::Dir>
  Kiv::Ptr<T> at(char const* path) const {
    return Kiv::dynamicCast<T>(device.xcvrDir->entity(Kiv::EntityUriPath(path)));
  }

  // Replaces the lanes in its own copy of hardware, so one description can serve several slots.
  void addSlot(Inventory::SlotId id, char const* type,
               decltype(Inventory::Xcvr::SlotHardware::lane) lanes,
               Inventory::Xcvr::SlotHardware hardware = {}) const {
    hardware.lane = std::move(lanes);
    card->slotDir->slotIs(id, type, hardware);
  }

  // Replaces the utilities of the current plug-in object, so it has to follow reset and precede
  // the population.
  Kiv::Ptr<WatchedFruUtil> watchFruUtil() const {
    auto util = Kiv::make<WatchedFruUtil>();
    plugin->fruUtilIs(util);
    return util;
  }
};

TEST_F(Population, AFixedSystemGetsATrackedSlotOfEachKind) {
  populate();
  Lines const names{"Ethernet1", "Ethernet2", "Ethernet3", "Ethernet4", "Ethernet5"};
  EXPECT_EQ(namesIn(device.allConfig->xcvrConfig()), names);
  EXPECT_EQ(namesIn(device.allStatus->xcvrStatus()), names);
  EXPECT_TRUE(device.allStatus->ready());
  EXPECT_TRUE(at<AllStatusDir>("status/fixed-system")->ready());
  // On a fixed system the card's own AllStatusDir is marked ready but lists no slot, unlike the
  // slice directories in the test with two linecards.
  EXPECT_EQ(at<AllStatusDir>("status/fixed-system")->xcvrStatus().size(), 0U);
  EXPECT_EQ(at<QsfpCellStatus>("status/qsfp/fixed-system")->xcvrStatus()["Ethernet3"],
            status(kQsfp));

  struct Kind {
    Inventory::SlotId slot;
    char const* slotType;
    XcvrType type;
    XcvrStatus::XcvrSwappability swappability;
  };
  for (Kind const& kind : {Kind{kSfp, "sfp", XcvrType::sfp, XcvrStatus::hotSwappable},
                           {kRj45, "RJ45", XcvrType::rj45, XcvrStatus::fixed},
                           {kQsfp, "qsfp", XcvrType::qsfp, XcvrStatus::hotSwappable},
                           {kMbo, "mbo", XcvrType::mbo, XcvrStatus::fixed},
                           {kCfp2, "cfp2", XcvrType::cfp2, XcvrStatus::hotSwappable}}) {
    SCOPED_TRACE(kind.slotType);
    EXPECT_EQ(status(kind.slot)->xcvrType(), kind.type);
    EXPECT_EQ(status(kind.slot)->swappability(), kind.swappability);
    EXPECT_EQ(status(kind.slot)->attnTable(), device.attnTable);
    EXPECT_EQ(slotEntry(kind.slot)->name(), "XcvrSlot");
    EXPECT_EQ(slotEntry(kind.slot)->slotType(), kind.slotType);
    EXPECT_EQ(slotEntry(kind.slot)->description(), "Xcvr Slot " + std::to_string(kind.slot));
    EXPECT_EQ(reactor(kind.slot)->xcvrSlotId().value(), kind.slot);
    // With nothing plugged in, only the RJ45 slot has a module entry; the mbo slot has none
    // although it is fixed too.
    EXPECT_EQ(static_cast<bool>(entry(kind.slot)), kind.slot == kRj45);
    EXPECT_EQ(static_cast<bool>(plugin->swizzlerStatusReactor(status(kind.slot)->name())),
              kind.slot == kQsfp);
  }
  EXPECT_EQ(status(kRj45)->fixedSlotValue(), 1U);
  EXPECT_EQ(config(kCfp2)->intfName(9), "Ethernet5/10");
  EXPECT_THAT(recorder.takeLog(), IsEmpty());
}

TEST_F(Population, EachKindGetsItsOwnValuesFromTheInventory) {
  reset({});
  Inventory::Xcvr::SlotHardware hardware;
  hardware.sfpSlotCapabilities = SfpSlotCapabilities{3};
  hardware.qsfpSlotCapabilities = QsfpSlotCapabilities{4};
  hardware.cfp2SlotCapabilities = {5, 6};
  hardware.mboDevice = MboDevice{7};
  hardware.smbusDeviceId[2] = Hardware::SmbusDeviceId{8};
  hardware.laneToChannelMapping = {{0, {23, 0}}, {1, {1, 23}}};
  addSlot(kSfp, "sfp", {{0, port(1, "Et1")}}, hardware);
  // 0x102 is 258; its low eight bits are 2, the lane under which the name is found below.
  addSlot(kQsfp, "qsfp", {{0x102, port(2, "Et3")}}, hardware);
  addSlot(kMbo, "mbo", {{0, port(3, "Et4")}}, hardware);
  addSlot(kCfp2, "cfp2", {}, hardware);
  populate();

  EXPECT_EQ(status<SfpStatus>(kSfp)->sfpSlotCapabilities(), hardware.sfpSlotCapabilities);
  EXPECT_EQ(status<SfpStatus>(kSfp)->xgc(), device.xgc);
  EXPECT_EQ(status<SfpStatus>(kSfp)->slotDirValue(), card->slotDir->slotDirValue());
  EXPECT_EQ(status<QsfpStatus>(kQsfp)->qsfpSlotCapabilities(), hardware.qsfpSlotCapabilities);
  EXPECT_EQ(config(kQsfp)->intfName(2), "Et3") << "A lane number is cut to eight bits.";

  auto const mbo = config<MboConfig>(kMbo);
  EXPECT_EQ(mbo->mboDevice(), hardware.mboDevice);
  EXPECT_THAT(mbo->smbusDeviceId(), ElementsAre(Pair(2, Hardware::SmbusDeviceId{8})));
  // The first channel goes into the low byte and the second into the high one: 23 is 0x17, so {23,
  // 0} gives 0x0017 and {1, 23} gives 0x1701.
  EXPECT_THAT(mbo->laneToChannelMapping(),
              ElementsAre(Pair(0, ChannelDesc{0x0017}), Pair(1, ChannelDesc{0x1701})));
  // The lanes come from the channel mapping, which has lanes 0 and 1, and not from the slot's
  // ports, which cover lane 0 only.
  EXPECT_THAT(mbo->laneConfig(), ElementsAre(Key(0), Key(1)));
  EXPECT_THAT(status(kMbo)->laneStatus(), ElementsAre(Key(0), Key(1)));

  EXPECT_EQ(status(kCfp2)->name(), "") << "A slot without lanes has the empty name.";
  EXPECT_EQ(status<Cfp2Status>(kCfp2)->cfp2SlotCapabilities().second, 6);
  EXPECT_EQ(status<Cfp2Status>(kCfp2)->cfpxTuneStatus()->name(), "tuneStatus");
  EXPECT_EQ(config<Cfp2Config>(kCfp2)->cfpxTuneConfig()->name(), "tuneConfig");
}

TEST_F(Population, TwoLinecardsShareTheAllDirectoriesAndKeepTheirOwn) {
  reset(mixedCard(3));
  populate();
  Host::Card const second(mixedCard(4), 2);
  Host::Plugin const secondPlugin(device, second);
  secondPlugin.populate();

  EXPECT_EQ(device.allConfig->xcvrConfig().size(), 10U);
  EXPECT_EQ(device.allStatus->xcvrStatus().size(), 10U);
  Lines const names{"Ethernet4/1", "Ethernet4/2", "Ethernet4/3", "Ethernet4/4", "Ethernet4/5"};
  EXPECT_EQ(namesIn(at<AllConfigDir>("config/slice-Linecard4")->xcvrConfig()), names);
  EXPECT_EQ(namesIn(at<AllStatusDir>("status/slice-Linecard4")->xcvrStatus()), names);
  EXPECT_TRUE(at<AllStatusDir>("status/slice-Linecard3")->ready());
  // Both cards write to the same diagnostic directory, so the card populated last leaves its slice
  // id there.
  EXPECT_THAT(device.diagsDir->subdir()["xcvr"]->test()["eeprom"]->argv(),
              ElementsAre("xcvr", "--eepromTest", "--sliceId", "Linecard4"));

  plug(kQsfp, optic(4));
  EXPECT_EQ(domEntries(*entry(kQsfp)).back(),
            "3.3 DomRxPowerSensor|DOM RX Power Sensor for Ethernet3/3/4|3/4");
  EXPECT_THAT(tempSensors(), ElementsAre("DomTemperatureSensor3/3"));
  // The same slot number on the other card must stay empty and have a physical index of its own.
  auto const twin = second.mibEntry->xcvrSlot(EntityMib::ParentIndex(kQsfp));
  EXPECT_FALSE(twin->xcvr());
  EXPECT_NE(twin->physicalIndex(), slotEntry(kQsfp)->physicalIndex());
}

TEST_F(Population, AsksTheFruUtilitiesInOrderAndOnlyForTheKindsPresent) {
  reset({.sliceId = "Linecard1", .slots = {{7, "RJ45", {"Et1/7"}}, {8, "sfp", {"Et1/8"}}}});
  // The card has no qsfp slot, so the missing directory must not matter.
  at("config")->entityDel("qsfp");
  auto const util = watchFruUtil();
  plugin->doPopulateHardware();

  // Keeps the calls up to the first slot: two for the card, four for the cells and four for slot
  // 7. The cells come in a fixed order of kinds, sfp before rj45, although the RJ45 slot has the
  // lower number.
  util->calls.resize(10);
  EXPECT_THAT(
      util->calls,
      ElementsAre("config Xcvr::AllConfigDir", "status Xcvr::AllStatusDir",
                  "sfp Xcvr::SfpCellConfig", "sfp Xcvr::SfpCellStatus", "rj45 Xcvr::Rj45CellConfig",
                  "rj45 Xcvr::Rj45CellStatus", "all 7 xcvrConfig Et1/7", "all 7 xcvrStatus Et1/7",
                  "slice-Linecard1 7 xcvrConfig Et1/7", "slice-Linecard1 7 xcvrStatus Et1/7"));
  EXPECT_THAT(
      recorder.takeTraces(),
      testing::IsSupersetOf({"doPopulateHardware: xcvrName = Et1/7",
                             "doPopulateHardware: Xcvr Et1/7 of type RJ45 is fixed",
                             "doPopulateHardware: Xcvr Et1/8 of type sfp is hotSwappable"}));
}

TEST_F(Population, ANewSlotEntryIsLinkedToItsPortsAndAnExistingOneIsTakenAsItIs) {
  addSlot(6, "sfp", {{0, port(1, "Et6")}, {1, port(500, "Et6/2")}});
  // Made before the population, with a module entry in it, so that the run finds it instead of
  // making one.
  auto const existing = card->mibEntry->xcvrSlotIs(EntityMib::PhysicalIndex(900'000),
                                                   EntityMib::ParentIndex(kSfp), "Mine");
  existing->xcvrIs(EntityMib::PhysicalIndex(900'001), EntityMib::ParentIndex(1), "Xcvr");
  populate();

  EXPECT_THAT(slotEntry(6)->port(),
              ElementsAre(Pair(1, card->mibEntry->port(EntityMib::ParentIndex(1))),
                          Pair(500, testing::IsFalse())));
  EXPECT_EQ(existing->slotType(), "");
  EXPECT_THAT(existing->port(), IsEmpty());
  // The index is that of the existing module entry, not the 900'000 of its slot.
  EXPECT_EQ(reactor(kSfp)->physicalIndex().value(), 900'001U);
}

TEST_F(Population, WorksForAnyNumberOfSlotsOfOneKind) {
  // 256 slots are one more than an eight-bit number can count; with none, the directory must still
  // become ready.
  for (unsigned const count : {0U, 256U}) {
    reset({});
    for (unsigned id = 0; id < count; ++id) {
      addSlot(id, "sfp", {{0, port(id, Kiv::format("Et%u", id).charPtr())}});
    }
    populate();
    EXPECT_EQ(plugin->xcvrStatusReactors().size(), count);
    EXPECT_TRUE(device.allStatus->ready());
  }
}

TEST_F(Population, AgainChangesNoEntryAndLogsNothingSwizzledOrNot) {
  populate();
  plug(kSfp, optic(1));
  plug(kMbo, optic(2));
  for (bool const swizzled : {false, true}) {
    // In the second round the qsfp slot holds a swizzled status, whose type is sfp, and the new
    // run must leave it in place.
    if (swizzled) {
      Driver::remove(*status(kQsfp));
      Driver::swizzle(*status(kQsfp));
    }
    plug(kQsfp, optic(1));
    Lines const before = mibDump();
    auto const tracker = reactor(kQsfp);
    recorder.takeLog();
    ++recorder.time;

    populate();
    EXPECT_EQ(mibDump(), before);
    EXPECT_EQ(reactor(kQsfp), tracker);
    EXPECT_EQ(tracker->xcvrStatus()->xcvrType(), swizzled ? XcvrType::sfp : XcvrType::qsfp);
    EXPECT_THAT(recorder.takeLog(), IsEmpty());
  }
}

TEST_F(Population, AFirstRunOverASwizzledStatusWatchesTheQsfpStatusWithTheFlagSet) {
  populate();
  Driver::swizzle(*status(kQsfp));
  plugin = nullptr;
  // A new plug-in object over the same device: it has no reactors yet, while the status is still
  // swizzled from before.
  plugin = Kiv::dynamicCast<FruPluginHelper>(Host::Plugin(device, *card).object);
  populate();
  populate();
  EXPECT_EQ(reactor(kQsfp)->xcvrStatus(), status(kQsfp));
  EXPECT_TRUE(reactor(kQsfp)->sfpSwizzled());
}

TEST_F(Population, EachFaultStopsTheRunWithAnErrorThatNamesItAndKeepsWhatWasBuilt) {
  auto const plainDir = [](char const* name) { return Kiv::make<Kiv::Dir>(name); };
  // Channel numbers end at 23, so 24 in either place is the first one refused.
  auto const mboWith = [&](std::uint8_t first, std::uint8_t second) {
    Inventory::Xcvr::SlotHardware hardware;
    hardware.laneToChannelMapping[0] = {first, second};
    addSlot(6, "mbo", {{0, port(1, "Et6")}}, hardware);
  };
  struct Case {
    std::function<void()> fault;
    std::string error;
    std::size_t trackedSlots = 0;
  };
  // A case with no count fails before any slot is tracked. Those with 5 add slot 6, which fails
  // after the card's five slots have been handled. Kinds are matched with their case, so rj45 is
  // unknown although RJ45 is not.
  Case const cases[] = {
      {[&] { plugin->xcvrDirIs(nullptr); }, "xcvrDir is missing"},
      {[&] { plugin->fruUtilIs(nullptr); }, "fruUtil is missing"},
      {[&] { plugin->slotDirIs(nullptr); }, "slotDir is missing"},
      {[&] { plugin->diagsDirIs(nullptr); }, "diagsDir is missing"},
      {[&] { plugin->fruEntMibIs(nullptr); }, "fruEntMib is missing"},
      {[&] { device.xcvrDir->entityDel("status"); }, R"("status" in "xcvr" is missing)"},
      {[&] { at("config")->entityDel("mbo"); }, R"("mbo" in "config" is missing)"},
      {[&] { at("status")->entityIs(Kiv::make<Kiv::Entity>("sfp")); }, "is not of type Kiv::Dir"},
      {[&] { at("config")->entityDel("all"); }, R"("config/all" is missing)"},
      {[&] { at("status")->entityIs(plainDir("all")); },
       R"("status/all" is not of type Xcvr::AllStatusDir)"},
      {[&] { card->slotDir->parentIs(nullptr); }, "the card's Xcvr::AllConfigDir is missing"},
      {[&] { at("status/cfp2")->entityIs(plainDir("fixed-system")); },
       R"(directory "status/cfp2/fixed-system" is not of type Xcvr::Cfp2CellStatus)"},
      {[&] { at("config")->entityIs(plainDir("fixed-system")); },
       R"(directory "config/fixed-system" is not of type Xcvr::AllConfigDir)"},
      {[&] { watchFruUtil()->hasBase = false; }, "the card's FRU base is missing"},
      {[&] { addSlot(6, "rj45", {}); }, R"(Unknown Xcvr type: slot 6 is "rj45")"},
      {[&] {
         addSlot(6, "sfp", {{0, nullptr}});
       },
       "the port of a lane of slot 6 is missing", 5},
      {[&] {
         addSlot(6, "sfp", {{0, Kiv::make<Inventory::Port>(1U, nullptr)}});
       },
       "the interface of a lane of slot 6 is missing", 5},
      {[&] {
         // 257 is 0x101, so its low eight bits are 1, the same as for the other lane.
         addSlot(6, "qsfp", {{1, port(1, "Et6/1")}, {257, port(2, "Et6/2")}});
       },
       "lane 257 of slot 6 has the same low eight bits", 5},
      {[&] { mboWith(24, 0); }, "ChannelId::value < 0 or > 23 not allowed", 5},
      {[&] { mboWith(0, 24); }, "ChannelId::value < 0 or > 23 not allowed", 5},
      {[&] {
         // Takes the name of the first slot, which is already tracked with another slot entry.
         addSlot(6, "sfp", {{0, port(1, "Ethernet1")}});
       },
       "attribute _xcvrSlotMibEntry", 5},
  };
  for (Case const& each : cases) {
    SCOPED_TRACE(each.error);
    reset();
    each.fault();
    EXPECT_THAT([&] { populate(); }, Raises(HasSubstr(each.error)));
    EXPECT_EQ(plugin->xcvrStatusReactors().size(), each.trackedSlots);
    // A run that fails must not set a ready flag, even with five slots tracked. The card's own
    // directory may be absent, as some faults strike before it is made.
    EXPECT_FALSE(device.allStatus->ready());
    auto const cardStatus = at<AllStatusDir>("status/fixed-system");
    EXPECT_FALSE(cardStatus && cardStatus->ready());
  }
}

TEST_F(Population, AnUnknownKindIsTracedAndStopsTheRunBeforeAnyCellIsMade) {
  addSlot(6, "osfp", {});
  EXPECT_THROW(populate(), Kiv::Exception);
  // The exact match shows that the kinds are checked before the first slot is handled, as that
  // would trace its name.
  EXPECT_THAT(recorder.takeTraces(), ElementsAre("doPopulateHardware: Unknown Xcvr type"));
  EXPECT_TRUE(at<AllConfigDir>("config/fixed-system"));
  EXPECT_FALSE(at<Kiv::Entity>("config/sfp/fixed-system"));
}

TEST_F(Population, ASlotOfAnUnknownKindThatANotifieeAddsMeanwhileAlsoStopsIt) {
  auto const watcher = Kiv::make<PluginWatcher>(plugin);
  // The hook runs at the first notification, by which time the kinds have already been checked; a
  // later check with a message of its own catches slot 6.
  watcher->then = [&] { addSlot(6, "osfp", {}); };
  EXPECT_THROW(populate(), Kiv::Exception);
  EXPECT_THAT(recorder.takeTraces(), Contains("doPopulateHardware: Unknown Xcvr Slot type"));
}

}  // namespace
