// The two indexes of an ENTITY-MIB entry.
#pragma once

#include <compare>
#include <cstdint>
#include <string_view>

#include "kiv/String.h"
#include "kiv/Typed.h"

namespace EntityMib {

template <class Self>
class Index {
 public:
  static Kiv::KivType* _fwkType() { return Kiv::declareType(Self::kTypeName); }

  constexpr explicit Index(std::uint32_t value) : value_(value) {}

  constexpr std::uint32_t value() const { return value_; }
  auto operator<=>(Index const&) const = default;

 private:
  std::uint32_t value_;
};

// Unique on the device.
struct PhysicalIndex : Index<PhysicalIndex> {
  static constexpr std::string_view kTypeName = "EntityMib::PhysicalIndex";
  using Index::Index;
};

// An entry's relative index: its position among its parent's children of one kind.
struct ParentIndex : Index<ParentIndex> {
  static constexpr std::string_view kTypeName = "EntityMib::ParentIndex";
  using Index::Index;
};

template <class Self>
Kiv::String8 valueToStrep(Index<Self> index) {
  return Kiv::valueToStrep(index.value());
}

}  // namespace EntityMib
