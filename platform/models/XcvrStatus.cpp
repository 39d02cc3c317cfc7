/*
 * Constructs the statuses and carries out the setters that have to notify. Such a setter passes
 * its member, the new value, the attribute's id and the matching callback to attributeIs, so the
 * four must belong together. Lane entities and the SFP status inside a QSFP slot are made on first
 * request and kept. An MBO status also prepares its module in the constructor, so its lane count
 * is there before a driver reports anything.
 */
#include "models/XcvrStatus.h"

#include <algorithm>
#include <limits>

namespace Xcvr {

// The configuration may be null: sfpStatusIs and MboStatus's constructor both allow for that.
XcvrStatus::XcvrStatus(Kiv::Name name, XcvrType type, Kiv::Ptr<XcvrConfig> config,
                       Kiv::Ptr<ModelToAttenuation> attnTable, XcvrSwappability swappability)
    : Typed(std::move(name)),
      type_(type),
      config_(std::move(config)),
      attnTable_(std::move(attnTable)),
      swappability_(swappability) {}

void XcvrStatus::presenceIs(XcvrPresence presence) {
  attributeIs(presence_, presence, kPresenceId, &NotifieeConst::onPresence);
}

void XcvrStatus::idEepromValidIs(bool valid) {
  attributeIs(idEepromValid_, valid, kIdEepromValidId, &NotifieeConst::onIdEepromValid);
}

void XcvrStatus::enhancedDomValuesAvailableIs(bool available) {
  attributeIs(enhancedDomValuesAvailable_, available, kEnhancedDomValuesAvailableId,
              &NotifieeConst::onEnhancedDomValuesAvailable);
}

Kiv::Ptr<Kiv::Entity> XcvrStatus::laneStatusIs(LaneId lane) {
  return findOrMakeBlank(laneStatus_[lane], Kiv::valueToStrep(lane));
}

PluggableStatus::PluggableStatus(Kiv::Name name, XcvrType type, Kiv::Ptr<XcvrConfig> config,
                                 Kiv::Ptr<ModelToAttenuation> attnTable,
                                 XcvrSwappability swappability, Kiv::Ptr<Xgc const> xgc,
                                 std::uint32_t slotDirValue)
    : XcvrStatus(std::move(name), type, std::move(config), std::move(attnTable), swappability),
      xgc_(std::move(xgc)),
      slotDirValue_(slotDirValue) {}

void PluggableStatus::actualIdEepromContentsIs(std::uint32_t contents) {
  attributeIs(eepromContents_, contents, kActualIdEepromContentsId,
              &NotifieeConst::onActualIdEepromContents);
}

void QsfpStatus::sfpSwizzledIs(bool swizzled) {
  attributeIs(sfpSwizzled_, swizzled, kSfpSwizzledId, &NotifieeConst::onSfpSwizzled);
}

Kiv::Ptr<SfpStatus> QsfpStatus::sfpStatusIs() {
  if (!sfpStatus_) {
    auto const config = Kiv::make<SfpConfig>(name());
    // Copies lane 0's name as it is now. If the QSFP's configuration renames lane 0 later, this
    // SFP configuration keeps the old name until sfpStatusDel is called and the status is made
    // again.
    config->intfNameIs(0, xcvrConfig() ? xcvrConfig()->intfName(0) : Kiv::String8());
    // The configuration must be complete first, as the status takes it at construction. The other
    // arguments are the QSFP's own, so both describe the same slot.
    sfpStatus_ =
        Kiv::make<SfpStatus>(name(), config, attnTable(), swappability(), xgc(), slotDirValue());
  }
  return sfpStatus_;
}

MboStatus::MboStatus(Kiv::Name const& name, Kiv::Ptr<MboConfig> const& config,
                     Kiv::Ptr<ModelToAttenuation> const& attnTable, XcvrSwappability swappability)
    : Typed(name, XcvrType::mbo, config, attnTable, swappability) {
  constexpr std::size_t kMaxLanes = std::numeric_limits<std::uint8_t>::max();
  // Without a configuration there is nothing to count, and the status starts with no lanes.
  std::size_t const mappings = config ? config->laneToChannelMapping().size() : 0;
  Module module;
  // The limit is applied before the narrowing cast, which would otherwise wrap: 300 mappings give
  // 255 and not 44, while 12 give 12.
  module.laneInfo.laneCount = static_cast<std::uint8_t>(std::min(mappings, kMaxLanes));
  moduleIs(module);
}

}  // namespace Xcvr
