// The configuration of a transceiver slot, for each kind, and the diagnostics configuration that
// it may name. The card's cell directory (XcvrDirs.h) owns a slot's configuration.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>

#include "kiv/Entity.h"
#include "kiv/Typed.h"
#include "models/XcvrTypes.h"

namespace Xcvr {

// An entity that the library creates and never fills in, so here it has only a name.
Kiv::Ptr<Kiv::Entity> const& findOrMakeBlank(Kiv::Ptr<Kiv::Entity>& attribute,
                                             Kiv::Name const& name);
using BlankLanes = std::map<LaneId, Kiv::Ptr<Kiv::Entity>>;

// Self is the concrete kind, so each kind gets a notifiee type of its own. The values are stored
// through attributeIs, which is given the member, the new value, the attribute's id and the
// callback that belongs to it.
template <class Self>
class KindDiagConfig : public Kiv::Typed<Self, Kiv::Entity> {
 public:
  // The second id follows as 0x103. KindConfig and XcvrStatus also start at 0x102, so an id
  // identifies an attribute only together with the class that it belongs to.
  enum : Kiv::AttributeId { kOverrideContentsId = 0x102, kActivationKeyId };

  // The callbacks have empty bodies, so a notifiee overrides just those that it needs.
  class NotifieeConst : public Kiv::NotifieeOf<Self, Kiv::Entity::NotifieeConst> {
   public:
    virtual void onOverrideIdEepromContentsActivationKey() {}
    virtual void onOverrideIdEepromContents() {}
  };
  using Notifiee = NotifieeConst;

  using KindDiagConfig::Typed::Typed;

  void overrideIdEepromContentsIs(Kiv::String8 const& contents) {
    // The base class depends on Self, so without "this->" the compiler would not look for
    // attributeIs there.
    this->attributeIs(contents_, contents, kOverrideContentsId,
                      &NotifieeConst::onOverrideIdEepromContents);
  }
  // The key and the contents are separate attributes with separate callbacks. A notifiee that
  // needs both has to allow for one having changed before the other.
  void overrideIdEepromContentsActivationKeyIs(std::uint32_t key) {
    this->attributeIs(activationKey_, key, kActivationKeyId,
                      &NotifieeConst::onOverrideIdEepromContentsActivationKey);
  }

 private:
  Kiv::String8 contents_;
  std::uint32_t activationKey_ = 0;
};

struct SfpDiagConfig final : KindDiagConfig<SfpDiagConfig> {
  static constexpr std::string_view kTypeName = "Xcvr::SfpDiagConfig";
  using KindDiagConfig::KindDiagConfig;
};

struct QsfpDiagConfig final : KindDiagConfig<QsfpDiagConfig> {
  static constexpr std::string_view kTypeName = "Xcvr::QsfpDiagConfig";
  using KindDiagConfig::KindDiagConfig;
};

struct MboDiagConfig final : KindDiagConfig<MboDiagConfig> {
  static constexpr std::string_view kTypeName = "Xcvr::MboDiagConfig";
  using KindDiagConfig::KindDiagConfig;
};

struct Cfp2DiagConfig final : KindDiagConfig<Cfp2DiagConfig> {
  static constexpr std::string_view kTypeName = "Xcvr::Cfp2DiagConfig";
  using KindDiagConfig::KindDiagConfig;
};

// The part that is common to all kinds: interface names and blank entities, each by lane. Code
// that handles any kind of slot, such as AllConfigDir, works with this type.
class XcvrConfig : public Kiv::Typed<XcvrConfig, Kiv::Entity> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::XcvrConfig";

  using NotifieeConst = Kiv::NotifieeOf<XcvrConfig, Kiv::Entity::NotifieeConst>;
  using Notifiee = NotifieeConst;

  using Typed::Typed;

  // Empty for a lane without a name.
  Kiv::String8 intfName(LaneId lane) const;
  // Counts the lanes that were given an entry, including an empty name, and not the highest lane.
  // With names for lanes 0 and 2 it returns 2, and intfName(1) is empty.
  std::size_t intfNames() const { return intfNames_.size(); }
  // Replaces an earlier name of the lane. This is a plain store and calls no notifiee.
  void intfNameIs(LaneId lane, Kiv::String8 const& name) { intfNames_[lane] = name; }

