// One attribute of a registered type, and a function for each role that makes such a row.
//
// A row is made from the class's own accessors. Their signatures give the types that are
// registered, and the accessors are what the generic interface calls, so the two cannot disagree.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

#include "kiv/Entity.h"
#include "registration/GenericCall.h"

namespace Xcvr::Schema {

enum class Role {
  activity,
  notifier,
  name,
  key,
  ownerParameter,
  referenceParameter,
  valueParameter,
  state,
  input,
  handler,
  method,
  methodWithResult,
  child,
  collection,
  frameworkMethod,
  // Served by the generic interface, but never registered.
  unregistered,
};

// The attributes that every reactor has from the framework are reached by name only.
inline constexpr Kiv::AttributeId kNoId = 0;

// The parameters of a function: the names given, and the types of its signature.
struct Parameters {
  std::array<char const*, 8> names{};
  std::span<std::string_view const> types;
};

template <std::size_t N>
using Names = std::array<char const*, N>;

template <auto Function>
constexpr Parameters parametersOf(Names<SignatureOf<Function>::kParameterTypes.size()> names) {
  Parameters parameters{.types = SignatureOf<Function>::kParameterTypes};
  std::ranges::copy(names, parameters.names.begin());
  return parameters;
}

struct Row {
  Role role;
  std::string_view name;
  Kiv::AttributeId id;
  Kiv::KivType* (*type)();
  Parameters parameters = {};

  // Null where the attribute does not offer the operation.
  GenericFunction read = nullptr;
  GenericFunction write = nullptr;
  GenericFunction invoke = nullptr;
  GenericFunction instantiate = nullptr;
  GenericFunction remove = nullptr;
};

template <auto Function>
using ResultOf = typename SignatureOf<Function>::Result;

template <auto Get>
constexpr Row readOnly(Role role, std::string_view name, Kiv::AttributeId id) {
  return {role, name, id, &Kiv::descriptorOf<ResultOf<Get>>, {}, kGeneric<Get>};
}

template <auto Get, auto Set>
constexpr Row writable(Role role, std::string_view name, Kiv::AttributeId id) {
  Row row = readOnly<Get>(role, name, id);
  row.write = kGeneric<Set>;
  return row;
}

// A constructor argument that the object keeps; how it keeps it decides the role.
template <auto Get>
constexpr Row parameter(std::string_view name, Kiv::AttributeId id) {
  constexpr bool isOwner = std::is_pointer_v<ResultOf<Get>>;
  constexpr bool isReference = std::is_convertible_v<ResultOf<Get>, Kiv::Ptr<Kiv::PtrInterface>>;
  return readOnly<Get>(isOwner       ? Role::ownerParameter
                       : isReference ? Role::referenceParameter
                                     : Role::valueParameter,
                       name, id);
}

template <auto Get, auto Set>
constexpr Row state(std::string_view name, Kiv::AttributeId id) {
  return writable<Get, Set>(Role::state, name, id);
}

template <auto Get, auto Set>
constexpr Row input(std::string_view name, Kiv::AttributeId id) {
  return writable<Get, Set>(Role::input, name, id);
}

template <auto Function, std::size_t N>
constexpr Row operation(Role role, std::string_view name, Kiv::AttributeId id, Names<N> names) {
  Row row{role, name, id, &Kiv::descriptorOf<ResultOf<Function>>, parametersOf<Function>(names)};
  row.invoke = kGeneric<Function>;
  return row;
}

template <auto Function>
constexpr Row handler(std::string_view name, Kiv::AttributeId id) {
  return operation<Function>(Role::handler, name, id, Names<0>());
}

template <auto Function, class... ParameterNames>
constexpr Row method(std::string_view name, Kiv::AttributeId id, ParameterNames... names) {
  return operation<Function>(
      std::is_void_v<ResultOf<Function>> ? Role::method : Role::methodWithResult, name, id,
      std::array{names...});
}

// Type is what the attribute is registered as; the function itself takes one flag.
template <auto Function, class Type>
constexpr Row frameworkMethod(std::string_view name, char const* parameterName) {
  Row row = operation<Function>(Role::frameworkMethod, name, kNoId, std::array{parameterName});
  row.type = &Kiv::descriptorOf<Type>;
  return row;
}

// A child or a collection. The names are those of the member type's constructor parameters.
template <auto Get, auto CreateOrReuse, auto Delete, std::size_t N>
constexpr Row instantiating(Role role, std::string_view name, Kiv::AttributeId id, Names<N> names) {
  Row row = readOnly<Get>(role, name, id);
  row.parameters = parametersOf<CreateOrReuse>(names);
  row.instantiate = kGeneric<CreateOrReuse>;
  row.remove = kGeneric<Delete>;
  return row;
}

}  // namespace Xcvr::Schema
