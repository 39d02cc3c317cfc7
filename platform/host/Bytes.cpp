/*
 * Turns byte strings into UTF-8 and back by pairing each byte with the character of the same
 * number, and escapes unprintable bytes for display.
 */
#include "host/Bytes.h"

#include "kiv/String.h"

namespace Host {
namespace {

// UTF-8 writes U+0080 to U+00FF as 110000xx 10xxxxxx.
constexpr unsigned kFirstNonAscii = 0x80;
constexpr unsigned kLead = 0xc0;
constexpr unsigned kLastLead = 0xc3;
constexpr unsigned kContinuation = 0x80;
constexpr unsigned kContinuationBits = 6;
constexpr unsigned kContinuationMask = 0x3f;

// Goes through unsigned char because char may be signed: byte 0xe9 has to give 233, not -23.
unsigned valueOf(char byte) { return static_cast<unsigned char>(byte); }

}  // namespace

std::optional<std::string> bytesFromUtf8(std::string_view utf8) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    unsigned value = valueOf(utf8[i]);
    if (value > kLastLead) {
      return std::nullopt;
    }
    if (value >= kFirstNonAscii) {
      // For U+00E9, written c3 a9: (0xc3 - 0xc0) << 6 is 0xc0, and 0xa9 & 0x3f is 0x29, together
      // 0xe9. The ++i consumes the second byte, and at() throws if the text ends before it.
      value = (value - kLead) << kContinuationBits | (valueOf(utf8.at(++i)) & kContinuationMask);
    }
    bytes += static_cast<char>(value);
  }
  return bytes;
}

std::string utf8FromBytes(std::string_view bytes) {
  std::string utf8;
  for (char const byte : bytes) {
    if (valueOf(byte) < kFirstNonAscii) {
      utf8 += byte;
    } else {
      utf8 += static_cast<char>(kLead | valueOf(byte) >> kContinuationBits);
      utf8 += static_cast<char>(kContinuation | (valueOf(byte) & kContinuationMask));
    }
  }
  return utf8;
}

std::string printable(std::string_view bytes) {
  std::string text;
  for (char const byte : bytes) {
    if (byte >= ' ' && byte <= '~') {
      text += byte;
    } else {
      text += Kiv::format("\\x%02x", valueOf(byte)).view();
    }
  }
  return text;
}

}  // namespace Host
