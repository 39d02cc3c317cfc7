// A value in a JSON file that knows its place in it. Every accessor throws BadInput, naming that
// place, when the value is not what it asks for. The document must outlive its values.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kiv/String.h"

namespace Host {

nlohmann::json readJsonFile(std::string const& path);

class JsonInput {
 public:
  JsonInput(nlohmann::json const& document, std::string file)
      : value_(&document), file_(std::move(file)) {}

  // False for a member that was left out, which reads as empty.
  bool present() const { return value_ != nullptr; }
  JsonInput const& required() const;

  void allowOnly(std::initializer_list<std::string_view> keys) const;
  JsonInput operator[](std::string const& key) const;
  // By key, as a byte string.
  std::vector<std::pair<Kiv::String8, JsonInput>> members() const;
  std::vector<JsonInput> elements() const;

  Kiv::String8 text() const;

  // Must be present.
  template <class Unsigned>
  Unsigned number() const {
    return static_cast<Unsigned>(numberUpTo(std::numeric_limits<Unsigned>::max()));
  }

  [[noreturn]] void reject(std::string_view problem) const;

 private:
  JsonInput child(nlohmann::json const* value, std::string const& step) const;
  nlohmann::json const& ofType(nlohmann::json const& empty, std::string_view expected) const;
  Kiv::String8 bytesOf(std::string const& utf8) const;
  std::uint64_t numberUpTo(std::uint64_t max) const;

  nlohmann::json const* value_;
  std::string file_;
  std::string path_;
};

}  // namespace Host
