// The ENTITY-MIB: a tree in which each entry owns its children.
//
//   Card > XcvrSlot > Xcvr > Lane > Sensor
//        > Port            > Sensor
//
// A creator returns the existing child when there is one; a deleter without one does nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kiv/Entity.h"
#include "kiv/Typed.h"
#include "models/EntityMibIndex.h"

namespace EntityMib {

// The physical indexes given out within one tree of entries, by the place that each is for.
// A parent is known by its own index, which outlasts the entry itself.
struct IndexTable final : Kiv::PtrInterface {
  struct Place {
    std::uint32_t parent;
    std::uint32_t relativeIndex;
    Kiv::String8 kind;
    bool operator==(Place const&) const = default;
  };
  struct PlaceHash {
    std::size_t operator()(Place const& place) const noexcept;
  };

  std::unordered_map<Place, PhysicalIndex, PlaceHash> indexes;
};

class PhysicalEntity : public Kiv::Entity {
 public:
  PhysicalEntity(PhysicalIndex physicalIndex, ParentIndex relativeIndex, Kiv::String8 name)
      : Entity(std::move(name)), physicalIndex_(physicalIndex), relativeIndex_(relativeIndex) {}

  PhysicalIndex physicalIndex() const { return physicalIndex_; }
  ParentIndex relativeIndex() const { return relativeIndex_; }

  Kiv::String8 const& description() const { return description_; }
  void descriptionIs(Kiv::String8 description) { description_ = std::move(description); }

  Kiv::String8 const& label() const { return label_; }
  void labelIs(Kiv::String8 label) { label_ = std::move(label); }

  // Nonzero once whoever fills the entry has finished with it.
  std::uint32_t finalValue() const { return finalValue_; }
  void finalValueIs(std::uint32_t value) { finalValue_ = value; }

  // Shared by the whole tree, and gone with it.
  IndexTable& indexTable() const;
  // Makes a new entry part of this one's tree.
  void adopt(PhysicalEntity& child);

 private:
  mutable Kiv::Ptr<IndexTable> indexTable_;
  PhysicalIndex physicalIndex_;
  ParentIndex relativeIndex_;
  std::uint32_t finalValue_ = 0;
  Kiv::String8 description_;
  Kiv::String8 label_;
};

// An entry's children of one kind, in order of relative index.
template <class T>
class Children {
 public:
  auto begin() const { return members_.begin(); }
  auto end() const { return members_.end(); }
  std::size_t size() const { return members_.size(); }

  Kiv::Ptr<T> operator[](ParentIndex index) const {
    auto const place = placeOf(index);
    return holds(place, index) ? *place : nullptr;
  }

  Kiv::Ptr<T> findOrMake(PhysicalEntity& parent, PhysicalIndex physicalIndex, ParentIndex index,
                         Kiv::String8 const& name) {
    members_.reserve(kUsualSize);
    auto place = placeOf(index);
    if (!holds(place, index)) {
      place = members_.insert(place, Kiv::make<T>(physicalIndex, index, name));
      parent.adopt(**place);
    }
    return *place;
  }

  Kiv::Ptr<T> remove(ParentIndex index) {
    auto const place = placeOf(index);
    if (!holds(place, index)) {
      return nullptr;
    }
    Kiv::Ptr<T> removed = *place;
    members_.erase(place);
    return removed;
  }

 private:
  using Place = typename std::vector<Kiv::Ptr<T>>::const_iterator;

  static constexpr std::size_t kUsualSize = 4;

  Place placeOf(ParentIndex index) const {
    // Entries are made in ascending order, so this is the usual case.
    if (members_.empty() || members_.back()->relativeIndex() < index) {
      return end();
    }
    return std::ranges::partition_point(
        members_, [index](Kiv::Ptr<T> const& member) { return member->relativeIndex() < index; });
  }
  bool holds(Place place, ParentIndex index) const {
    return place != end() && (*place)->relativeIndex() == index;
  }

  std::vector<Kiv::Ptr<T>> members_;
};

struct Port final : PhysicalEntity {
  using PhysicalEntity::PhysicalEntity;
};

struct Sensor final : PhysicalEntity {
  using PhysicalEntity::PhysicalEntity;
};

// An entry that has sensors.
class SensorParent : public PhysicalEntity {
 public:
  using PhysicalEntity::PhysicalEntity;

  Children<Sensor> const& sensor() const { return sensors_; }
  Kiv::Ptr<Sensor> sensor(ParentIndex index) const { return sensors_[index]; }
  Kiv::Ptr<Sensor> sensorIs(PhysicalIndex physical, ParentIndex index, Kiv::String8 const& name) {
    return sensors_.findOrMake(*this, physical, index, name);
  }
  Kiv::Ptr<Sensor> sensorDel(ParentIndex index) { return sensors_.remove(index); }

 private:
  Children<Sensor> sensors_;
};

struct Lane final : SensorParent {
  using SensorParent::SensorParent;
};

// Adds to an entry the texts that identify a product.
template <class Entry>
class Identified : public Entry {
 public:
  using Entry::Entry;

  Kiv::String8 const& manufacturer() const { return manufacturer_; }
  Kiv::String8 const& model() const { return model_; }
  Kiv::String8 const& partNumber() const { return partNumber_; }
  Kiv::String8 const& revision() const { return revision_; }
  Kiv::String8 const& serialNumber() const { return serialNumber_; }

