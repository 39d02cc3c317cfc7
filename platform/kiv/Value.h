// The values that cross the generic interface, and the text form of a reference to an object.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "kiv/Errors.h"
#include "kiv/Ptr.h"
#include "kiv/String.h"
#include "kiv/Typed.h"

namespace Kiv {

// A class that wraps one unsigned number, and crosses the generic interface as that number.
template <class T>
concept Nominal = requires(T const& nominal) {
  T(std::uint32_t{});
  nominal.value();
};

// The class that describes T: the target of a reference, or Builtin<T> for a plain value.
template <class T>
struct Described : std::conditional<std::is_class_v<T>, T, Builtin<T>> {};
template <>
struct Described<String8> : std::type_identity<Builtin<String8>> {};
template <>
struct Described<void> : std::type_identity<Builtin<void*>> {};
template <class T>
struct Described<Ptr<T>> : std::remove_const<T> {};
template <class T>
struct Described<T*> : std::remove_const<T> {};

template <class T>
KivType* descriptorOf() {
  return Described<T>::type::_fwkType();
}

// The name of T in a list of parameters.
template <class T>
constexpr std::string_view typeNameOf() {
  using Class = typename Described<T>::type;
  if constexpr (requires { Class::kValueName; }) {
    return Class::kValueName;
  } else {
    return Class::kTypeName;
  }
}

// Nothing, a flag, a number, a text, or a counted reference (which may be null).
class Value {
 public:
  Value() = default;
  Value(std::same_as<bool> auto flag) : value_(flag) {}
  Value(int number) : value_(std::int64_t{number}) {}
  Value(unsigned int number) : value_(std::int64_t{number}) {}
  Value(Nominal auto number) : Value(number.value()) {}
  Value(char const* text) : value_(String8(text)) {}
  Value(String8 text) : value_(std::move(text)) {}
  Value(std::nullptr_t) : value_(Object()) {}
  Value(std::derived_from<PtrInterface> auto* object) : value_(Object(object)) {}
  template <class T>
  Value(Ptr<T> const& object) : Value(object.ptr()) {}

  // The value as a T; nothing when it is of another type or out of T's range.
  template <class T>
  std::optional<T> tryAs() const {
    if constexpr (std::same_as<T, bool> || std::derived_from<T, String8>) {
      auto const* const value =
          std::get_if<std::conditional_t<std::is_class_v<T>, String8, bool>>(&value_);
      return value ? std::optional<T>(*value) : std::nullopt;
    } else if constexpr (Nominal<T>) {
      std::optional const number = tryAs<std::uint32_t>();
      return number ? std::optional(T(*number)) : std::nullopt;
    } else if constexpr (std::integral<T>) {
      auto const* const number = std::get_if<std::int64_t>(&value_);
      return number && std::in_range<T>(*number) ? std::optional(static_cast<T>(*number))
                                                 : std::nullopt;
    } else {
      auto const* const object = std::get_if<Object>(&value_);
      auto* const typed =
          object ? dynamic_cast<typename Described<T>::type*>(object->ptr()) : nullptr;
      return typed || (object && !*object) ? std::optional<T>(typed) : std::nullopt;
    }
  }

  // As tryAs, but throws a TypeException that begins with `what`.
  template <class T>
  T as(std::string_view what = "value") const {
    if (std::optional<T> value = tryAs<T>()) {
      return *std::move(value);
    }
    throwMismatch(what, typeNameOf<T>());
  }

 private:
  using Object = Ptr<PtrInterface>;

  [[noreturn]] void throwMismatch(std::string_view what, std::string_view expected) const;

  std::variant<std::monostate, bool, std::int64_t, String8, Object> value_;
};

// The text form of a reference, such as "Kiv::Dir('config')#3". The number tells objects of one
// name apart, and lets strepToValue find the object for as long as it lives.
String8 valueToStrepOfRawPtr(PtrInterface* object, KivType const* type);

// The object that valueToStrepOfRawPtr gave this text; throws a NotFoundException for any other.
Ptr<PtrInterface> strepToValue(String8 const& text);

}  // namespace Kiv
