// The lane and DOM sensor entries below a transceiver's ENTITY-MIB entry.
#include "reactors/DomEntries.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "kiv/Errors.h"
#include "reactors/LaneLabel.h"
#include "reactors/MibEntry.h"
#include "reactors/XcvrStatusReactor.h"
#include "registration/Trace.h"

bool isSlotSensor(unsigned int placement) { return placement == Xcvr::kPlacementSlot; }

bool isLaneSensor(unsigned int placement) { return placement == Xcvr::kPlacementLane; }

namespace Xcvr {
namespace {

using EntityMib::ParentIndex;
using Flags = EnhancedDomCapabilities;
using Codes = EnhancedDomPlacement;

// The writer's traces appear under the name of the slot reactor's method that runs it, not under
// those of its helpers.
constexpr char const* kCreation = "doMaybeCreateDomSensorMibEntries";

// Copied once per run, so that one run decides about its sensors and lanes from the same values.
// The order of the fields must match the initializer list in DomEntryWriter's constructor.
struct Capabilities {
  DomCapabilities plain;
  Flags enhanced;
  Codes placement;
};

// The fields in which a module reports one parameter: a plain flag, or an enhanced flag and code.
struct Parameter {
  // Either plainFlag is set, or enhancedFlag and placement are set together. isReported and
  // isMeasured follow the enhanced pointers without a null check, so a parameter with none set
  // must not reach them.
  bool DomCapabilities::*plainFlag = nullptr;
  bool Flags::*enhancedFlag = nullptr;
  std::uint32_t Codes::*placement = nullptr;

  bool isReported(Capabilities const& module) const {
    return plainFlag ? module.plain.*plainFlag : module.enhanced.*enhancedFlag;
  }
  // A plain parameter has no placement code: the table that lists it settles where it is measured.
  // An enhanced one needs both its flag and a code that isHere accepts, so SNR that is reported
  // with the slot code is not measured on a lane.
  bool isMeasured(Capabilities const& module, bool (*isHere)(unsigned int)) const {
    return isReported(module) && (plainFlag || isHere(module.placement.*placement));
  }
};

constexpr Parameter plain(bool DomCapabilities::*flag) { return {.plainFlag = flag}; }

// Sets both enhanced pointers at once, which keeps the rule that one does not occur without the
// other.
constexpr Parameter enhanced(bool Flags::*flag, std::uint32_t Codes::*placement) {
  return {.enhancedFlag = flag, .placement = placement};
}

// The relative index identifies the sensor below its parent, both when it is created and when it
// is deleted, so it must be unique within its table. The two tables may share numbers because
// their sensors hang below different parents.
struct DomSensor {
  unsigned int relativeIndex;
  Kiv::String8 name;
  std::string_view descriptionPrefix;
  std::string_view unsupportedTrace;
  Parameter parameter;
};

// These two tables drive creation and deletion alike.
constexpr DomSensor kXcvrSensors[] = {
    {1, "DomTemperatureSensor"_s, "DOM Temperature Sensor for ", " does not support DOM Temp",
     plain(&DomCapabilities::temperature)},
    {2, "DomVoltageSensor"_s, "DOM Voltage Sensor for ", " does not support DOM voltage",
     plain(&DomCapabilities::voltage)},
    {3, "DomPreFecBerSensor"_s, "DOM Pre-FEC BER Sensor for ",
     " does not support Enhanced DOM Pre-FEC BER", enhanced(&Flags::preFecBer, &Codes::preFecBer)},
    {4, "DomUncorrectedBerSensor"_s, "DOM Uncorrected BER Sensor for ",
     " does not support DOM Uncorrected BER",
     enhanced(&Flags::uncorrectedBer, &Codes::uncorrectedBer)},
};

// A new row here is enough to have the sensor created, refreshed and deleted. Its parameter is
// looked up for the whole module, so the lanes of one module get the same set of sensors.
constexpr DomSensor kLaneSensors[] = {
    {1, "DomTxBiasSensor"_s, "DOM TX Bias Sensor for ", " does not support DOM TX Bias",
     plain(&DomCapabilities::txBias)},
    {2, "DomTxPowerSensor"_s, "DOM TX Power Sensor for ", " does not support DOM TX Power",
     plain(&DomCapabilities::txPower)},
    {3, "DomRxPowerSensor"_s, "DOM RX Power Sensor for ", " does not support DOM RX Power",
     plain(&DomCapabilities::rxPower)},
    {4, "DomSnrSensor"_s, "DOM SNR Sensor for ", " does not support DOM SNR",
     enhanced(&Flags::snr, &Codes::snr)},
    {5, "DomResidualIsiSensor"_s, "DOM Residual ISI Sensor for ",
     " does not support DOM Residual ISI", enhanced(&Flags::residualIsi, &Codes::residualIsi)},
    {6, "DomLevelTransitionSensor"_s, "DOM Level Transition Sensor for ",
     " does not support DOM Level Transition",
     enhanced(&Flags::levelTransition, &Codes::levelTransition)},
    {7, "DomTecCurrentSensor"_s, "DOM TEC Current Sensor for ", " does not support DOM TEC Current",
     enhanced(&Flags::tecCurrent, &Codes::tecCurrent)},
    {8, "DomLaserFrequencyErrorSensor"_s, "DOM Laser Frequency Error Sensor for ",
     " does not support DOM Laser Frequency",
     enhanced(&Flags::laserFrequencyError, &Codes::laserFrequencyError)},
    {9, "DomLaserTemperatureErrorSensor"_s, "DOM Laser Temperature Error Sensor for ",
     " does not support DOM Laser Temperature",
     enhanced(&Flags::laserTemperatureError, &Codes::laserTemperatureError)},
};

// One run over a module that creates the entries which are missing, and refreshes the others.
class DomEntryWriter {
 public:
  // Keeps references to the status and the name, so the writer must not outlive either. It is
  // meant for a single run, since module_ is not read again.
  DomEntryWriter(XcvrStatus const& status, Kiv::String8 const& xcvrName, bool sfpSwizzled)
      : status_(status),
        xcvrName_(xcvrName),
        sfpSwizzled_(sfpSwizzled),
        indexes_(EntityMib::helperFactory()),
        module_{status.domCapabilities(), status.enhancedDomCapabilities(),
                status.enhancedDomPlacement()} {}

