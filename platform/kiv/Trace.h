// Trace output. A library writes under a named facility, which the host switches on.
#pragma once

#include <bitset>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string_view>

#include "kiv/String.h"

namespace Kiv {

// Starts switched off, with every level off.
class TraceFacility {
 public:
  static constexpr std::size_t kLevels = 10;
  using Levels = std::bitset<kLevels>;

  // Made at the first request, by the host or by a handle, and kept for the life of the process.
  static TraceFacility& named(String8 const& name);

  bool enabled() const { return enabled_; }
  void enabledIs(bool enabled) { enabled_ = enabled; }

  bool levelEnabled(int level) const { return levels_.test(static_cast<std::size_t>(level)); }
  void levelsIs(Levels levels) { levels_ = levels; }

 private:
  bool enabled_ = false;
  Levels levels_;
};

class TraceHandle {
 public:
  // `enable` switches the facility on; false leaves it as the host has set it.
  TraceHandle(String8 const& facilityName, bool enable);

  TraceFacility* facility() const { return facility_; }

 private:
  TraceFacility* facility_;
};

struct TraceRecord {
  TraceFacility const* facility;
  std::string_view context;
  std::string_view message;
  int level;
  std::string_view file;
  int line;
  std::string_view function;
};

// Gets the traces that are enabled. They go to standard error while no sink is set. What a sink
// throws goes to the error sink, never to the operation that traces. A sink is a callback of the
// host: see Notifiee.h for what it may do.
using TraceSink = std::function<void(TraceRecord const& trace)>;
void traceSinkIs(TraceSink sink);

// While it is set, every trace statement is written to it, enabled or not.
extern std::ostream* coverageStream_;

void traceHelper(TraceFacility* facility, String8 const& context, std::ostringstream& message,
                 int level, bool enabled, char const* file, int line, char const* function);

}  // namespace Kiv
