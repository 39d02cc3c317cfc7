/*
 * Makes the bytes behind strings and the printed form of texts and numbers. New bytes go through
 * concat, which puts a count, the text and a NUL into one block. Strings share that block by its
 * count, and release frees it once the last of them lets go.
 */
#include "kiv/String.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <ostream>
#include <string>

#include "kiv/Errors.h"
#include "kiv/Typed.h"

namespace Kiv {

String8 String8::concat(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view const part : parts) {
    size += part.size();
  }
  if (size == 0) {
    return {};
  }
  // npos means "not found" in a search, so the longest text has npos - 1 bytes.
  if (size >= npos) {
    throwRangeException("string too long");
  }

  void* const block = ::operator new(sizeof(RefCount) + size + 1);
  char* const data = static_cast<char*>(block) + sizeof(RefCount);
  char* end = data;
  for (std::string_view const part : parts) {
    end = std::copy(part.begin(), part.end(), end);
  }
  *end = '\0';
  // The count is born at one, and the returned string takes that reference over without an
  // increment.
  return {new (block) RefCount, data, static_cast<Position>(size)};
}

void String8::release(RefCount* count) { ::operator delete(count); }

String8 String8::substr(Position start, Position length) const {
  if (start >= size_) {
    return {};
  }
  // The subtraction cannot wrap, as start is below size_. Of 10 bytes from 4 on, a length of 3 is
  // copied, while 6 or npos shares the block.
  if (length < size_ - start) {
    return String8(view().substr(start, length));
  }
  // A tail ends in the same NUL, so it can share the bytes.
  String8 tail = *this;
  tail.data_ += start;
  tail.size_ -= start;
  return tail;
}

KivType* Name::_fwkType() { return declareType(kTypeName); }

std::ostream& operator<<(std::ostream& out, String8 const& text) { return out << text.view(); }

String8 format(char const* pattern, ...) {
  std::array<char, 128> buffer;
  std::va_list arguments;
  va_start(arguments, pattern);
  int const length = std::vsnprintf(buffer.data(), buffer.size(), pattern, arguments);
  va_end(arguments);
  if (length < 0) {
    throwRangeException("text cannot be formatted");
  }
  auto const size = static_cast<std::size_t>(length);
  // The NUL needs a place too, so 127 characters is the most that the buffer can give.
  if (size < buffer.size()) {
    return String8(std::string_view(buffer.data(), size));
  }

  std::string text(size, '\0');
  // The first pass used the arguments up, so the list has to be started again.
  va_start(arguments, pattern);
  std::vsnprintf(text.data(), size + 1, pattern, arguments);
  va_end(arguments);
  return String8(text);
}

String8 valueToStrep(String8 const& text) { return String8::concat({"'", text, "'"}); }

String8 valueToStrep(std::int64_t number) {
  // digits10 is 18, but the longest number has 19 digits and a sign: -9223372036854775808 fills
  // all 20 places.
  std::array<char, std::numeric_limits<std::int64_t>::digits10 + 2> digits;
  char* const end = std::to_chars(digits.begin(), digits.end(), number).ptr;
  return String8(std::string_view(digits.begin(), end));
}

}  // namespace Kiv
