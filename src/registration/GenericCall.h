// Calling a C++ function with arguments that came through the generic interface.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "kiv/GenericIf.h"
#include "kiv/Value.h"

namespace Xcvr {

struct GenericCall {
  Kiv::PtrInterface* object;  // Of the function's class; null for a constructor.
  Kiv::GenericIf::Arguments arguments;
  std::string_view callee;  // For errors.
};

using GenericFunction = Kiv::Value (*)(GenericCall const& call);

void checkArgumentCount(GenericCall const& call, std::size_t expected);
Kiv::String8 describeArgument(GenericCall const& call, std::size_t index);

// Class is void for a function that needs no object.
template <class ClassType, class ResultType, class... Params>
struct Signature {
  using Result = std::remove_cvref_t<ResultType>;

  static constexpr std::array<std::string_view, sizeof...(Params)> kParameterTypes{
      Kiv::typeNameOf<std::remove_cvref_t<Params>>()...};

  // Converts every argument before it calls, so a call that is refused changes nothing.
  template <auto Function>
  static Kiv::Value call(GenericCall const& request) {
    checkArgumentCount(request, sizeof...(Params));
    auto const callWith = [&]<std::size_t... Index>(std::index_sequence<Index...>) {
      [[maybe_unused]] std::tuple<std::remove_cvref_t<Params>...> const arguments{
          request.arguments[Index].template as<std::remove_cvref_t<Params>>(
              describeArgument(request, Index))...};
      if constexpr (std::is_void_v<ClassType>) {
        return Function(std::get<Index>(arguments)...);
      } else {
        return std::invoke(Function, static_cast<ClassType*>(request.object),
                           std::get<Index>(arguments)...);
      }
    };
    if constexpr (std::is_void_v<Result>) {
      callWith(std::index_sequence_for<Params...>());
      return {};
    } else {
      return callWith(std::index_sequence_for<Params...>());
    }
  }
};

template <class Result, class... Params>
Signature<void, Result, Params...> signatureOf(Result (*)(Params...));
template <class Class, class Result, class... Params>
Signature<Class, Result, Params...> signatureOf(Result (Class::*)(Params...));
template <class Class, class Result, class... Params>
Signature<Class, Result, Params...> signatureOf(Result (Class::*)(Params...) const);

template <auto Function>
using SignatureOf = decltype(signatureOf(Function));

template <auto Function>
inline constexpr GenericFunction kGeneric = &SignatureOf<Function>::template call<Function>;

}  // namespace Xcvr
