/*
 * Checks which DOM sensor and lane entries a transceiver gets, how they are named and labelled,
 * and when they go. A test describes a module and plugs it in; the slot's reactor then creates the
 * entries below the transceiver's entry, and domEntries() shows them as lines of index, type,
 * description and label. A later EEPROM read can add sensors but takes none away; removing the
 * module clears them.
 */
#include "support/CardTest.h"

namespace {

using namespace Xcvr;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;

// The failed name check shows up among the traces, and the entries are still made.
constexpr char const* kNameCheck =
    "doMaybeCreateDomSensorMibEntries: xcvrStatus()->xcvrConfig()->intfNames() == 1";

// Clears the plain capabilities only; lanes, vendor data and the rest stay as optic() sets them.
Module withoutSensors(std::uint8_t lanes) {
  Module module = optic(lanes);
  module.domCapabilities = {};
  return module;
}

Module onlyRxPower(std::uint8_t lanes) {
  Module module = withoutSensors(lanes);
  module.domCapabilities.rxPower = true;
  return module;
}

using DomEntries = PopulatedCardTest;

// Runs each of the 13 parameters alone against placement codes 0 to 3, so a sensor that appears
// for the wrong parameter or the wrong code breaks the exact comparison.
TEST_F(DomEntries, EachParameterMakesItsOwnSensorWhereItIsMeasured) {
  using Flags = EnhancedDomCapabilities;
  using Codes = EnhancedDomPlacement;
  using Report = std::function<void(Module&, std::uint32_t)>;
  // A plain parameter has no placement, so its sensor is expected at all four codes.
  auto const plain = [](bool DomCapabilities::*flag) -> Report {
    return [=](Module& module, std::uint32_t /*code*/) { module.domCapabilities.*flag = true; };
  };
  auto const enhanced = [](bool Flags::*flag, std::uint32_t Codes::*placement) -> Report {
    return [=](Module& module, std::uint32_t code) {
      module.enhancedDomCapabilities.*flag = true;
      module.enhancedDomPlacement.*placement = code;
    };
  };
  // An onlyAtCode of 0 means that the code does not matter. Otherwise the sensor appears at that
  // code alone: SNR is expected at 2 and not at 0, 1 or 3.
  struct Case {
    Report report;
    std::string sensor;
    std::uint32_t onlyAtCode = 0;
  };
  // The part before the first blank is the index: .1 belongs to the module as a whole, 0.3 is
  // sensor 3 of lane 0.
  Case const cases[] = {
      {plain(&DomCapabilities::temperature), ".1 DomTemperatureSensor|DOM Temperature"},
      {plain(&DomCapabilities::voltage), ".2 DomVoltageSensor|DOM Voltage"},
      {enhanced(&Flags::preFecBer, &Codes::preFecBer), ".3 DomPreFecBerSensor|DOM Pre-FEC BER", 1},
      {enhanced(&Flags::uncorrectedBer, &Codes::uncorrectedBer),
       ".4 DomUncorrectedBerSensor|DOM Uncorrected BER", 1},
      {plain(&DomCapabilities::txBias), "0.1 DomTxBiasSensor|DOM TX Bias"},
      {plain(&DomCapabilities::txPower), "0.2 DomTxPowerSensor|DOM TX Power"},
      {plain(&DomCapabilities::rxPower), "0.3 DomRxPowerSensor|DOM RX Power"},
      {enhanced(&Flags::snr, &Codes::snr), "0.4 DomSnrSensor|DOM SNR", 2},
      {enhanced(&Flags::residualIsi, &Codes::residualIsi),
       "0.5 DomResidualIsiSensor|DOM Residual ISI", 2},
      {enhanced(&Flags::levelTransition, &Codes::levelTransition),
       "0.6 DomLevelTransitionSensor|DOM Level Transition", 2},
      {enhanced(&Flags::tecCurrent, &Codes::tecCurrent), "0.7 DomTecCurrentSensor|DOM TEC Current",
       2},
      {enhanced(&Flags::laserFrequencyError, &Codes::laserFrequencyError),
       "0.8 DomLaserFrequencyErrorSensor|DOM Laser Frequency Error", 2},
      {enhanced(&Flags::laserTemperatureError, &Codes::laserTemperatureError),
       "0.9 DomLaserTemperatureErrorSensor|DOM Laser Temperature Error", 2},
  };
  for (Case const& each : cases) {
    for (std::uint32_t code = 0; code <= 3; ++code) {
      Module module = withoutSensors(1);
      each.report(module, code);
      plug(kSfp, module);

      Lines expected;
      // The lane entry is expected even when the sensor is not: SNR with code 1 leaves lane 0 with
      // nothing below it. Parameters of the whole module get no lane entry.
      if (each.sensor.starts_with('0')) {
        expected.push_back("0 Lane|Lane 0 for Xcvr for Ethernet1|");
      }
      if (each.onlyAtCode == 0 || each.onlyAtCode == code) {
        expected.push_back(each.sensor + " Sensor for Ethernet1|1");
      }
      EXPECT_EQ(domEntries(*entry(kSfp)), expected) << "placement " << code;

      // Removal detaches the entry from the slot, so it is held here to look inside it afterwards.
      auto const emptied = entry(kSfp);
      Driver::remove(*status(kSfp));
      EXPECT_THAT(domEntries(*emptied), IsEmpty());
    }
  }
}

TEST_F(DomEntries, AppearAndGoForModulesOfAnyLaneCount) {
  struct Case {
    Inventory::SlotId slot;
    std::uint8_t lanes;
    std::string last;
  };
  // One name covers any number of lanes. A QSFP or a module with several lanes gets a lane number
  // added, as in Ethernet3/4, while a single-lane SFP keeps plain Ethernet1. The last row uses the
  // largest count a uint8_t holds, so its last lane is 254.
  Case const cases[] = {
      {kQsfp, 0, ".2 DomVoltageSensor|DOM Voltage Sensor for Ethernet3|3"},
      {kSfp, 1, "0.3 DomRxPowerSensor|DOM RX Power Sensor for Ethernet1|1"},
      {kQsfp, 1, "0.3 DomRxPowerSensor|DOM RX Power Sensor for Ethernet3/1|1"},
      {kQsfp, 4, "3.3 DomRxPowerSensor|DOM RX Power Sensor for Ethernet3/4|3/4"},
      {kCfp2, 10, "9.3 DomRxPowerSensor|DOM RX Power Sensor for Ethernet5/10|5/10"},
      {kSfp, 255, "254.3 DomRxPowerSensor|DOM RX Power Sensor for Ethernet1/255|1/255"},
  };
  for (Case const& each : cases) {
    plug(each.slot, optic(each.lanes));
    auto const xcvr = entry(each.slot);
    // Two sensors for the module, then for each lane its own entry and three sensors: 2 entries
    // for no lanes, 18 for four, 1022 for 255.
    EXPECT_EQ(domEntries(*xcvr).size(), 2U + 4U * each.lanes);
    EXPECT_EQ(domEntries(*xcvr).back(), each.last);
    EXPECT_THAT(recorder.takeTraces(), Not(Contains(kNameCheck)));

    Driver::remove(*status(each.slot));
    EXPECT_THAT(domEntries(*xcvr), IsEmpty());
    EXPECT_FALSE(entry(each.slot));
  }
}

TEST_F(DomEntries, ALaneIsNamedAfterItsConfiguredInterface) {
  // The names skip Ethernet1/2, so counting lanes would give a different result from reading the
  // configuration.
  reset({.slots = {{1, "qsfp", {"Ethernet1/1", "Ethernet1/3"}}}});
  populate();
  plug(1, onlyRxPower(2));
  EXPECT_EQ(domEntries(*entry(1)).back(),
            "1.3 DomRxPowerSensor|DOM RX Power Sensor for Ethernet1/3|1/3");
}

TEST_F(DomEntries, MoreLanesThanSeveralNamesIsTracedAndNamedAfterTheStatus) {
  // Differs from the status name, Ethernet4, to show which of the two is used where.
  config(kMbo)->intfNameIs(0, "Other7");
  plug(kMbo, onlyRxPower(3));
  // The per-lane traces still use the configured names, and a lane beyond the last name is traced
  // with an empty one.
  EXPECT_THAT(recorder.takeTraces(),
              IsSupersetOf({kNameCheck,
                            "doMaybeCreateDomSensorMibEntries:  Other7 does not support DOM SNR",
                            "doMaybeCreateDomSensorMibEntries:   does not support DOM SNR"}));
  // Even the first lane, which has a configured name, is called after the status.
  EXPECT_THAT(domEntries(*entry(kMbo)),
              IsSupersetOf({"0.3 DomRxPowerSensor|DOM RX Power Sensor for Ethernet4/1|4/1",
                            "2.3 DomRxPowerSensor|DOM RX Power Sensor for Ethernet4/3|4/3"}));
}

TEST_F(DomEntries, AStatusWithoutAConfigurationHasNoNames) {
  auto const bare = Kiv::make<Rj45Status>("Ethernet9", nullptr, nullptr, XcvrStatus::hotSwappable);
  auto const spare = spareReactor(bare);
  // The module is set before the presence, so the insertion already finds the sensor reported.
  bare->moduleIs(onlyRxPower(1));
  bare->presenceIs(xcvrPresent);
  EXPECT_THAT(recorder.takeTraces(), Contains(kNameCheck));
  // The lane is described by its slot entry, Spare, but the sensor by the status, Ethernet9.
  EXPECT_THAT(domEntries(*entry(99)),
              ElementsAre("0 Lane|Lane 0 for Xcvr for Spare|",
                          "0.3 DomRxPowerSensor|DOM RX Power Sensor for Ethernet9/1|1"));
}

TEST_F(DomEntries, ARefreshKeepsEveryEntryAndIndexWhateverTheModuleNoLongerReports) {
  plug(kQsfp, optic(4));
  Lines const before = mibDump();
  Module silent = optic(4);
  silent.domDynamicValues = false;
  // The reads follow one another without a removal, so fewer lanes, no sensors and no dynamic
  // values must each leave the four-lane entries alone.
  for (Module const& module : {optic(4), optic(2), withoutSensors(4), silent}) {
    Driver::readEeprom(*status(kQsfp), module);
    EXPECT_EQ(mibDump(), before);
  }
}

TEST_F(DomEntries, TraceWhatIsMadeAndWhatIsNotSupported) {
  Module module = withoutSensors(1);
  // The capability alone is not enough: no placement code is set for it here, and SNR is still
  // listed below as not supported.
  module.enhancedDomCapabilities.snr = true;
  plug(kSfp, module);
  recorder.takeTraces();
  // Called directly after the earlier traces are dropped, so the whole list can be compared, order
  // included.
  reactor(kSfp)->doMaybeCreateDomSensorMibEntries();

  std::string const from = "doMaybeCreateDomSensorMibEntries: ";
  Lines expected{from + "Creating Dom Sensor Mib Entries for sfp Xcvr Ethernet1"};
  for (char const* const what :
       {"DOM Temp", "DOM voltage", "Enhanced DOM Pre-FEC BER", "DOM Uncorrected BER", "DOM TX Bias",
        "DOM TX Power", "DOM RX Power", "DOM SNR", "DOM Residual ISI", "DOM Level Transition",
        "DOM TEC Current", "DOM Laser Frequency", "DOM Laser Temperature"}) {
    expected.push_back(from + " Ethernet1 does not support " + what);
  }
  EXPECT_EQ(recorder.takeTraces(), expected);

  // The entry already exists, so this shows that a read can still add the sensors that were
  // missing at insertion.
  Driver::readEeprom(*status(kSfp), optic(1));
  EXPECT_THAT(recorder.takeTraces(),
              Contains(from + " Created entmib entry for DOM TX Bias Sensor for Ethernet1"));
}

TEST(LaneLabel, DropsTheLeadingNumberByLaneCountAndSwizzling) {
  struct Case {
    char const* name;
    int lanes;
    bool swizzled;
    char const* label;
  };
  // With one lane the leading number goes whenever another follows: Ethernet3/1 gives 1. With
  // several lanes or a swizzled module it goes only if two or more numbers remain, so Ethernet1/1
  // stays 1/1 but Ethernet3/1/2 gives 1/2. A lane count of -1 acts like one lane, and a name
  // without digits gives an empty label.
  Case const cases[] = {
      {"Ethernet3/1", 1, false, "1"},     {"Ethernet3/1/2", 1, false, "1/2"},
      {"Ethernet5", 1, false, "5"},       {"Ethernet1/1", 4, false, "1/1"},
      {"Ethernet3/1/2", 2, false, "1/2"}, {"Ethernet3/1/2/4", 4, false, "1/2/4"},
      {"Ethernet5", 4, false, "5"},       {"Ethernet1/1", 1, true, "1/1"},
      {"Ethernet3/1/2", 1, true, "1/2"},  {"Ethernet3/1", -1, false, "1"},
      {"100GE3/1", 1, false, "1"},        {"Et/3", 1, false, "3"},
      {"Mgmt/a/b", 4, false, ""},         {"", 1, false, ""},
  };
  for (Case const& each : cases) {
    EXPECT_EQ(FruPluginHelper::labelFromIntfName(each.name, each.lanes, each.swizzled), each.label)
        << each.name;
  }
}

TEST_F(DomEntries, OnlyLabelsTraceAtLevelEightOnceForEachLaneSensor) {
  // The argument is a bit mask, so only level 8 gets through. It is set before the plug because
  // the labels are made during the insertion.
  Recorder::traceLevelsAre(1 << 8);
  plug(kQsfp, optic(1));
  // One trace each for TX bias, TX power and RX power; the module's own sensors and the lane entry
  // add none.
  EXPECT_EQ(recorder.takeTraces(), Lines(3,
                                         "labelFromIntfName: labelFromIntfName: intfName is "
                                         "Ethernet3/1 label is 1 swizzled is 0"));
}

}  // namespace
