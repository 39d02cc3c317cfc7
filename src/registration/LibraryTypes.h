// The one list of the library's types, with all that loading and registration need of each.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "kiv/KivType.h"
#include "registration/SchemaRow.h"

namespace Xcvr {

struct LibraryType {
  std::string_view fullName;
  std::size_t size;
  bool isEntity;  // Otherwise it is a reactor.
  Schema::Parameters constructorParameters;
  GenericFunction genericIfListConstructor;
  std::span<Schema::Row const> rows;

  Kiv::KivType* (*descriptor)();  // The class's _fwkType.
  Kiv::Ptr<Kiv::KivType> (*newDescriptor)(LibraryType const& type);
  void (*forcePointerAccess)();

  // All reactors have one base in the type tree, whatever notifiee class they derive from.
  Kiv::KivType* baseDescriptor() const {
    return isEntity ? Kiv::Entity::_fwkType() : Kiv::Entity::NotifieeConst::_fwkType();
  }
};

// In the order of loading, in which a type comes before every type that holds it.
std::span<LibraryType const> libraryTypes();

// Hands the framework the two dereference operators of a counted pointer to T.
template <class T>
void forcePointerAccess() {
  constexpr auto dereference = &Kiv::Ptr<T>::operator*;
  constexpr auto arrow = &Kiv::Ptr<T>::operator->;
  Kiv::forcePointerAccessH(&dereference);
  Kiv::forcePointerAccessH(&arrow);
}

}  // namespace Xcvr
