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

}  // namespace

void throwCheckException(std::string_view text) { throw CheckException(text); }
void throwRangeException(std::string_view text) { throw RangeException(text); }
void throwNameInUseException(std::string_view text) { throw NameInUseException(text); }

void errorSinkIs(ErrorSink sink) { immortal<ErrorState>().sink = std::move(sink); }

void reportError(std::string_view error) {
  if (ErrorSink const& sink = immortal<ErrorState>().sink) {
    sink(error);
  } else {
    std::cerr << error << '\n';
  }
}

void reportFailedCheck(std::string_view where, std::string_view text) {
  reportError(String8::concat({where, ": failed check: ", text}));
}

void reportCurrentException(std::string_view where) {
  try {
    if (std::exception_ptr const error = std::current_exception()) {
      std::rethrow_exception(error);
    }
  } catch (CheckException const& error) {
    reportFailedCheck(where, error.what());
  } catch (std::exception const& error) {
    reportError(String8::concat({where, ": ", error.what()}));
  } catch (...) {
    reportError(String8::concat({where, ": unknown exception"}));
  }
}

}  // namespace Kiv
