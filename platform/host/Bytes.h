// The host's texts are byte strings. These carry them into and out of JSON, and onto a terminal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Host {

// Each character from U+0000 to U+00FF of valid UTF-8 as one byte; nothing if there is any other.
std::optional<std::string> bytesFromUtf8(std::string_view utf8);
std::string utf8FromBytes(std::string_view bytes);

// Shows each byte that is not printable ASCII as \xNN, so that no text from outside can forge a
// line or drive the terminal.
std::string printable(std::string_view bytes);

}  // namespace Host
