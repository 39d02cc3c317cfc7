// The descriptor class, T::_Type, of each of the library's types. The process has one instance of
// each, which is never destroyed.
#pragma once

#include <concepts>

#include "kiv/Errors.h"
#include "kiv/KivType.h"
#include "registration/Adapter.h"
#include "registration/LibraryTypes.h"

namespace Xcvr {

template <class T>
class Descriptor final : public Kiv::KivType {
 public:
  static Kiv::Ptr<KivType> create(LibraryType const& type) { return Kiv::make<Descriptor>(type); }

  explicit Descriptor(LibraryType const& type)
      : KivType(Kiv::Name(Kiv::shortTypeName(type.fullName)), nullptr, type.baseDescriptor(), {}),
        type_(type) {}

  // Only types derived from Entity can be made from a name, and dir plays no part for them. The
  // others are left to the base class.
  Kiv::Ptr<Kiv::Entity> newEntity(Kiv::Name const& name, Kiv::Dir* dir) const override {
    if constexpr (std::derived_from<T, Kiv::Entity>) {
      return Kiv::make<T>(name);
    } else {
      return KivType::newEntity(name, dir);
    }
  }

  // Constructs a T from generic arguments. There is no object yet, so the call carries null, and
  // missing arguments count as an empty list.
  Kiv::Ptr<Kiv::PtrInterface> genericIf(Kiv::GenericIf const* arguments,
                                        bool /*unused*/) const override {
    GenericCall const call{nullptr, arguments ? arguments->elements() : Kiv::GenericIf::Arguments(),
                           type_.fullName};
    return type_.genericIfListConstructor(call).template as<Kiv::Ptr<T>>();
  }

  Kiv::Ptr<Kiv::GenericIf> genericIf(Kiv::String8 const& text, bool readOnly) const override {
    return genericIf_(Kiv::strepToValue(text).ptr(), readOnly);
  }

  // The cast gives null for a null object or one that is not a T. An adapter is still returned,
  // but it is over null and refuses every request.
  Kiv::Ptr<Kiv::GenericIf> genericIf_(Kiv::PtrInterface* object, bool readOnly) const override {
    return Kiv::make<typename T::GenericIf_>(type_, dynamic_cast<T*>(object), readOnly);
  }

 private:
  LibraryType const& type_;
};

}  // namespace Xcvr
