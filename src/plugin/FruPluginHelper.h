// The plug-in object: one for each card. The host creates it, sets its nine inputs, invokes
// doPopulateHardware, and owns it for as long as the card's transceivers are to be followed.
//
// It owns each slot's status reactor and each QSFP slot's swizzler. When it goes they go, and all
// that they and the population made stays in place. It takes no lock: the host's calls and the
// notifications of the models must not overlap. So a sink, notifiee or watcher may read, release
// references (to this object too) and throw, but must not drive a module, swizzle, populate,
// re-point a reactor or replace a sink.
#pragma once

#include <string_view>

#include "kiv/Dir.h"
#include "kiv/HashMap.h"
#include "models/Diags.h"
#include "models/EntityMib.h"
#include "models/Environment.h"
#include "models/Fru.h"
#include "models/Inventory.h"
#include "models/XcvrStatus.h"
#include "plugin/SwizzlerStatusReactor.h"
#include "reactors/XcvrStatusReactor.h"
#include "registration/Registered.h"

namespace Xcvr {

class FruPluginHelper final : public Registered<FruPluginHelper, Kiv::Entity> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::FruPluginHelper";

  // Hosts address the attributes by these numbers, so they are fixed. 0x104 is not used.
  enum : Kiv::AttributeId {
    kSlotDirId = 0x102,
    kXcvrDirId = 0x103,
    kEnvTempConfigId = 0x105,
    kEnvTempStatusId = 0x106,
    kDiagsDirId = 0x107,
    kAttnTableId = 0x108,
    kXgcId = 0x109,
    kFruEntMibId = 0x10a,
    kFruUtilId = 0x10b,
    kXcvrStatusReactorId = 0x10c,
    kSwizzlerStatusReactorId = 0x10d,
    kDoPopulateHardwareId = 0x10e,
    kDoCreateTopLevelDiagsId = 0x10f,
    kDoCreateIndividualDiagsId = 0x110,
    kLabelFromIntfNameId = 0x111,
  };

  class NotifieeConst;
  class Notifiee;

  // Reactors, keyed by the name of the status that each watches.
  template <class Member>
  using ReactorMap = Kiv::HashMap<Member, Kiv::Name, Member>;

  explicit FruPluginHelper(Kiv::Name name);

  // The inputs. Setting one is counted and announced, and populates nothing.
  Kiv::Ptr<Inventory::Xcvr::SlotDir> slotDir() const { return slotDir_; }
  Kiv::Ptr<Kiv::Dir> xcvrDir() const { return xcvrDir_; }
  Kiv::Ptr<Environment::Temperature::Config> envTempConfig() const { return envTempConfig_; }
  Kiv::Ptr<Environment::Temperature::Status> envTempStatus() const { return envTempStatus_; }
  Kiv::Ptr<Diags::Dir> diagsDir() const { return diagsDir_; }
  Kiv::Ptr<ModelToAttenuation> attnTable() const { return attnTable_; }
  Kiv::Ptr<Xgc> xgc() const { return xgc_; }
  Kiv::Ptr<EntityMib::Card> fruEntMib() const { return fruEntMib_; }
  Kiv::Ptr<Fru::FruUtil> fruUtil() const { return fruUtil_; }

  void slotDirIs(Kiv::Ptr<Inventory::Xcvr::SlotDir> const& value);
  void xcvrDirIs(Kiv::Ptr<Kiv::Dir> const& value);
  void envTempConfigIs(Kiv::Ptr<Environment::Temperature::Config> const& value);
  void envTempStatusIs(Kiv::Ptr<Environment::Temperature::Status> const& value);
  void diagsDirIs(Kiv::Ptr<Diags::Dir> const& value);
  void attnTableIs(Kiv::Ptr<ModelToAttenuation> const& value);
  void xgcIs(Kiv::Ptr<Xgc> const& value);
  void fruEntMibIs(Kiv::Ptr<EntityMib::Card> const& value);
  void fruUtilIs(Kiv::Ptr<Fru::FruUtil> const& value);

  // The two collections (Collections.cpp).
  //
  // `new...` creates and inserts a member, and tells nobody. `...Is` creates one, or re-points the
  // member that has the status's name; if that member's other arguments differ, it then throws a
  // name-in-use error. `...Del` returns the member that it has removed and switched off, if any.
  ReactorMap<XcvrStatusReactor> const& xcvrStatusReactors() const { return slotReactors_.members; }
  Kiv::Ptr<XcvrStatusReactor> xcvrStatusReactor(Kiv::Name const& key) const;
  Kiv::Ptr<XcvrStatusReactor> newXcvrStatusReactor(
      Kiv::Ptr<XcvrStatus> const& xcvrStatus, Kiv::Ptr<EntityMib::XcvrSlot> const& xcvrSlotMibEntry,
      EntityMib::PhysicalIndex physicalIndex, Kiv::String8 xcvrName,
      Kiv::Ptr<Environment::Temperature::Config> const& envTempConfig,
      Kiv::Ptr<Environment::Temperature::Status> const& envTempStatus,
      EntityMib::ParentIndex xcvrSlotId, bool sfpSwizzled);
  Kiv::Ptr<XcvrStatusReactor> xcvrStatusReactorIs(
      Kiv::Ptr<XcvrStatus> const& xcvrStatus, Kiv::Ptr<EntityMib::XcvrSlot> const& xcvrSlotMibEntry,
      EntityMib::PhysicalIndex physicalIndex, Kiv::String8 xcvrName,
      Kiv::Ptr<Environment::Temperature::Config> const& envTempConfig,
      Kiv::Ptr<Environment::Temperature::Status> const& envTempStatus,
      EntityMib::ParentIndex xcvrSlotId, bool sfpSwizzled);
  void xcvrStatusReactorNotify(Kiv::Name key);
  Kiv::Ptr<XcvrStatusReactor> xcvrStatusReactorDel(Kiv::Name key);
  Kiv::Ptr<XcvrStatusReactor> xcvrStatusReactorDel(ReactorMap<XcvrStatusReactor>::Iterator& at);
  void xcvrStatusReactorDelAll();

