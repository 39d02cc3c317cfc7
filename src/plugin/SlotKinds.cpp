/*
 * Creates the configuration and status of a slot in the way its kind needs, and lists the kinds in
 * a table. A caller finds the row with slotKindOf and works through its function pointers: the
 * directory checks first, then createEntities, then completeFixedStatus if the kind is fixed. The
 * creators cast the cell's directories without a check of their own, so they rely on that order.
 */
#include "plugin/SlotKinds.h"

#include <algorithm>

#include "kiv/Errors.h"
#include "models/XcvrDirs.h"
#include "plugin/Required.h"

namespace Xcvr {
namespace {

constexpr unsigned int kMaxChannel = 23;
constexpr std::uint32_t kFixedSlotValue = 1;

template <class Dir>
constexpr DirType kDirType{
    Dir::kTypeName,
    [](Kiv::Ptr<Kiv::Entity> const& dir, std::string_view parentPath) -> Kiv::Ptr<Kiv::Entity> {
      return requiredCardDir<Dir>(dir, parentPath);
    }};

template <class CellType>
auto createConfig(SlotRequest const& slot) {
  auto& cell = static_cast<CellType&>(*slot.cell.config);
  return required(cell.xcvrConfigIs(slot.name), "the configuration of ", slot.name);
}

template <class CellType>
auto createStatus(SlotRequest const& slot, auto const& config, auto const&... more) {
  auto& cell = static_cast<CellType&>(*slot.cell.status);
  return required(cell.xcvrStatusIs(slot.name, config, slot.attnTable, slot.swappability, more...),
                  "the status of ", slot.name);
}

template <class CellType>
auto createPluggableStatus(SlotRequest const& slot, auto const& config) {
  return createStatus<CellType>(slot, config, slot.xgc, slot.slotDirValue);
}

SlotEntities createSfp(SlotRequest const& slot) {
  auto const config = createConfig<SfpCellConfig>(slot);
  auto const status = createPluggableStatus<SfpCellStatus>(slot, config);
  status->sfpSlotCapabilitiesIs(slot.inventory.sfpSlotCapabilities());
  return {config, status};
}

SlotEntities createRj45(SlotRequest const& slot) {
  auto const config = createConfig<Rj45CellConfig>(slot);
  return {config, createStatus<Rj45CellStatus>(slot, config)};
}

SlotEntities createQsfp(SlotRequest const& slot) {
  auto const config = createConfig<QsfpCellConfig>(slot);
  auto const status = createPluggableStatus<QsfpCellStatus>(slot, config);
  status->qsfpSlotCapabilitiesIs(slot.inventory.qsfpSlotCapabilities());
  return {config, status};
}

// Packs the pair into one value, the first channel in the low byte and the second in the next: (4,
// 5) gives 4 + 5 * 256 = 1284. The check comes first, as a larger number could spill into the
// other byte.
ChannelDesc channelDescOf(Inventory::Xcvr::ChannelPair const& channels) {
  if (channels.first > kMaxChannel || channels.second > kMaxChannel) {
    Kiv::throwRangeException("ChannelId::value < 0 or > 23 not allowed");
  }
  return static_cast<ChannelDesc>(channels.first | (channels.second << 8));
}

SlotEntities createMbo(SlotRequest const& slot) {
  auto const config = createConfig<MboCellConfig>(slot);
  config->mboDeviceIs(slot.inventory.mboDevice());
  for (auto const& [key, id] : slot.inventory.smbusDeviceId()) {
    config->smbusDeviceIdIs(key, id);
  }
  for (auto const& [lane, channels] : slot.inventory.laneToChannelMapping()) {
    config->laneToChannelMappingIs(lane, channelDescOf(channels));
  }

  // By now the configuration has its device and its channel mapping. A channel above 23 has ended
  // the run before a status exists.
  auto const status = createStatus<MboCellStatus>(slot, config);
  // The status decides how many lanes there are, not the inventory's mapping: with a laneCount of
  // 4, lanes 0 to 3 get an entry on both sides.
  for (LaneId lane = 0; lane < status->laneInfo().laneCount; ++lane) {
    status->laneStatusIs(lane);
    config->laneConfigIs(lane);
  }
  return {config, status};
}

SlotEntities createCfp2(SlotRequest const& slot) {
  auto const config = createConfig<Cfp2CellConfig>(slot);
  auto const status = createPluggableStatus<Cfp2CellStatus>(slot, config);
  config->cfpxTuneConfigIs("tuneConfig"_s);
  status->cfpxTuneStatusIs("tuneStatus"_s);
  status->cfp2SlotCapabilitiesIs(slot.inventory.cfp2SlotCapabilities());
  return {config, status};
}

// Throws when the status is not of the given type. For mbo this function stands in the table
// itself; RJ45 calls it as its last step.
template <class Status>
void giveLocalVendorInfo(Kiv::Ptr<XcvrStatus> const& status, VendorInfo const& card) {
  requiredAs<Status>(status, "the status of ", status->name())->localVendorInfoIs(card);
}

// A copper port has no driver to report it present.
void completeRj45(Kiv::Ptr<XcvrStatus> const& status, VendorInfo const& card) {
  status->presenceIs(xcvrPresent);
  status->fixedSlotValueIs(kFixedSlotValue);
  giveLocalVendorInfo<Rj45Status>(status, card);
}

}  // namespace

// The address of a row identifies its kind, and population looks up a card's cells by it, so a
// copy of a row would not be found. A fixed kind needs a last entry that is not null, or
// population rejects its slots.
constinit std::array<SlotKind, 5> const kSlotKinds{{
    {"sfp", "sfp", kDirType<SfpCellConfig>, kDirType<SfpCellStatus>, XcvrStatus::hotSwappable,
     createSfp, nullptr},
    {"RJ45", "rj45", kDirType<Rj45CellConfig>, kDirType<Rj45CellStatus>, XcvrStatus::fixed,
     createRj45, completeRj45},
    {"qsfp", "qsfp", kDirType<QsfpCellConfig>, kDirType<QsfpCellStatus>, XcvrStatus::hotSwappable,
     createQsfp, nullptr},
    {"mbo", "mbo", kDirType<MboCellConfig>, kDirType<MboCellStatus>, XcvrStatus::fixed, createMbo,
     giveLocalVendorInfo<MboStatus>},
    {"cfp2", "cfp2", kDirType<Cfp2CellConfig>, kDirType<Cfp2CellStatus>, XcvrStatus::hotSwappable,
     createCfp2, nullptr},
}};

SlotKind const* slotKindOf(Inventory::Xcvr::Slot const& slot) {
  // The inventory spells RJ45 in capitals, so rj45, the directory's name, finds no row. The result
  // points into the table and stays valid for the whole program.
  auto const* const kind =
      std::ranges::find(kSlotKinds, slot.slotType().view(), &SlotKind::slotType);
  return kind == kSlotKinds.end() ? nullptr : kind;
}

}  // namespace Xcvr
