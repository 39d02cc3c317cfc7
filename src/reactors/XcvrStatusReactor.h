// The reactor of one transceiver slot. It keeps the slot's ENTITY-MIB transceiver entry, with its
// lanes and DOM sensors, the transceiver's temperature sensor and the log in step with the module.
//
// The plug-in object owns one for each slot; it owns the per-kind reactors of its slot's kind.
// What it makes belongs to the MIB and the temperature tables, and stays when the reactor goes.
// Nothing is rolled back after an error. Calls into it must not overlap: FruPluginHelper.h says
// what that leaves to the host's callbacks.
#pragma once

#include <string_view>
#include <tuple>

#include "kiv/HashMap.h"
#include "models/EntityMib.h"
#include "models/Environment.h"
#include "models/XcvrStatus.h"
#include "reactors/Child.h"
#include "reactors/ConfigReactors.h"
#include "reactors/Reactor.h"
#include "reactors/StatusReactors.h"

namespace Xcvr {

class XcvrStatusReactor final : public Reactor<XcvrStatusReactor, XcvrStatus> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::XcvrStatusReactor";

  // On return the reactor has handled the status's presence and created its children.
  static Kiv::Ptr<XcvrStatusReactor> XcvrStatusReactorIs(
      Kiv::Ptr<XcvrStatus> const& xcvrStatus, Kiv::Ptr<EntityMib::XcvrSlot> const& xcvrSlotMibEntry,
      EntityMib::PhysicalIndex physicalIndex, Kiv::String8 xcvrName,
      Kiv::Ptr<Environment::Temperature::Config> const& envTempConfig,
      Kiv::Ptr<Environment::Temperature::Status> const& envTempStatus,
      EntityMib::ParentIndex xcvrSlotId, bool sfpSwizzled);

  Kiv::Ptr<XcvrStatus> xcvrStatus() const { return watched(); }
  // Keeps the saved presence and the children, which go on watching what they watched.
  void xcvrStatusIs(Kiv::Ptr<XcvrStatus> const& status) { watchedIs(status); }

  Kiv::Ptr<EntityMib::XcvrSlot> xcvrSlotMibEntry() const { return xcvrSlotMibEntry_; }
  // The index that the transceiver entry is created with.
  EntityMib::PhysicalIndex physicalIndex() const { return physicalIndex_; }
  Kiv::String8 xcvrName() const { return xcvrName_; }
  Kiv::Ptr<Environment::Temperature::Config> envTempConfig() const { return envTempConfig_; }
  Kiv::Ptr<Environment::Temperature::Status> envTempStatus() const { return envTempStatus_; }
  EntityMib::ParentIndex xcvrSlotId() const { return xcvrSlotId_; }
  bool sfpSwizzled() const { return sfpSwizzled_; }

  // The XcvrPresence that was handled last.
  unsigned int savedPresence() const { return savedPresence_; }
  void savedPresenceIs(unsigned int presence) { savedPresence_ = presence; }
  // Whether the insertion of the module now present has been logged.
  bool presenceLogged() const { return presenceLogged_; }
  void presenceLoggedIs(bool logged) { presenceLogged_ = logged; }
  bool initialized() const { return initialized_; }
  void initializedIs(bool initialized) { initialized_ = initialized; }

  void handleInitialized();
  void doMaybeCreateXcvrSpecificReactors();

  // Presence.cpp
  void onPresence() override { react(&XcvrStatusReactor::handlePresence); }
  void onEnhancedDomValuesAvailable() override {
    react(&XcvrStatusReactor::handleIdEepromContents);
  }
  void handlePresence();
  void handleIdEepromContents();
  void doMaybeLogXcvrInserted();

  // DomEntries.cpp. Creation never removes an entry; deletion leaves the transceiver entry itself.
  void doMaybeCreateDomSensorMibEntries();
  void doMaybeDeleteDomSensorMibEntries(Kiv::Ptr<EntityMib::Xcvr> const& xcvrMibEntry);

  // Identity.cpp
  void doCopyXcvrPropertiesIntoMibEntry();

  // TemperatureSensor.cpp
  void doMaybeCreateDomSensorEnvEntries();
  void doMaybeDeleteDomSensorEnvEntries();

