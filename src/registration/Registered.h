// What makes a class one of the library's registered types. Anyone may include this.
//
// The class names itself in `kTypeName`, and must be in the list in LibraryTypes.cpp.
#pragma once

#include <string_view>

#include "kiv/Notifiee.h"

namespace Xcvr {

template <class T>
class Descriptor;
template <class T>
class Adapter;

// Attempts the schema registration, and then creates the descriptor if the slot is still empty.
Kiv::KivType* requestDescriptor(std::string_view fullName, Kiv::KivType*& slot);

// The name of one of the type's own attributes; empty when it has none with that identifier.
std::string_view attributeName(std::string_view fullName, Kiv::AttributeId id);

template <class Self, class Base>
class Registered : public Base {
 public:
  using _Type = Descriptor<Self>;
  using GenericIf_ = Adapter<Self>;

  // Never null, and the same for the life of the process. Needs no lock: every slot is filled
  // while the library loads.
  static Kiv::KivType* _fwkType() {
    return descriptorSlot_ ? descriptorSlot_ : requestDescriptor(Self::kTypeName, descriptorSlot_);
  }
  Kiv::KivType* fwkType() const override { return _fwkType(); }

 protected:
  using Base::Base;

 private:
  static constinit inline Kiv::KivType* descriptorSlot_ = nullptr;
};

}  // namespace Xcvr
