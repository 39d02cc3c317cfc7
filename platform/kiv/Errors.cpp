/*
 * Throws the framework's errors, and reports those without a caller through one shared sink or
 * standard error. Reporting works in steps: an exception becomes text, the text gets its place in
 * front, and the result goes to the sink, with standard error as the last resort.
 */
#include "kiv/Errors.h"

#include <exception>
#include <iostream>
#include <utility>

#include "kiv/Immortal.h"
#include "kiv/String.h"

namespace Kiv {
namespace {

struct ErrorState {
  ErrorSink sink;
};

void print(std::string_view error) noexcept {
  try {
    std::cerr << error << '\n';
  } catch (...) {
    // The host has made the stream throw, and there is nowhere else to turn.
  }
}

void report(std::string_view where, std::string_view separator, std::string_view text) noexcept {
  try {
    reportError(String8::concat({where, separator, text}));
  } catch (...) {
    // Reached only when building the joined string throws, as reportError is noexcept; the bare
    // text needs no new string.
    reportError(text);
  }
}

}  // namespace

void throwCheckException(std::string_view text) { throw CheckException(text); }
void throwRangeException(std::string_view text) { throw RangeException(text); }
void throwNameInUseException(std::string_view text) { throw NameInUseException(text); }

void errorSinkIs(ErrorSink sink) { immortal<ErrorState>().sink = std::move(sink); }

void reportError(std::string_view error) noexcept {
  try {
    if (ErrorSink const& sink = immortal<ErrorState>().sink) {
      sink(error);
    } else {
      print(error);
    }
  } catch (...) {
    print(error);
  }
}

void reportFailedCheck(std::string_view where, std::string_view text) noexcept {
  report(where, ": failed check: ", text);
}

void reportCurrentException(std::string_view where) noexcept {
  try {
    // Rethrowing lets the handlers below sort the error by type, the derived CheckException ahead
    // of std::exception. With no exception being handled, nothing is reported.
    if (std::exception_ptr const error = std::current_exception()) {
      std::rethrow_exception(error);
    }
  } catch (CheckException const& error) {
    reportFailedCheck(where, error.what());
  } catch (std::exception const& error) {
    report(where, ": ", error.what());
  } catch (...) {
    report(where, ": ", "unknown exception");
  }
}

}  // namespace Kiv
