// The library's trace statement. Anyone may include this.
//
//   XCVR_TRACE(0, name << " is ready");
//
// A statement that is off evaluates no part of its message and allocates nothing.
#pragma once

#include <functional>
#include <ostream>

#include "kiv/Trace.h"

// The library's one handle, on the facility "XcvrFru"; built at the first call from any thread.
[[gnu::visibility("hidden")]] Kiv::TraceHandle& _defaultTraceHandle();

namespace Xcvr {

[[gnu::cold]] void emitTrace(int level, bool enabled, char const* operation, int line,
                             std::function<void(std::ostream&)> const& writeMessage);

inline void trace(int level, char const* operation, int line, auto const& writeMessage) {
  Kiv::TraceFacility const& facility = *_defaultTraceHandle().facility();
  bool const enabled = facility.enabled() && facility.levelEnabled(level);
  if (enabled || Kiv::coverageStream_) [[unlikely]] {
    emitTrace(level, enabled, operation, line, std::cref(writeMessage));
  }
}

}  // namespace Xcvr

// For a helper that traces under the name of the operation that it is a step of.
// NOLINTBEGIN(bugprone-macro-parentheses): the message is a chain of insertions.
#define XCVR_TRACE_AS(operation, level, message) \
  ::Xcvr::trace(level, operation, __LINE__, [&](std::ostream& traceOut) { traceOut << message; })
// NOLINTEND(bugprone-macro-parentheses)

#define XCVR_TRACE(level, message) XCVR_TRACE_AS(__func__, level, message)
