// Descriptors for the platform's own types. Here they stand for a name and nothing more.
#pragma once

#include <string_view>

namespace Kiv {

class KivType;
class String8;

// The descriptor of that full name, created and entered in the type tree at the first request.
KivType* declareType(std::string_view fullName);

// Gives a counted class Self its descriptor, named by Self::kTypeName.
template <class Self, class Base>
class Typed : public Base {
 public:
  using Base::Base;

  static KivType* _fwkType() { return declareType(Self::kTypeName); }
  KivType* fwkType() const override { return _fwkType(); }
};

// Stands in for a plain value type, which cannot carry a descriptor itself. kValueName is the
// type's name in a list of parameters.
template <class T>
struct Builtin;

template <>
struct Builtin<void*> {
  static KivType* _fwkType() { return declareType("Kiv::Builtin<void*>"); }
};

template <>
struct Builtin<bool> {
  static constexpr std::string_view kValueName = "bool";
  static KivType* _fwkType() { return declareType("Kiv::Builtin<bool>"); }
};

template <>
struct Builtin<int> {
  static constexpr std::string_view kValueName = "int";
};

template <>
struct Builtin<unsigned int> {
  static constexpr std::string_view kValueName = "unsigned int";
  static KivType* _fwkType() { return declareType("Kiv::Builtin<unsigned int>"); }
};

template <>
struct Builtin<String8> {
  static constexpr std::string_view kValueName = "Kiv::String";
  static KivType* _fwkType() { return declareType("Kiv::Builtin<Kiv::String8>"); }
};

// "Xcvr::SfpStatus" gives "SfpStatus".
constexpr std::string_view shortTypeName(std::string_view fullName) {
  std::size_t const colon = fullName.substr(0, fullName.find('<')).rfind(':');
  return colon == std::string_view::npos ? fullName : fullName.substr(colon + 1);
}

}  // namespace Kiv