  // A sensor that is not measured here is traced and otherwise left alone: an entry from an
  // earlier run stays until doMaybeDeleteDomSensorMibEntries removes it.
  void writeXcvrSensors(EntityMib::Xcvr& entry, Kiv::String8 const& label) const {
    for (DomSensor const& sensor : kXcvrSensors) {
      if (sensor.parameter.isMeasured(module_, isSlotSensor)) {
        writeSensor(entry, sensor, xcvrName_, label);
      } else {
        XCVR_TRACE_AS(kCreation, 0, " " << xcvrName_ << sensor.unsupportedTrace);
      }
    }
  }

  void writeLanes(EntityMib::Xcvr& entry) const {
    // The flags alone decide whether there are lanes, wherever the parameters are measured.
    if (std::ranges::none_of(kLaneSensors, [this](DomSensor const& sensor) {
          // This asks isReported, not isMeasured. A module whose one lane parameter is SNR with
          // the slot code therefore gets lane entries, but no sensors below them.
          return sensor.parameter.isReported(module_);
        })) {
      return;
    }
    LaneId const laneCount = status_.laneInfo().laneCount;
    for (LaneId lane = 0; lane < laneCount; ++lane) {
      writeLane(entry, lane, laneCount);
    }
  }

 private:
  void writeLane(EntityMib::Xcvr& xcvrEntry, LaneId lane, LaneId laneCount) const {
    // Lanes are indexed from 0, while the relative indexes of the sensors start at 1.
    ParentIndex const index(lane);
    // Created only when missing, so a refresh keeps the entry and its physical index and just
    // rewrites the fields.
    if (!xcvrEntry.lane(index)) {
      xcvrEntry.laneIs(indexes_->physicalIndex(&xcvrEntry, "lane"_s, lane, {}), index, "Lane"_s);
    }
    Kiv::Ptr<EntityMib::Lane> const entry = xcvrEntry.lane(index);
    entry->descriptionIs(
        Kiv::String8::concat({"Lane ", Kiv::valueToStrep(lane), " for Xcvr for ", xcvrName_}));

    Kiv::String8 const intfName = laneIntfName(lane, laneCount);
    for (DomSensor const& sensor : kLaneSensors) {
      if (sensor.parameter.isMeasured(module_, isLaneSensor)) {
        // The label comes from the same name as the description. For lane 0 of four, a fallback
        // name of Ethernet3/1 gives the label 3/1.
        writeSensor(*entry, sensor, intfName, labelFromIntfName(intfName, laneCount, sfpSwizzled_));
      } else {
        // Names the lane as the configuration does, not by the fallback of laneIntfName; the name
        // is empty without a configuration.
        XCVR_TRACE_AS(kCreation, 0, " " << configuredName(lane) << sensor.unsupportedTrace);
      }
    }
    // Set after the sensors are written, because this value closes the entry.
    entry->finalValueIs(kEntryComplete);
  }

  // Serves the transceiver and its lanes alike through their common SensorParent. The subject
  // completes the description, and the label is stored as given.
  void writeSensor(EntityMib::SensorParent& parent, DomSensor const& sensor,
                   Kiv::String8 const& subject, Kiv::String8 const& label) const {
    ParentIndex const index(sensor.relativeIndex);
    // The index and name are set at creation only; description, label and final value are written
    // on every run, so a renamed interface shows up at the next refresh.
    if (!parent.sensor(index)) {
      parent.sensorIs(indexes_->physicalIndex(&parent, "sensor"_s, sensor.relativeIndex, {}), index,
                      sensor.name);
    }
    Kiv::Ptr<EntityMib::Sensor> const entry = parent.sensor(index);
    entry->descriptionIs(Kiv::String8::concat({sensor.descriptionPrefix, subject}));
    entry->labelIs(label);
    entry->finalValueIs(kEntryComplete);
    XCVR_TRACE_AS(kCreation, 0, " Created entmib entry for " << entry->description());
  }

