/*
 * Builds the library's trace handle at first use, and formats each message in a local stream
 * before handing it to the framework.
 */
#include "registration/Trace.h"

#include <locale>
#include <sstream>

using namespace Kiv::Literals;

Kiv::TraceHandle& _defaultTraceHandle() {
  static Kiv::TraceHandle handle("XcvrFru"_s, false);
  return handle;
}

namespace Xcvr {

void emitTrace(int level, bool enabled, char const* operation, int line,
               std::function<void(std::ostream&)> const& writeMessage) {
  std::ostringstream message;
  message.imbue(std::locale::classic());  // The host's locale is not ours to print numbers in.
  message.precision(12);
  // Runs whatever `enabled` says; the flag is only passed on.
  writeMessage(message);
  Kiv::traceHelper(_defaultTraceHandle().facility(), "<unknown>"_s, message, level, enabled,
                   "XcvrFruPluginHelper", line, operation);
}

}  // namespace Xcvr
