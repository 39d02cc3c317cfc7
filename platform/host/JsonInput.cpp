/*
 * Reads a JSON file and walks it through values that remember their path, so that a wrong value is
 * reported by file and place. Each step down copies the parent, points the copy at the child and
 * extends its path. Types are checked when a value is used, and failures leave through reject. A
 * member left out still gets a value, with a null pointer, so that its place can be named if it
 * turns out to be needed.
 */
#include "host/JsonInput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "host/Bytes.h"
#include "host/Scenario.h"

namespace Host {
namespace {

using Json = nlohmann::json;

Json const kEmptyObject = Json::object();
Json const kEmptyArray = Json::array();
Json const kEmptyText = "";

[[noreturn]] void rejectFile(std::string const& path, std::string_view problem) {
  throw BadInput(printable(Kiv::String8::concat({path, ": ", problem})));
}

}  // namespace

Json readJsonFile(std::string const& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    rejectFile(path, std::strerror(errno));
  }
  try {
    Json document = Json::parse(file);
    // The parser takes a NUL for the end of the file.
    if (!file.eof()) {
      rejectFile(path, "not JSON: a NUL byte follows the value");
    }
    return document;
  } catch (Json::exception const& error) {
    // Cuts the bracketed prefix but keeps the space after it, which is why "not JSON:" ends
    // without one. With no bracket, npos + 1 is 0 and the whole text stays.
    std::string_view const what = error.what();  // "[json.exception.<kind>] <text>"
    rejectFile(path, Kiv::String8::concat({"not JSON:", what.substr(what.find(']') + 1)}));
  } catch (std::ios::failure const& error) {
    rejectFile(path, error.code().message());
  }
}

JsonInput const& JsonInput::required() const {
  if (!present()) {
    reject("missing");
  }
  return *this;
}

void JsonInput::allowOnly(std::initializer_list<std::string_view> keys) const {
  for (auto const& [key, value] : members()) {
    if (std::ranges::find(keys, key.view()) == keys.end()) {
      value.reject("unknown key");
    }
  }
}

JsonInput JsonInput::operator[](std::string const& key) const {
  Json const& object = ofType(kEmptyObject, "an object");
  // Key "slots", element 0 and key "id" give the path "slots[0].id"; a key at the root goes
  // without the dot. contains comes first because operator[] on a const object needs the key to
  // exist.
  return child(object.contains(key) ? &object[key] : nullptr, path_.empty() ? key : "." + key);
}

std::vector<std::pair<Kiv::String8, JsonInput>> JsonInput::members() const {
  std::vector<std::pair<Kiv::String8, JsonInput>> result;
  for (auto const& member : ofType(kEmptyObject, "an object").items()) {
    JsonInput const value = (*this)[member.key()];
    // Looked up by the raw UTF-8 key, and then used to convert it, so that a bad key is reported
    // at its own place.
    result.emplace_back(value.bytesOf(member.key()), value);
  }
  return result;
}

std::vector<JsonInput> JsonInput::elements() const {
  std::vector<JsonInput> result;
  for (Json const& element : ofType(kEmptyArray, "an array")) {
    result.push_back(child(&element, Kiv::format("[%zu]", result.size()).charPtr()));
  }
  return result;
}

Kiv::String8 JsonInput::text() const {
  return bytesOf(ofType(kEmptyText, "a text").get_ref<std::string const&>());
}

void JsonInput::reject(std::string_view problem) const {
  rejectFile(file_, Kiv::String8::concat({path_, path_.empty() ? "" : ": ", problem}));
}

JsonInput JsonInput::child(Json const* value, std::string const& step) const {
  JsonInput result = *this;
  result.value_ = value;
  result.path_ += step;
  return result;
}

Json const& JsonInput::ofType(Json const& empty, std::string_view expected) const {
  // An explicit null counts as present and has its own type, so it is rejected instead of being
  // read as left out.
  if (present() && value_->type() != empty.type()) {
    reject(Kiv::String8::concat({"expected ", expected}));
  }
  return present() ? *value_ : empty;
}

Kiv::String8 JsonInput::bytesOf(std::string const& utf8) const {
  std::optional<std::string> const bytes = bytesFromUtf8(utf8);
  if (!bytes) {
    reject("a character above U+00FF is not a byte");
  }
  return Kiv::String8(*bytes);
}

std::uint64_t JsonInput::numberUpTo(std::uint64_t max) const {
  required();
  // Negative and fractional numbers, even 3.0, are not stored as unsigned and fail here. number()
  // passes its type's maximum, so 256 is refused for a byte and the cast loses nothing.
  if (!value_->is_number_unsigned() || value_->get<std::uint64_t>() > max) {
    reject("expected a whole number from 0 to " + std::to_string(max));
  }
  return value_->get<std::uint64_t>();
}

}  // namespace Host
