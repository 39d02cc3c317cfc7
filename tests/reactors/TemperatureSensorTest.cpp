/*
 * Covers the temperature sensor that a slot's reactor keeps in the device's two environment
 * tables, one for configuration and one for status. The tests insert modules and send EEPROM
 * readings through the driver, then compare the sensor names found. A reading that offers dynamic
 * values and the temperature capability makes the sensor or refreshes it, and a removal takes it
 * out of both tables. The reactor receives the tables when it is created, so a test that unsets
 * one does so before populating the card.
 */
#include "support/CardTest.h"

namespace {

using namespace Xcvr;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using TemperatureSensor = PopulatedCardTest;

TEST_F(TemperatureSensor, IsMadeOnceAndHasItsValuesSetAtEachRefresh) {
  plug(kQsfp, optic(4));
  auto const config = device.tempConfig->tempSensor("DomTemperatureSensor3");
  ASSERT_TRUE(config);
  // Zeroing the target shows that the 62.0 below is set again by the second reading and is not
  // left over from creation.
  config->targetTemperatureIs(0);
  recorder.takeTraces();
  Driver::readEeprom(*status(kQsfp), optic(4));

  EXPECT_THAT(tempSensors(), ElementsAre("DomTemperatureSensor3"));
  EXPECT_EQ(config->description(), "Xcvr temp sensor");
  EXPECT_EQ(config->targetTemperature(), 62.0);
  EXPECT_EQ(static_cast<int>(config->position()), 0);
  EXPECT_EQ(static_cast<int>(device.tempStatus->tempSensor(config->name())->hwStatus()), 1);
  // The earlier traces were discarded, so this text comes from the refresh: it says "Creating"
  // even when the sensor exists.
  EXPECT_THAT(recorder.takeTraces(),
              Contains("doMaybeCreateDomSensorEnvEntries: Creating DOM envTemp monitoring objects "
                       "for: Ethernet3 sensorName: DomTemperatureSensor3"));
}

TEST_F(TemperatureSensor, NeedsDynamicValuesAndTheCapability) {
  Module noValues = optic(1);
  noValues.domDynamicValues = false;
  Module noCapability = optic(1);
  noCapability.domCapabilities.temperature = false;
  plug(kSfp, noValues);
  plug(kQsfp, noCapability);
  EXPECT_THAT(tempSensors(), IsEmpty());
}

// The first eight characters are dropped whatever they are: "Management1" loses "Manageme" and
// leaves "nt1". A name of eight characters or fewer leaves nothing.
TEST_F(TemperatureSensor, IsNamedAfterTheStatusLessEightCharacters) {
  std::pair<char const*, char const*> const names[] = {{"Ethernet3/1", "DomTemperatureSensor3/1"},
                                                       {"Management1", "DomTemperatureSensornt1"},
                                                       {"Ethernet", "DomTemperatureSensor"},
                                                       {"Et1", "DomTemperatureSensor"}};
  for (auto const& [statusName, sensorName] : names) {
    auto const loose = looseSfpStatus(statusName);
    auto const spare = spareReactor(loose);
    Driver::insert(*loose);
    Driver::readEeprom(*loose, optic(1));
    EXPECT_THAT(tempSensors(), ElementsAre(sensorName));
    // The last two names give the same sensor, so each must be gone before the next is made.
    Driver::remove(*loose);
  }
}

TEST_F(TemperatureSensor, GoesFromEitherTableWhateverTheModuleLastReported) {
  plug(kSfp, optic(1));
  plug(kQsfp, optic(4));
  device.tempConfig->tempSensorDel("DomTemperatureSensor1");
  // The blank reading no longer offers a temperature, and the SFP sensor is already missing from
  // the configuration table. Neither may keep the removal from deleting what remains.
  Driver::readEeprom(*status(kQsfp), Module());
  ASSERT_EQ(device.tempStatus->tempSensor().size(), 2U);

  Driver::remove(*status(kSfp));
  Driver::remove(*status(kQsfp));
  EXPECT_THAT(tempSensors(), IsEmpty());
  EXPECT_THAT(recorder.takeTraces(),
              Contains("doMaybeDeleteDomSensorEnvEntries: Deleting DOM envTemp monitoring objects "
                       "for: Ethernet1 sensorName: DomTemperatureSensor1"));
}

TEST_F(TemperatureSensor, IsSkippedWithATraceWhenEitherTableIsUnset) {
  for (bool const configUnset : {true, false}) {
    reset();
    configUnset ? plugin->envTempConfigIs(nullptr) : plugin->envTempStatusIs(nullptr);
    populate();
    plug(kSfp, optic(1));
    // The trace names envTempStatus even when the configuration table is the one unset.
    EXPECT_THAT(recorder.takeTraces(), Contains(HasSubstr("envTempStatus is not set")));
    EXPECT_THAT(tempSensors(), IsEmpty());
    Driver::remove(*status(kSfp));
    EXPECT_THAT(recorder.takeLog(), ElementsAre(inserted("Ethernet1"), removed("Ethernet1")));
  }
}

}  // namespace
