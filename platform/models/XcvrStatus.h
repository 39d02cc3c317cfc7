// The status of a transceiver slot, for each kind: what a driver reports of the module in it.
// The card's cell directory (XcvrDirs.h) owns a slot's status.
//
// A driver stores what it has read with moduleIs, which calls nobody, and only then announces it.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "kiv/Entity.h"
#include "kiv/Typed.h"
#include "models/XcvrConfig.h"
#include "models/XcvrTypes.h"

namespace Xcvr {

// The library only passes these two on, so here they hold nothing.
struct ModelToAttenuation final : Kiv::Typed<ModelToAttenuation, Kiv::Entity> {
  static constexpr std::string_view kTypeName = "Xcvr::ModelToAttenuation";
  using Typed::Typed;
};

// The statuses hold it through a pointer to const, so they can pass it on but not change it.
struct Xgc final : Kiv::Typed<Xgc, Kiv::Entity> {
  static constexpr std::string_view kTypeName = "Xcvr::Xgc";
  using Typed::Typed;
};

// Combines three kinds of state. What the slot is (type, configuration, table, swappability) is
// set at construction. What the module says is replaced as a whole by moduleIs. Presence and the
// two flags go through attributeIs, which is given a callback for each.
class XcvrStatus : public Kiv::Typed<XcvrStatus, Kiv::Entity> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::XcvrStatus";

  enum XcvrSwappability : std::uint32_t { fixed = 0, hotSwappable = 1 };
  // The ids run from 0x102 to 0x106. The last two belong to PluggableStatus and QsfpStatus, but
  // are numbered here with the others so that no two attributes of one status share an id.
  enum : Kiv::AttributeId {
    kPresenceId = 0x102,
    kIdEepromValidId,
    kEnhancedDomValuesAvailableId,
    kActualIdEepromContentsId,
    kSfpSwizzledId,
  };

  // Declared here for the alias and defined after the class, since its base takes XcvrStatus as a
  // template argument.
  class NotifieeConst;
  using Notifiee = NotifieeConst;

  XcvrStatus(Kiv::Name name, XcvrType type, Kiv::Ptr<XcvrConfig> config,
             Kiv::Ptr<ModelToAttenuation> attnTable, XcvrSwappability swappability);

  XcvrType xcvrType() const { return type_; }
  Kiv::Ptr<XcvrConfig> xcvrConfig() const { return config_; }
  Kiv::Ptr<ModelToAttenuation> attnTable() const { return attnTable_; }
  XcvrSwappability swappability() const { return swappability_; }

  XcvrPresence presence() const { return presence_; }
  void presenceIs(XcvrPresence presence);
  void idEepromValidIs(bool valid);
  void enhancedDomValuesAvailableIs(bool available);

  // Replaces every part of the module, so a caller that wants to change one part has to supply the
  // others too.
  void moduleIs(Module const& module) { module_ = module; }
  // Puts the module back to its defaults. Presence, the validity flag and the other announced
  // attributes keep their values and have to be set separately.
  void moduleDel() { module_ = {}; }

  // Virtual because a built-in transceiver answers with an identity of its own. The getters below
  // it read the stored module for every kind.
  virtual VendorInfo vendorInfo() const { return module_.vendorInfo; }
  // Returns a copy, so a value that a caller holds does not change with the next moduleIs.
  LaneInfo laneInfo() const { return module_.laneInfo; }
  bool domDynamicValues() const { return module_.domDynamicValues; }
  DomCapabilities domCapabilities() const { return module_.domCapabilities; }
  EnhancedDomCapabilities enhancedDomCapabilities() const {
    return module_.enhancedDomCapabilities;
  }
  EnhancedDomPlacement enhancedDomPlacement() const { return module_.enhancedDomPlacement; }

  std::uint32_t fixedSlotValue() const { return fixedSlotValue_; }
  void fixedSlotValueIs(std::uint32_t value) { fixedSlotValue_ = value; }

  BlankLanes const& laneStatus() const { return laneStatus_; }
  Kiv::Ptr<Kiv::Entity> laneStatusIs(LaneId lane);