  // A module with more lanes than the slot has interfaces has its lanes named after the status.
  Kiv::String8 laneIntfName(LaneId lane, LaneId laneCount) const {
    Kiv::Ptr<XcvrConfig> const config = status_.xcvrConfig();
    std::size_t const intfNames = config ? config->intfNames() : 0;
    // Without a configuration the count of names is 0, and writeLanes gets here with at least one
    // lane, so config is not null inside this branch.
    if (laneCount <= intfNames) {
      return config->intfName(lane);
    }
    // One name for several lanes is the expected case and is not traced. With 0 or 2 names for
    // four lanes the trace is written, and the fallback name is used all the same.
    if (intfNames != 1) {
      // Only traced: the lane count is the module's word, and no module may stop a card.
      XCVR_TRACE_AS(kCreation, 0, "xcvrStatus()->xcvrConfig()->intfNames() == 1");
    }
    // Lanes count from 0 but are named from 1, so lane 2 of a status called Ethernet3 becomes
    // Ethernet3/3.
    return Kiv::String8::concat({status_.name(), "/", Kiv::valueToStrep(lane + 1)});
  }

  Kiv::String8 configuredName(LaneId lane) const {
    Kiv::Ptr<XcvrConfig> const config = status_.xcvrConfig();
    return config ? config->intfName(lane) : Kiv::String8();
  }

  XcvrStatus const& status_;
  Kiv::String8 const& xcvrName_;
  bool sfpSwizzled_;
  Kiv::Ptr<EntityMib::Helper> indexes_;
  Capabilities module_;
};

// Goes through the whole table without asking which sensors the module had. The parameter is
// generic because the two tables are arrays of different lengths.
void deleteSensors(EntityMib::SensorParent& parent, auto const& table) {
  for (DomSensor const& sensor : table) {
    parent.sensorDel(ParentIndex(sensor.relativeIndex));
  }
}

}  // namespace

void XcvrStatusReactor::doMaybeCreateDomSensorMibEntries() {
  // Keeps the reactor alive through the run: the writer refers to its xcvrName_, and a trace sink
  // may drop the last owner.
  Kiv::Ptr<XcvrStatusReactor> const self = this;
  XcvrStatus const& status = checkedStatus();
  XCVR_TRACE(0,
             "Creating Dom Sensor Mib Entries for " << status.xcvrType() << " Xcvr " << xcvrName_);
  if (!status.domDynamicValues()) {
    XCVR_TRACE(0, " domDynamicValues is false for xcvrManager for " << xcvrName_);
    return;
  }
  Kiv::Ptr<EntityMib::Xcvr> const entry = checkedSlotEntry().xcvr();
  // The transceiver entry must exist by now; handleInsertion creates it before it calls refresh().
  Kiv::check(entry, "phyEnt");

  DomEntryWriter const writer(status, xcvrName_, sfpSwizzled_);
  writer.writeXcvrSensors(*entry, xcvrSlotMibEntry_->label());
  writer.writeLanes(*entry);
}

void XcvrStatusReactor::doMaybeDeleteDomSensorMibEntries(
    Kiv::Ptr<EntityMib::Xcvr> const& xcvrMibEntry) {
  if (!xcvrMibEntry) {
    XCVR_TRACE(0, "No DOM sensors or lanes to delete for xcvr: " << xcvrName_);
    return;
  }
  // The caller's reference is one that a trace sink may release.
  Kiv::Ptr<EntityMib::Xcvr> const xcvr = xcvrMibEntry.ptr();
  // Read once, before the loop. A count taken anew on each pass would shrink with the deletions:
  // of four lanes, 0 and 1 would go, and the loop would stop at 2.
  auto const laneCount = static_cast<LaneId>(xcvr->lanes());
  XCVR_TRACE(0, "Deleting all DOM sensors and lanes for xcvr: " << xcvrName_);
  for (LaneId lane = 0; lane < laneCount; ++lane) {
    // A lane index without an entry is skipped. The sensors go before the lane that holds them.
    if (Kiv::Ptr<EntityMib::Lane> const entry = xcvr->lane(ParentIndex(lane))) {
      deleteSensors(*entry, kLaneSensors);
      xcvr->laneDel(ParentIndex(lane));
    }
  }
  // The transceiver entry itself stays; handleRemoval deletes it afterwards.
  deleteSensors(*xcvr, kXcvrSensors);
}

}  // namespace Xcvr