  // For each child: read it, create or reuse it, make one without keeping it, and delete it.
  Kiv::Ptr<SfpConfigReactor> sfpConfigReactor() const { return childOf<SfpConfigReactor>(); }
  Kiv::Ptr<SfpConfigReactor> sfpConfigReactorIs(Kiv::Ptr<SfpConfig> const& config,
                                                XcvrStatusReactor* slot) {
    return childIs(&newSfpConfigReactor, config, slot);
  }
  static constexpr auto& newSfpConfigReactor = SfpConfigReactor::SfpConfigReactorIs;
  Kiv::Ptr<SfpConfigReactor> sfpConfigReactorDel() { return childDel<SfpConfigReactor>(); }

  Kiv::Ptr<SfpStatusReactor> sfpStatusReactor() const { return childOf<SfpStatusReactor>(); }
  Kiv::Ptr<SfpStatusReactor> sfpStatusReactorIs(Kiv::Ptr<SfpStatus> const& status,
                                                XcvrStatusReactor* slot) {
    return childIs(&newSfpStatusReactor, status, slot);
  }
  static constexpr auto& newSfpStatusReactor = SfpStatusReactor::SfpStatusReactorIs;
  Kiv::Ptr<SfpStatusReactor> sfpStatusReactorDel() { return childDel<SfpStatusReactor>(); }

  Kiv::Ptr<QsfpConfigReactor> qsfpConfigReactor() const { return childOf<QsfpConfigReactor>(); }
  Kiv::Ptr<QsfpConfigReactor> qsfpConfigReactorIs(Kiv::Ptr<QsfpConfig> const& config,
                                                  XcvrStatusReactor* slot) {
    return childIs(&newQsfpConfigReactor, config, slot);
  }
  static constexpr auto& newQsfpConfigReactor = QsfpConfigReactor::QsfpConfigReactorIs;
  Kiv::Ptr<QsfpConfigReactor> qsfpConfigReactorDel() { return childDel<QsfpConfigReactor>(); }

  Kiv::Ptr<QsfpStatusReactor> qsfpStatusReactor() const { return childOf<QsfpStatusReactor>(); }
  Kiv::Ptr<QsfpStatusReactor> qsfpStatusReactorIs(Kiv::Ptr<QsfpStatus> const& status,
                                                  XcvrStatusReactor* slot) {
    return childIs(&newQsfpStatusReactor, status, slot);
  }
  static constexpr auto& newQsfpStatusReactor = QsfpStatusReactor::QsfpStatusReactorIs;
  Kiv::Ptr<QsfpStatusReactor> qsfpStatusReactorDel() { return childDel<QsfpStatusReactor>(); }

  Kiv::Ptr<MboConfigReactor> mboConfigReactor() const { return childOf<MboConfigReactor>(); }
  Kiv::Ptr<MboConfigReactor> mboConfigReactorIs(Kiv::Ptr<MboConfig> const& config,
                                                XcvrStatusReactor* slot) {
    return childIs(&newMboConfigReactor, config, slot);
  }
  static constexpr auto& newMboConfigReactor = MboConfigReactor::MboConfigReactorIs;
  Kiv::Ptr<MboConfigReactor> mboConfigReactorDel() { return childDel<MboConfigReactor>(); }

  Kiv::Ptr<MboStatusReactor> mboStatusReactor() const { return childOf<MboStatusReactor>(); }
  Kiv::Ptr<MboStatusReactor> mboStatusReactorIs(Kiv::Ptr<MboStatus> const& status,
                                                XcvrStatusReactor* slot) {
    return childIs(&newMboStatusReactor, status, slot);
  }
  static constexpr auto& newMboStatusReactor = MboStatusReactor::MboStatusReactorIs;
  Kiv::Ptr<MboStatusReactor> mboStatusReactorDel() { return childDel<MboStatusReactor>(); }

  Kiv::Ptr<Cfp2ConfigReactor> cfp2ConfigReactor() const { return childOf<Cfp2ConfigReactor>(); }
  Kiv::Ptr<Cfp2ConfigReactor> cfp2ConfigReactorIs(Kiv::Ptr<Cfp2Config> const& config,
                                                  XcvrStatusReactor* slot) {
    return childIs(&newCfp2ConfigReactor, config, slot);
  }
  static constexpr auto& newCfp2ConfigReactor = Cfp2ConfigReactor::Cfp2ConfigReactorIs;
  Kiv::Ptr<Cfp2ConfigReactor> cfp2ConfigReactorDel() { return childDel<Cfp2ConfigReactor>(); }

