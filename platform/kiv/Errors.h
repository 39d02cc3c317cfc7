// The framework's errors, and the sink for those that have no caller to go to.
// Nothing here aborts, in any build type.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Kiv {

class Exception : public std::runtime_error {
 public:
  explicit Exception(std::string_view text) : std::runtime_error(std::string(text)) {}
};

// A state that the code treats as impossible; what() is the text of the check.
struct CheckException : Exception {
  using Exception::Exception;
};

struct RangeException : Exception {
  using Exception::Exception;
};

struct NameInUseException : Exception {
  using Exception::Exception;
};

// No type, attribute, entity or object goes by the name.
struct NotFoundException : Exception {
  using Exception::Exception;
};

// A value or object is not of the type needed, or does not offer the operation asked of it.
struct TypeException : Exception {
  using Exception::Exception;
};

[[noreturn]] void throwCheckException(std::string_view text);
[[noreturn]] void throwRangeException(std::string_view text);
[[noreturn]] void throwNameInUseException(std::string_view text);

template <class Condition>
void check(Condition const& condition, std::string_view text) {
  if (!condition) [[unlikely]] {
    throwCheckException(text);
  }
}

// Errors go to standard error while no sink is set, and so does one that the sink throws on.
// A sink is a callback of the host: see Notifiee.h for what it may do.
using ErrorSink = std::function<void(std::string_view error)>;
void errorSinkIs(ErrorSink sink);

// Reporting never throws. When memory has run out, the text is reported without its `where`.
void reportError(std::string_view error) noexcept;
// For a caller that must go on after a failed check, and so cannot throw.
void reportFailedCheck(std::string_view where, std::string_view text) noexcept;
// Reports the exception that is being handled.
void reportCurrentException(std::string_view where) noexcept;

}  // namespace Kiv