  ReactorMap<SwizzlerStatusReactor> const& swizzlerStatusReactors() const {
    return swizzlers_.members;
  }
  Kiv::Ptr<SwizzlerStatusReactor> swizzlerStatusReactor(Kiv::Name const& key) const;
  Kiv::Ptr<SwizzlerStatusReactor> newSwizzlerStatusReactor(Kiv::Ptr<QsfpStatus> const& qsfpStatus,
                                                           FruPluginHelper* fruPluginHelper);
  Kiv::Ptr<SwizzlerStatusReactor> swizzlerStatusReactorIs(Kiv::Ptr<QsfpStatus> const& qsfpStatus,
                                                          FruPluginHelper* fruPluginHelper);
  void swizzlerStatusReactorNotify(Kiv::Name key);
  Kiv::Ptr<SwizzlerStatusReactor> swizzlerStatusReactorDel(Kiv::Name key);
  Kiv::Ptr<SwizzlerStatusReactor> swizzlerStatusReactorDel(
      ReactorMap<SwizzlerStatusReactor>::Iterator& at);
  void swizzlerStatusReactorDelAll();

  // CardPopulation.cpp. After an error what was built stays, and no `ready` flag is set. Populating
  // an unchanged card again changes no entry and logs nothing.
  void doPopulateHardware();

  // Diagnostics.cpp
  void doCreateTopLevelDiags(Kiv::Ptr<Diags::Dir> const& xcvrDiagsDir, Kiv::String8 sliceId);
  void doCreateIndividualDiags(Kiv::Ptr<Diags::Dir> const& xcvrDiagsDir,
                               Kiv::Ptr<Inventory::Xcvr::Slot> const& inv, Kiv::String8 xcvrName);

  static Kiv::String8 labelFromIntfName(Kiv::String8 name, int maxLanes, bool swizzled);

  void zeroReferencesIs(bool zero) override;
  Kiv::String8 attributeString(Kiv::AttributeId attribute) const override;

 private:
  template <class Member>
  struct Collection {
    static constexpr unsigned kInitialBucketBits = 4;

    void (FruPluginHelper::*announce)(Kiv::Name key);
    ReactorMap<Member> members{kInitialBucketBits};
  };

  ~FruPluginHelper() override;

  template <class Member>
  Kiv::Ptr<Member> memberIs(Collection<Member>& collection,
                            Kiv::Ptr<typename Member::Watched> const& status, auto const& create,
                            auto const& compareArguments);
  template <class Member>
  Kiv::Ptr<Member> memberDel(Collection<Member>& collection, Kiv::Ptr<Member> member);
  template <class Member>
  void memberDelAll(Collection<Member>& collection);

  // Released in reverse order.
  Kiv::Ptr<Inventory::Xcvr::SlotDir> slotDir_;
  Kiv::Ptr<Kiv::Dir> xcvrDir_;
  Kiv::Ptr<Environment::Temperature::Config> envTempConfig_;
  Kiv::Ptr<Environment::Temperature::Status> envTempStatus_;
  Kiv::Ptr<Diags::Dir> diagsDir_;
  Kiv::Ptr<ModelToAttenuation> attnTable_;
  Kiv::Ptr<Xgc> xgc_;
  Kiv::Ptr<EntityMib::Card> fruEntMib_;
  Kiv::Ptr<Fru::FruUtil> fruUtil_;
  Collection<XcvrStatusReactor> slotReactors_{&FruPluginHelper::xcvrStatusReactorNotify};
  Collection<SwizzlerStatusReactor> swizzlers_{&FruPluginHelper::swizzlerStatusReactorNotify};
};

// Watches a plug-in object without keeping it alive. It is told of each reactor that the object's
// destructor removes, and from then on watches nothing. No reference that it takes to the dying
// object may outlast the callback.
class FruPluginHelper::NotifieeConst
    : public Kiv::NotifieeOf<FruPluginHelper, Kiv::Entity::NotifieeConst> {
 public:
  Kiv::Name name() const override { return watchedEntityName(); }

  virtual void onSlotDir() {}
  virtual void onXcvrDir() {}
  virtual void onEnvTempConfig() {}
  virtual void onEnvTempStatus() {}
  virtual void onDiagsDir() {}
  virtual void onAttnTable() {}
  virtual void onXgc() {}
  virtual void onFruEntMib() {}
  virtual void onFruUtil() {}

  // Of each three, the object calls only the form with the key of the member that came or went.
  virtual void onXcvrStatusReactor(Kiv::Name /*key*/) {}
  virtual void onXcvrStatusReactorkivImmediate() {}
  virtual void onXcvrStatusReactor() {}
  virtual void onSwizzlerStatusReactor(Kiv::Name /*key*/) {}
  virtual void onSwizzlerStatusReactorkivImmediate() {}
  virtual void onSwizzlerStatusReactor() {}

 protected:
  NotifieeConst() : NotifieeOf(Hold::uncounted) {}
};

class FruPluginHelper::Notifiee : public FruPluginHelper::NotifieeConst {};

Kiv::Ptr<FruPluginHelper> fruPluginHelperFactory(Kiv::Name name);

}  // namespace Xcvr
