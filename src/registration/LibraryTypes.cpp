/*
 * Builds a compile-time table with one entry per registered type, and answers lookups in it by
 * full name. A descriptor request first attempts the whole registration, which may fill the
 * caller's slot, and creates a descriptor itself only if the slot is still empty. The same table
 * yields the block of type names that is placed in a section of the binary.
 */
#include "registration/LibraryTypes.h"

#include <algorithm>
#include <array>
#include <concepts>

#include "kiv/Errors.h"
#include "registration/Descriptor.h"
#include "registration/Registered.h"
#include "registration/SchemaRegistration.h"
#include "registration/Schemas.h"

namespace Xcvr {
namespace {

// Shape gives the parameter names and Factory their types, matched by position. A different number
// of names does not compile, since parametersOf takes an array of exactly the factory's parameter
// count.
template <class Shape, auto Factory>
constexpr LibraryType libraryType() {
  using T = typename Shape::Type;
  static_assert(std::same_as<Schema::ResultOf<Factory>, Kiv::Ptr<T>>);
  return {.fullName = T::kTypeName,
          .size = sizeof(T),
          .isEntity = std::derived_from<T, Kiv::Entity>,
          .constructorParameters = Schema::parametersOf<Factory>(Shape::kParameterNames),
          .genericIfListConstructor = kGeneric<Factory>,
          .rows = Shape::kRows,
          .descriptor = &T::_fwkType,
          .newDescriptor = &T::_Type::create,
          .forcePointerAccess = &forcePointerAccess<T>};
}

// SfpDiagConfigReactor stands before SfpConfigReactor, which has it as a child. Slot follows all
// its children, and Plugin follows both members of its collections.
constexpr std::array kLibraryTypes{
    libraryType<Schema::Status<SfpStatusReactor>, sfpStatusReactorFactory>(),
    libraryType<Schema::Swizzler, swizzlerStatusReactorFactory>(),
    libraryType<Schema::Status<QsfpStatusReactor>, qsfpStatusReactorFactory>(),
    libraryType<Schema::Status<MboStatusReactor>, mboStatusReactorFactory>(),
    libraryType<Schema::Status<Cfp2StatusReactor>, cfp2StatusReactorFactory>(),
    libraryType<Schema::DiagConfig<SfpDiagConfigReactor>, sfpDiagConfigReactorFactory>(),
    libraryType<Schema::Config<SfpConfigReactor>, sfpConfigReactorFactory>(),
    libraryType<Schema::DiagConfig<QsfpDiagConfigReactor>, qsfpDiagConfigReactorFactory>(),
    libraryType<Schema::Config<QsfpConfigReactor>, qsfpConfigReactorFactory>(),
    libraryType<Schema::DiagConfig<MboDiagConfigReactor>, mboDiagConfigReactorFactory>(),
    libraryType<Schema::Config<MboConfigReactor>, mboConfigReactorFactory>(),
    libraryType<Schema::DiagConfig<Cfp2DiagConfigReactor>, cfp2DiagConfigReactorFactory>(),
    libraryType<Schema::Config<Cfp2ConfigReactor>, cfp2ConfigReactorFactory>(),
    libraryType<Schema::Slot, xcvrStatusReactorFactory>(),
    libraryType<Schema::Plugin, fruPluginHelperFactory>(),
};

// The full names, last type first, each ended by a NUL.
constexpr auto typeNameSection() {
  // An array bound must be a constant, so the total is worked out first: names of 3 and 5
  // characters need 4 + 6 = 10 bytes.
  constexpr std::size_t size = [] {
    std::size_t bytes = 0;
    for (LibraryType const& type : kLibraryTypes) {
      bytes += type.fullName.size() + 1;
    }
    return bytes;
  }();
  std::array<char, size> section{};
  auto next = section.begin();
  for (auto type = kLibraryTypes.rbegin(); type != kLibraryTypes.rend(); ++type) {
    // The byte skipped is already zero from the array's initialisation, and so ends the name.
    next = std::ranges::copy(type->fullName, next).out + 1;
  }
  return section;
}

// For tools that read the library's file. Nothing here refers to it, so it has to be retained by
// hand; it is not const because the section is a writable one.
[[gnu::section(".kiv.type"), gnu::aligned(1), gnu::used, gnu::retain]] constinit auto typeNames =
    typeNameSection();

LibraryType const& typeNamed(std::string_view fullName) {
  auto const* const type = std::ranges::find(kLibraryTypes, fullName, &LibraryType::fullName);
  Kiv::check(type != kLibraryTypes.end(), "the type is in kLibraryTypes");
  return *type;
}

}  // namespace

std::span<LibraryType const> libraryTypes() { return kLibraryTypes; }

Kiv::KivType* requestDescriptor(std::string_view fullName, Kiv::KivType*& slot) {
  // The registration requests every descriptor itself, and so may fill this very slot.
  kivInitXcvrFruPluginHelper();
  // On the first request with a ready registry, the nested request for this type has already
  // filled the slot, so a second descriptor must not replace it.
  if (!slot) {
    LibraryType const& type = typeNamed(fullName);
    Kiv::Ptr<Kiv::KivType> const descriptor = type.newDescriptor(type);
    slot = descriptor.ptr();
    descriptor->referencesLeak();
    descriptor->baseType()->derivedTypeQEnq(descriptor);
  }
  return slot;
}

std::string_view attributeName(std::string_view fullName, Kiv::AttributeId id) {
  std::span const rows = typeNamed(fullName).rows;
  // The first match wins, and unregistered rows count too: for a reactor, 0x107 gives "notifier".
  auto const row = std::ranges::find(rows, id, &Schema::Row::id);
  return row == rows.end() ? std::string_view() : row->name;
}

}  // namespace Xcvr
