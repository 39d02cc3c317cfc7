// The inventory's description of a card's transceiver slots. The host builds and owns it; the
// library only reads it, and gives each slot its derived name.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <utility>

#include "kiv/Entity.h"
#include "kiv/Typed.h"
#include "models/XcvrTypes.h"

namespace Plexo {

// Wraps the interface name in a type of its own, and the explicit constructor keeps a bare string
// from being taken for an identifier.
class IntfId {
 public:
  explicit IntfId(Kiv::String8 name) : name_(std::move(name)) {}

  Kiv::String8 stringValue() const { return name_; }

 private:
  Kiv::String8 name_;
};

}  // namespace Plexo

namespace Inventory {

using SlotId = std::uint32_t;

class Intf final : public Kiv::PtrInterface {
 public:
  explicit Intf(Plexo::IntfId id) : id_(std::move(id)) {}

  Plexo::IntfId const& intfId() const { return id_; }

 private:
  Plexo::IntfId id_;
};

// Both values are set once, at construction. The interface pointer is stored as given, so it is
// null if the caller passes null.
class Port final : public Kiv::PtrInterface {
 public:
  Port(std::uint32_t portId, Kiv::Ptr<Intf> intf) : portId_(portId), intf_(std::move(intf)) {}

  // The relative index of the card's ENTITY-MIB port entry.
  std::uint32_t portId() const { return portId_; }
  Kiv::Ptr<Intf> const& intf() const { return intf_; }

 private:
  std::uint32_t portId_;
  Kiv::Ptr<Intf> intf_;
};

namespace Xcvr {

using ChannelPair = std::pair<std::uint8_t, std::uint8_t>;

// How a slot is built. All but the lanes apply to one kind each.
struct SlotHardware {
  // Keyed by lane number. Lanes need not be contiguous, and a lane without a port can simply have
  // no entry.
  std::map<std::uint32_t, Kiv::Ptr<Port>> lane;
  ::Xcvr::MboDevice mboDevice{};
  std::map<std::uint8_t, Hardware::SmbusDeviceId> smbusDeviceId;
  std::map<std::uint8_t, ChannelPair> laneToChannelMapping;
  ::Xcvr::SfpSlotCapabilities sfpSlotCapabilities{};
  ::Xcvr::QsfpSlotCapabilities qsfpSlotCapabilities{};
  ::Xcvr::Cfp2SlotCapabilities cfp2SlotCapabilities;
};

// Describes one slot. Apart from the derived name, everything is fixed at construction, so code
// that holds a Slot can rely on its id, type and hardware staying the same.
class Slot final : public Kiv::Typed<Slot, Kiv::Entity> {
 public:
  static constexpr std::string_view kTypeName = "Inventory::Xcvr::Slot";

  // The entity's name is made from the id, so callers give no separate name and the two cannot
  // disagree.
  Slot(SlotId id, Kiv::String8 type, SlotHardware hardware)
      : Typed(Kiv::valueToStrep(id)),
        id_(id),
        type_(std::move(type)),
        hardware_(std::move(hardware)) {}

  SlotId slotId() const { return id_; }
  Kiv::String8 const& slotType() const { return type_; }

  // The maps are returned by reference into this slot, and such a reference must not outlive it.
  // The device and the capabilities are returned as copies.
  auto const& lane() const { return hardware_.lane; }
  auto mboDevice() const { return hardware_.mboDevice; }
  auto const& smbusDeviceId() const { return hardware_.smbusDeviceId; }
  auto const& laneToChannelMapping() const { return hardware_.laneToChannelMapping; }
  auto sfpSlotCapabilities() const { return hardware_.sfpSlotCapabilities; }
  auto qsfpSlotCapabilities() const { return hardware_.qsfpSlotCapabilities; }
  auto cfp2SlotCapabilities() const { return hardware_.cfp2SlotCapabilities; }

  // Holds a default string until derivedNameIs is called. It is separate from the entity's own
  // name, which comes from the id.
  Kiv::String8 const& derivedName() const { return derivedName_; }
  void derivedNameIs(Kiv::String8 name) { derivedName_ = std::move(name); }

 private:
  SlotId id_;
  Kiv::String8 type_;
  SlotHardware hardware_;
  Kiv::String8 derivedName_;
};

class SlotDir final : public Kiv::Typed<SlotDir, Kiv::Entity> {
 public:
  static constexpr std::string_view kTypeName = "Inventory::Xcvr::SlotDir";

  SlotDir(Kiv::Name name, std::uint32_t value) : Typed(std::move(name)), value_(value) {}

  std::uint32_t slotDirValue() const { return value_; }

  std::map<SlotId, Kiv::Ptr<Slot>> const& slot() const { return slots_; }
  // The first call for an id decides the slot. A later call with the same id returns the existing
  // slot and drops the new type and hardware: after slotIs(3, "a", x), slotIs(3, "b", y) still
  // gives a slot of type "a". The argument is built before the map is searched, so a Slot is
  // constructed even when it is then discarded.
  Kiv::Ptr<Slot> slotIs(SlotId id, Kiv::String8 type, SlotHardware hardware) {
    return slots_.try_emplace(id, Kiv::make<Slot>(id, std::move(type), std::move(hardware)))
        .first->second;
  }

 private:
  std::uint32_t value_;
  // Being ordered by id, the map is walked from the lowest slot number up, whatever the order in
  // which slots were added.
  std::map<SlotId, Kiv::Ptr<Slot>> slots_;
};

}  // namespace Xcvr
}  // namespace Inventory
