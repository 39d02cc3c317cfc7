// The utilities with which a plug-in finds its card and the card's own directories.
#pragma once

#include <string_view>
#include <utility>

#include "kiv/Dir.h"
#include "kiv/Typed.h"

namespace Fru {

// The root of one card's inventory.
class FruBase final : public Kiv::Dir {
 public:
  FruBase(Kiv::Name name, Kiv::String8 sliceId)
      : Dir(std::move(name)), sliceId_(std::move(sliceId)) {}

  // Empty on a fixed system.
  Kiv::String8 const& sliceId() const { return sliceId_; }

 private:
  Kiv::String8 sliceId_;
};

class FruUtil : public Kiv::Typed<FruUtil, Kiv::Entity> {
 public:
  static constexpr std::string_view kTypeName = "Fru::FruUtil";

  using Typed::Typed;

  // The nearest FruBase above an inventory entity, or nothing.
  virtual Kiv::Ptr<FruBase> fruBase(Kiv::Ptr<Kiv::Entity> const& inventory) const;

  // The card's own child of `parent`: "fixed-system", or "slice-" and its slice identifier. A
  // missing one is made, of the named type. Nothing for an unknown type, or without a FruBase.
  virtual Kiv::Ptr<Kiv::Entity> newStyleHardwareDir(Kiv::Ptr<Kiv::Dir> const& parent,
                                                    Kiv::String8 const& typeName,
                                                    Kiv::Ptr<Kiv::Entity> const& inventory);

  // Would tie a registration to the life of an inventory entity. Here no card is ever pulled.
  virtual void doDepSetCollectionAutoRepr(Kiv::Ptr<Kiv::Entity> const& /*dir*/,
                                          Kiv::Ptr<Kiv::Entity> const& /*inventory*/,
                                          Kiv::String8 const& /*collection*/,
                                          Kiv::String8 const& /*key*/) {}
};

}  // namespace Fru