 private:
  XcvrType type_;
  // Kept as the common base, although the constructors of the kinds ask for the matching
  // configuration type.
  Kiv::Ptr<XcvrConfig> config_;
  Kiv::Ptr<ModelToAttenuation> attnTable_;
  XcvrSwappability swappability_;
  // Unknown is kept apart from an answer about presence: it holds until presenceIs is first
  // called.
  XcvrPresence presence_ = xcvrPresenceUnknown;
  bool idEepromValid_ = false;
  bool enhancedDomValuesAvailable_ = false;
  Module module_;
  std::uint32_t fixedSlotValue_ = 0;
  BlankLanes laneStatus_;
};

// Code that follows any kind of transceiver can derive from this, while the notifiees of the kinds
// extend it with their own callbacks.
class XcvrStatus::NotifieeConst : public Kiv::NotifieeOf<XcvrStatus, Kiv::Entity::NotifieeConst> {
 public:
  virtual void onPresence() {}
  virtual void onIdEepromValid() {}
  virtual void onEnhancedDomValuesAvailable() {}
};

// The status of a slot that takes pluggable modules.
class PluggableStatus : public XcvrStatus {
 public:
  // Derives from the common notifiee without NotifieeOf. PluggableKindStatus wraps it in one,
  // which ties it to the concrete kind.
  class NotifieeConst : public XcvrStatus::NotifieeConst {
   public:
    virtual void onActualIdEepromContents() {}
  };

  Kiv::Ptr<Xgc const> xgc() const { return xgc_; }
  std::uint32_t slotDirValue() const { return slotDirValue_; }

  // Nothing here decodes an EEPROM, so a number stands for its contents.
  std::uint32_t actualIdEepromContents() const { return eepromContents_; }
  // Goes through attributeIs with an id from XcvrStatus's list, so a change of contents has a
  // callback of its own, separate from that of the validity flag.
  void actualIdEepromContentsIs(std::uint32_t contents);

 protected:
  // Protected, so a pluggable status comes into being only as part of a concrete kind.
  PluggableStatus(Kiv::Name name, XcvrType type, Kiv::Ptr<XcvrConfig> config,
                  Kiv::Ptr<ModelToAttenuation> attnTable, XcvrSwappability swappability,
                  Kiv::Ptr<Xgc const> xgc, std::uint32_t slotDirValue);

 private:
  Kiv::Ptr<Xgc const> xgc_;
  std::uint32_t slotDirValue_;
  std::uint32_t eepromContents_ = 0;
};

// Type is fixed by the template, so a caller cannot make, say, an SfpStatus that reports another
// XcvrType. Config does the same for the configuration: the constructor accepts the matching kind,
// which is then stored as an XcvrConfig.
template <class Self, class Config, XcvrType Type>
class PluggableKindStatus : public Kiv::Typed<Self, PluggableStatus> {
 public:
  using NotifieeConst = Kiv::NotifieeOf<Self, PluggableStatus::NotifieeConst>;
  using Notifiee = NotifieeConst;

  PluggableKindStatus(Kiv::Name const& name, Kiv::Ptr<Config> const& config,
                      Kiv::Ptr<ModelToAttenuation> const& attnTable,
                      XcvrStatus::XcvrSwappability swappability, Kiv::Ptr<Xgc const> const& xgc,
                      std::uint32_t slotDirValue)
      : PluggableKindStatus::Typed(name, Type, config, attnTable, swappability, xgc, slotDirValue) {
  }
};

class SfpStatus final : public PluggableKindStatus<SfpStatus, SfpConfig, XcvrType::sfp> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::SfpStatus";

  using PluggableKindStatus::PluggableKindStatus;

  SfpSlotCapabilities sfpSlotCapabilities() const { return capabilities_; }
  // Plain store without a callback, so it should be set before others start to read the status.
  void sfpSlotCapabilitiesIs(SfpSlotCapabilities capabilities) { capabilities_ = capabilities; }

 private:
  SfpSlotCapabilities capabilities_{};
};