  Kiv::Ptr<Cfp2StatusReactor> cfp2StatusReactor() const { return childOf<Cfp2StatusReactor>(); }
  Kiv::Ptr<Cfp2StatusReactor> cfp2StatusReactorIs(Kiv::Ptr<Cfp2Status> const& status,
                                                  XcvrStatusReactor* slot) {
    return childIs(&newCfp2StatusReactor, status, slot);
  }
  static constexpr auto& newCfp2StatusReactor = Cfp2StatusReactor::Cfp2StatusReactorIs;
  Kiv::Ptr<Cfp2StatusReactor> cfp2StatusReactorDel() { return childDel<Cfp2StatusReactor>(); }

  // For the plug-in's collection.
  Kiv::Name fwkKey() const { return name(); }
  Kiv::HashMapGeneric::ChainLink& chainLink() { return chainLink_; }

 private:
  friend Reactor;

  XcvrStatusReactor(Kiv::Ptr<XcvrStatus> const& xcvrStatus,
                    Kiv::Ptr<EntityMib::XcvrSlot> xcvrSlotMibEntry,
                    EntityMib::PhysicalIndex physicalIndex, Kiv::String8 xcvrName,
                    Kiv::Ptr<Environment::Temperature::Config> envTempConfig,
                    Kiv::Ptr<Environment::Temperature::Status> envTempStatus,
                    EntityMib::ParentIndex xcvrSlotId, bool sfpSwizzled);
  ~XcvrStatusReactor() override;

  void handleNewNotifier() override;
  void switchChildren(bool active) override;

  // Each fails a check when there is none.
  XcvrStatus& checkedStatus() const;
  EntityMib::XcvrSlot& checkedSlotEntry() const;
  Kiv::Ptr<EntityMib::Xcvr> checkedXcvrEntry() const;

  void handleInsertion();
  void handleRemoval();
  void refresh();

  // False, with a trace, when the host has left out a temperature table.
  bool hasTemperatureTables(char const* operation) const;

  template <class R>
  Kiv::Ptr<R> childOf() const {
    return std::get<Child<R>>(children_).get();
  }
  template <class R, class Watched>
  Kiv::Ptr<R> childIs(Kiv::Ptr<R> (*create)(Watched const&, XcvrStatusReactor*),
                      Watched const& entity, XcvrStatusReactor* slot) {
    Kiv::Ptr<XcvrStatusReactor> const self = this;
    return std::get<Child<R>>(children_).createOrReuse(create, entity, slot);
  }
  template <class R>
  Kiv::Ptr<R> childDel() {
    return std::get<Child<R>>(children_).remove();
  }

  Kiv::Ptr<EntityMib::XcvrSlot> const xcvrSlotMibEntry_;
  EntityMib::PhysicalIndex const physicalIndex_;
  // In the order in which they are switched and deleted.
  std::tuple<Child<SfpConfigReactor>, Child<SfpStatusReactor>,    //
             Child<QsfpConfigReactor>, Child<QsfpStatusReactor>,  //
             Child<MboConfigReactor>, Child<MboStatusReactor>,    //
             Child<Cfp2ConfigReactor>, Child<Cfp2StatusReactor>>
      children_;
  Kiv::String8 const xcvrName_;
  Kiv::Ptr<Environment::Temperature::Config> const envTempConfig_;
  Kiv::Ptr<Environment::Temperature::Status> const envTempStatus_;
  EntityMib::ParentIndex const xcvrSlotId_;
  bool const sfpSwizzled_;
  unsigned int savedPresence_ = xcvrPresenceUnknown;
  bool presenceLogged_ = false;
  // An error has cut an insertion short, so there may be entries whatever the saved presence is.
  bool insertionUnfinished_ = false;
  bool initialized_ = false;
  Kiv::HashMapGeneric::ChainLink chainLink_;
};

inline constexpr auto& xcvrStatusReactorFactory = XcvrStatusReactor::XcvrStatusReactorIs;

}  // namespace Xcvr