  void manufacturerIs(Kiv::String8 text) { manufacturer_ = std::move(text); }
  void modelIs(Kiv::String8 text) { model_ = std::move(text); }
  void partNumberIs(Kiv::String8 text) { partNumber_ = std::move(text); }
  void revisionIs(Kiv::String8 text) { revision_ = std::move(text); }
  void serialNumberIs(Kiv::String8 text) { serialNumber_ = std::move(text); }

 private:
  Kiv::String8 manufacturer_;
  Kiv::String8 model_;
  Kiv::String8 partNumber_;
  Kiv::String8 revision_;
  Kiv::String8 serialNumber_;
};

class Xcvr final : public Kiv::Typed<Xcvr, Identified<SensorParent>> {
 public:
  static constexpr std::string_view kTypeName = "EntityMib::Xcvr";

  using Typed::Typed;

  bool hotSwappable() const { return hotSwappable_; }
  void hotSwappableIs(bool hotSwappable) { hotSwappable_ = hotSwappable; }

  Kiv::String8 const& entryName() const { return entryName_; }
  void entryNameIs(Kiv::String8 name) { entryName_ = std::move(name); }

  // Nonzero: the model is the module's part number. Zero: it is the card's model.
  std::uint32_t modelSource() const { return hotSwappable_ ? 1 : 0; }

  Children<Lane> const& lane() const { return lanes_; }
  Kiv::Ptr<Lane> lane(ParentIndex index) const { return lanes_[index]; }
  std::size_t lanes() const { return lanes_.size(); }
  Kiv::Ptr<Lane> laneIs(PhysicalIndex physical, ParentIndex index, Kiv::String8 const& name) {
    return lanes_.findOrMake(*this, physical, index, name);
  }
  Kiv::Ptr<Lane> laneDel(ParentIndex index) { return lanes_.remove(index); }

 private:
  bool hotSwappable_ = false;
  Kiv::String8 entryName_;
  Children<Lane> lanes_;
};

// Its label is its relative index, in decimal.
class XcvrSlot final : public Kiv::Typed<XcvrSlot, PhysicalEntity> {
 public:
  static constexpr std::string_view kTypeName = "EntityMib::XcvrSlot";

  XcvrSlot(PhysicalIndex physicalIndex, ParentIndex relativeIndex, Kiv::String8 name);

  Kiv::Ptr<Xcvr> xcvr() const { return xcvr_; }
  Kiv::Ptr<Xcvr> xcvrIs(PhysicalIndex physical, ParentIndex index, Kiv::String8 const& name);
  Kiv::Ptr<Xcvr> xcvrDel() { return std::exchange(xcvr_, nullptr); }

  Kiv::String8 const& slotType() const { return slotType_; }
  void slotTypeIs(Kiv::String8 type) { slotType_ = std::move(type); }

  auto const& port() const { return ports_; }
  void portIs(unsigned int portId, Kiv::Ptr<Port> const& port) { ports_[portId] = port; }

  double lastChangeTime() const { return lastChangeTime_; }
  void lastChangeTimeIs(double const& seconds) { lastChangeTime_ = seconds; }

 private:
  Kiv::Ptr<Xcvr> xcvr_;
  Kiv::String8 slotType_;
  std::map<unsigned int, Kiv::Ptr<Port>> ports_;
  double lastChangeTime_ = 0;
};

class Card final : public Kiv::Typed<Card, Identified<PhysicalEntity>> {
 public:
  static constexpr std::string_view kTypeName = "EntityMib::Card";

  using Typed::Typed;

  Children<XcvrSlot> const& xcvrSlot() const { return slots_; }
  Kiv::Ptr<XcvrSlot> xcvrSlot(ParentIndex index) const { return slots_[index]; }
  Kiv::Ptr<XcvrSlot> xcvrSlotIs(PhysicalIndex physical, ParentIndex index,
                                Kiv::String8 const& name) {
    return slots_.findOrMake(*this, physical, index, name);
  }

  Kiv::Ptr<Port> port(ParentIndex index) const { return ports_[index]; }
  Kiv::Ptr<Port> portIs(PhysicalIndex physical, ParentIndex index, Kiv::String8 const& name) {
    return ports_.findOrMake(*this, physical, index, name);
  }

 private:
  Children<XcvrSlot> slots_;
  Children<Port> ports_;
};

// The allocator of physical indexes. A module that is inserted again gets all its indexes back,
// and costs no further memory.
class Helper final : public Kiv::PtrInterface {
 public:
  // The same index for the same parent, kind and relative index, and a different one otherwise.
  // A card has no parent. The last argument plays no part here.
  PhysicalIndex physicalIndex(Kiv::Ptr<PhysicalEntity const> const& parent,
                              Kiv::String8 const& kind, unsigned int relativeIndex,
                              Kiv::String8 const& text) const;

 private:
  Kiv::Ptr<IndexTable> cards_ = Kiv::make<IndexTable>();
  mutable std::uint32_t lastIndex_ = 0;
};

// The one allocator of the process.
Kiv::Ptr<Helper> helperFactory();

}  // namespace EntityMib