  BlankLanes const& laneConfig() const { return laneConfig_; }
  Kiv::Ptr<Kiv::Entity> laneConfigIs(LaneId lane);

 private:
  std::map<LaneId, Kiv::String8> intfNames_;
  BlankLanes laneConfig_;
};

// The configuration of a kind that has a diagnostics configuration.
template <class Self, class Diag>
class KindConfig : public Kiv::Typed<Self, XcvrConfig> {
 public:
  using DiagConfig = Diag;
  static constexpr Kiv::AttributeId kDiagConfigId = 0x102;

  // Builds on XcvrConfig's notifiee, so one object can follow the common attributes as well as the
  // diagnostics configuration.
  class NotifieeConst : public Kiv::NotifieeOf<Self, XcvrConfig::NotifieeConst> {
   public:
    virtual void onDiagConfig() {}
  };
  using Notifiee = NotifieeConst;

  using KindConfig::Typed::Typed;

  Kiv::Ptr<Diag> diagConfig() const { return diagConfig_; }
  void diagConfigIs(Kiv::Ptr<Diag> const& diagConfig) {
    this->attributeIs(diagConfig_, diagConfig, kDiagConfigId, &NotifieeConst::onDiagConfig);
  }

 private:
  // Null until one is set, so a reader of diagConfig must be ready for a slot without any.
  Kiv::Ptr<Diag> diagConfig_;
};

struct SfpConfig final : KindConfig<SfpConfig, SfpDiagConfig> {
  static constexpr std::string_view kTypeName = "Xcvr::SfpConfig";
  using KindConfig::KindConfig;
};

struct QsfpConfig final : KindConfig<QsfpConfig, QsfpDiagConfig> {
  static constexpr std::string_view kTypeName = "Xcvr::QsfpConfig";
  using KindConfig::KindConfig;
};

// Derives straight from XcvrConfig and not from KindConfig, so this kind has no diagnostics
// configuration and no onDiagConfig.
struct Rj45Config final : Kiv::Typed<Rj45Config, XcvrConfig> {
  static constexpr std::string_view kTypeName = "Xcvr::Rj45Config";
  using Typed::Typed;
};

// Adds the wiring of the device to the common configuration. These setters store without
// notifying, so whatever reads the values must run after they have been set.
class MboConfig final : public KindConfig<MboConfig, MboDiagConfig> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::MboConfig";

  using KindConfig::KindConfig;

  MboDevice mboDevice() const { return mboDevice_; }
  void mboDeviceIs(MboDevice device) { mboDevice_ = device; }

  auto const& smbusDeviceId() const { return smbusDeviceId_; }
  void smbusDeviceIdIs(unsigned char key, Hardware::SmbusDeviceId id) { smbusDeviceId_[key] = id; }

  auto const& laneToChannelMapping() const { return channels_; }
  // MboStatus takes its lane count from the size of this map when it is constructed. The mappings
  // must therefore be in place first: one added later does not change the count. Setting a lane
  // again replaces its channels and leaves the size as it was.
  void laneToChannelMappingIs(LaneId lane, ChannelDesc channels) { channels_[lane] = channels; }

 private:
  MboDevice mboDevice_{};
  std::map<unsigned char, Hardware::SmbusDeviceId> smbusDeviceId_;
  std::map<LaneId, ChannelDesc> channels_;
};

class Cfp2Config final : public KindConfig<Cfp2Config, Cfp2DiagConfig> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::Cfp2Config";

  using KindConfig::KindConfig;

  Kiv::Ptr<Kiv::Entity> cfpxTuneConfig() const { return tuneConfig_; }
  // The name counts on the first call alone. A later call with another name returns the entity
  // already there, under its first name.
  Kiv::Ptr<Kiv::Entity> cfpxTuneConfigIs(Kiv::Name const& name) {
    return findOrMakeBlank(tuneConfig_, name);
  }

 private:
  Kiv::Ptr<Kiv::Entity> tuneConfig_;
};

}  // namespace Xcvr
