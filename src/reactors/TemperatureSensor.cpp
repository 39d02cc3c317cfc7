// A transceiver's sensor in the device's temperature tables.
#include "reactors/XcvrStatusReactor.h"
#include "registration/Trace.h"

namespace Xcvr {
namespace {

using Environment::Temperature::TempSensorConfig;
using Environment::Temperature::TempSensorStatus;

// Given to every sensor made here, whatever the module in the slot.
constexpr Units::Celsius kTargetTemperature = 62.0;

// Ethernet3/1 has the sensor DomTemperatureSensor3/1. The characters dropped are counted, not
// compared, so names that differ only in them share a sensor.
Kiv::Name sensorNameOf(XcvrStatus const& status) {
  constexpr Kiv::String8::Position kInterfaceTypeLength = 8;
  // The substring is a temporary that lives until this statement ends, so its characters are still
  // there while format() reads them. For "Ethernet3/1", dropping eight characters leaves "3/1".
  return Kiv::format("DomTemperatureSensor%s",
                     status.name().substr(kInterfaceTypeLength).charPtr());
}

}  // namespace

void XcvrStatusReactor::doMaybeCreateDomSensorEnvEntries() {
  Kiv::Ptr<XcvrStatusReactor> const self = this;
  XcvrStatus const& status = checkedStatus();
  // Both are needed: a module with dynamic DOM values but no temperature capability gets no
  // sensor, and neither does one with the capability but no values.
  if (!status.domDynamicValues() || !status.domCapabilities().temperature) {
    XCVR_TRACE(0, " " << xcvrName_ << " does not support envTemp monitoring");
    return;
  }
  // Passes this method's name, so that the trace names the operation that was given up and not the
  // helper.
  if (!hasTemperatureTables(__func__)) {
    return;
  }
  Kiv::Name const sensorName = sensorNameOf(status);
  XCVR_TRACE(0, "Creating DOM envTemp monitoring objects for: " << xcvrName_
                                                                << " sensorName: " << sensorName);

  Kiv::Ptr<TempSensorConfig> const config =
      envTempConfig_->tempSensorIs(sensorName, TempSensorConfig::TempSensorPosition::other);
  config->descriptionIs("Xcvr temp sensor"_s);
  config->targetTemperatureIs(kTargetTemperature);
  // Comes last, so that whoever sees the ok status of a new sensor finds its description and
  // target temperature already set.
  envTempStatus_->tempSensorIs(sensorName)->hwStatusIs(TempSensorStatus::HwStatus::ok);
}

// Goes by what the tables hold and not by the module's capabilities, which may have changed since
// the entries were made.
void XcvrStatusReactor::doMaybeDeleteDomSensorEnvEntries() {
  Kiv::Ptr<XcvrStatusReactor> const self = this;
  Kiv::Name const sensorName = sensorNameOf(checkedStatus());
  if (!hasTemperatureTables(__func__)) {
    return;
  }
  // Gives up only when both entries are missing. If creation stopped after the config entry, that
  // entry alone still leads to the deletions below.
  if (!envTempConfig_->tempSensor(sensorName) && !envTempStatus_->tempSensor(sensorName)) {
    XCVR_TRACE(0, "No envTemp monitoring objects to delete for: " << xcvrName_);
    return;
  }
  XCVR_TRACE(0, "Deleting DOM envTemp monitoring objects for: " << xcvrName_
                                                                << " sensorName: " << sensorName);
  envTempConfig_->tempSensorDel(sensorName);
  envTempStatus_->tempSensorDel(sensorName);
}

// Config and status entries are made and deleted as a pair, so having just one of the tables
// counts as having neither.
bool XcvrStatusReactor::hasTemperatureTables(char const* operation) const {
  if (envTempConfig_ && envTempStatus_) {
    return true;
  }
  XCVR_TRACE_AS(
      operation, 0,
      "envTempConfig or envTempStatus is not set, no envTemp monitoring for: " << xcvrName_);
  return false;
}

}  // namespace Xcvr