// A QSFP slot that can also present an SFP. The swizzled flag and the SFP status are independent
// here: setting the flag neither makes nor removes the status, so the driver has to keep the two
// in step.
class QsfpStatus final : public PluggableKindStatus<QsfpStatus, QsfpConfig, XcvrType::qsfp> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::QsfpStatus";

  // Hides the notifiee inherited from PluggableKindStatus, because this kind adds onSfpSwizzled.
  // The alias has to be repeated, or Notifiee would still name the inherited one.
  class NotifieeConst;
  using Notifiee = NotifieeConst;

  using PluggableKindStatus::PluggableKindStatus;

  QsfpSlotCapabilities qsfpSlotCapabilities() const { return capabilities_; }
  void qsfpSlotCapabilitiesIs(QsfpSlotCapabilities capabilities) { capabilities_ = capabilities; }

  bool sfpSwizzled() const { return sfpSwizzled_; }
  void sfpSwizzledIs(bool swizzled);

  // The status of an SFP in this slot. It has this status's name, and a configuration of its own
  // with the interface name of lane 0.
  Kiv::Ptr<SfpStatus> sfpStatus() const { return sfpStatus_; }
  // Repeated calls return the same status until sfpStatusDel.
  Kiv::Ptr<SfpStatus> sfpStatusIs();
  // Forgets the SFP status. The next sfpStatusIs makes a new one, with a fresh configuration and
  // none of the module data of the old.
  void sfpStatusDel() { sfpStatus_ = nullptr; }

 private:
  QsfpSlotCapabilities capabilities_{};
  bool sfpSwizzled_ = false;
  Kiv::Ptr<SfpStatus> sfpStatus_;
};

class QsfpStatus::NotifieeConst : public PluggableKindStatus::NotifieeConst {
 public:
  virtual void onSfpSwizzled() {}
};

class Cfp2Status final : public PluggableKindStatus<Cfp2Status, Cfp2Config, XcvrType::cfp2> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::Cfp2Status";

  using PluggableKindStatus::PluggableKindStatus;

  Cfp2SlotCapabilities cfp2SlotCapabilities() const { return capabilities_; }
  void cfp2SlotCapabilitiesIs(Cfp2SlotCapabilities capabilities) { capabilities_ = capabilities; }

  Kiv::Ptr<Kiv::Entity> cfpxTuneStatus() const { return tuneStatus_; }
  // Makes the entity on the first call and returns that same one afterwards, whatever name is
  // passed then.
  Kiv::Ptr<Kiv::Entity> cfpxTuneStatusIs(Kiv::Name const& name) {
    return findOrMakeBlank(tuneStatus_, name);
  }

 private:
  Cfp2SlotCapabilities capabilities_;
  Kiv::Ptr<Kiv::Entity> tuneStatus_;
};

// The status of a transceiver that is part of the card, and has the identity that it is given.
class BuiltInStatus : public XcvrStatus {
 public:
  // Answers from the local identity even when called through an XcvrStatus, so the vendor
  // information in a module stored with moduleIs is not seen here. The other module values still
  // come from the stored module.
  VendorInfo vendorInfo() const override { return localVendorInfo_; }
  void localVendorInfoIs(VendorInfo const& info) { localVendorInfo_ = info; }

 protected:
  using XcvrStatus::XcvrStatus;

 private:
  // Starts with the vendor information of a default module, so until an identity is given the
  // answer equals that of a pluggable slot with no module stored.
  VendorInfo localVendorInfo_ = Module().vendorInfo;
};

// Has no Xgc and no slot directory value, which are found only in pluggable kinds, and adds no
// attributes to those of BuiltInStatus.
class Rj45Status final : public Kiv::Typed<Rj45Status, BuiltInStatus> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::Rj45Status";

  Rj45Status(Kiv::Name const& name, Kiv::Ptr<Rj45Config> const& config,
             Kiv::Ptr<ModelToAttenuation> const& attnTable, XcvrSwappability swappability)
      : Typed(name, XcvrType::rj45, config, attnTable, swappability) {}
};

// The lane count set at construction lives in the stored module, so a later moduleIs must carry
// its own count, and moduleDel drops it.
class MboStatus final : public Kiv::Typed<MboStatus, BuiltInStatus> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::MboStatus";

  using NotifieeConst = Kiv::NotifieeOf<MboStatus, XcvrStatus::NotifieeConst>;
  using Notifiee = NotifieeConst;

  // Starts with as many lanes as the configuration has channel mappings.
  MboStatus(Kiv::Name const& name, Kiv::Ptr<MboConfig> const& config,
            Kiv::Ptr<ModelToAttenuation> const& attnTable, XcvrSwappability swappability);
};

}  // namespace Xcvr
