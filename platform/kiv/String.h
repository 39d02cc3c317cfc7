// Immutable, counted byte strings. Any byte may occur in one, NUL included; a further NUL always
// follows the last. Copies, literals ("text"_s) and tails taken with substr allocate nothing.
#pragma once

#include <algorithm>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <limits>
#include <string_view>
#include <utility>

#include "kiv/RefCount.h"

namespace Kiv {

class KivType;
class String8;

inline namespace Literals {
// The string points into the binary that holds the literal, which must therefore stay loaded.
constexpr String8 operator""_s(char const* literal, std::size_t size);
}  // namespace Literals

class String8 {
 public:
  using Position = std::uint32_t;
  static constexpr Position npos = std::numeric_limits<Position>::max();

  constexpr String8() = default;
  // A null pointer gives the empty string.
  String8(char const* text) : String8(std::string_view(text ? text : "")) {}
  explicit String8(std::string_view bytes) : String8(concat({bytes})) {}

  constexpr String8(String8 const& other)
      : count_(other.count_), data_(other.data_), size_(other.size_) {
    if (count_) {
      count_->increment();
    }
  }
  constexpr String8(String8&& other) noexcept { swap(other); }
  constexpr String8& operator=(String8 other) noexcept {
    swap(other);
    return *this;
  }
  constexpr ~String8() {
    if (count_ && count_->decrement()) {
      release(count_);
    }
  }

  // The parts joined, in one allocation.
  static String8 concat(std::initializer_list<std::string_view> parts);

  constexpr char const* charPtr() const { return data_; }
  constexpr Position size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr std::string_view view() const { return {data_, size_}; }
  constexpr operator std::string_view() const { return view(); }

  // Clipped at the end, and so empty from past the end.
  String8 substr(Position start, Position length = npos) const;

  // Searches give npos when they find nothing. `pos` looks for a text, `posOf` for any character
  // of a set, and `posOfNot` for any other.
  Position pos(std::string_view text, Position from = 0) const {
    return found(text.size() == 1 ? view().find(text[0], from) : view().find(text, from));
  }
  Position lastPos(std::string_view text) const {
    return found(text.size() == 1 ? view().rfind(text[0]) : view().rfind(text));
  }
  Position posOf(std::string_view set) const {
    // The member find_first_of would make a library call for each character.
    auto const* const first = std::ranges::find_first_of(view(), set);
    return first == view().end() ? npos : static_cast<Position>(first - data_);
  }
  Position lastPosOf(std::string_view set) const { return found(view().find_last_of(set)); }
  Position posOfNot(std::string_view set) const { return found(view().find_first_not_of(set)); }
  Position lastPosOfNot(std::string_view set) const { return found(view().find_last_not_of(set)); }

  std::uint32_t hash() const {
    return static_cast<std::uint32_t>(std::hash<std::string_view>()(view()));
  }

  friend bool operator==(String8 const& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(String8 const& a, String8 const& b) { return a.view() == b.view(); }
  friend bool operator==(String8 const& a, char const* b) { return a.view() == b; }
  friend auto operator<=>(String8 const& a, String8 const& b) { return a.view() <=> b.view(); }
  friend String8 operator+(String8 const& a, std::string_view b) { return concat({a, b}); }

 private:
  friend constexpr String8 Literals::operator""_s(char const* literal, std::size_t size);

  constexpr String8(RefCount* count, char const* data, Position size)
      : count_(count), data_(data), size_(size) {}

  static void release(RefCount* count);
  static Position found(std::size_t position) {
    return position == std::string_view::npos ? npos : static_cast<Position>(position);
  }

  constexpr void swap(String8& other) noexcept {
    std::swap(count_, other.count_);
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
  }

  RefCount* count_ = nullptr;  // Heads the block that holds the bytes; null for a literal.
  char const* data_ = "";
  Position size_ = 0;
};

using String = String8;

constexpr String8 Literals::operator""_s(char const* literal, std::size_t size) {
  return {nullptr, literal, static_cast<String8::Position>(size)};
}

// The name of an entity, or a key of a collection. It may contain "/".
class Name : public String8 {
 public:
  static constexpr std::string_view kTypeName = "Kiv::Name";
  static KivType* _fwkType();

  using String8::String8;
  constexpr Name() = default;
  constexpr Name(String8 text) : String8(std::move(text)) {}
};

struct StringHash {
  std::size_t operator()(String8 const& text) const { return text.hash(); }
};

std::ostream& operator<<(std::ostream& out, String8 const& text);

// Like printf, with no limit on the length.
[[gnu::format(printf, 1, 2)]] String8 format(char const* pattern, ...);

// The printed form of a text, flag or number.
String8 valueToStrep(String8 const& text);
String8 valueToStrep(std::int64_t number);
String8 valueToStrep(std::same_as<bool> auto flag) { return flag ? "true"_s : "false"_s; }

}  // namespace Kiv
