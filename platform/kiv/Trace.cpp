/*
 * Keeps the facilities by name and passes each trace on to its readers. A handle looks its
 * facility up once and then holds the pointer. traceHelper writes first to the coverage stream, if
 * there is one, and then, for an enabled trace, to the sink or standard error.
 */
#include "kiv/Trace.h"

#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>

#include "kiv/Errors.h"
#include "kiv/Immortal.h"

namespace Kiv {
namespace {

struct TraceState {
  TraceSink sink;
  std::mutex facilitiesMutex;
  std::map<std::string, TraceFacility> facilities;
};

void print(std::ostream& out, TraceRecord const& trace) {
  out << trace.file << ':' << trace.line << ' ' << trace.function << ": " << trace.message << '\n';
}

}  // namespace

std::ostream* coverageStream_ = nullptr;

TraceFacility& TraceFacility::named(String8 const& name) {
  auto& state = immortal<TraceState>();
  std::scoped_lock const lock(state.facilitiesMutex);
  // A first request creates the facility, switched off. Map entries do not move when others are
  // added, so the reference stays good after the lock is released.
  return state.facilities[std::string(name.view())];
}

TraceHandle::TraceHandle(String8 const& facilityName, bool enable)
    : facility_(&TraceFacility::named(facilityName)) {
  if (enable) {
    facility_->enabledIs(true);
  }
}

void traceSinkIs(TraceSink sink) { immortal<TraceState>().sink = std::move(sink); }

void traceHelper(TraceFacility* facility, String8 const& context, std::ostringstream& message,
                 int level, bool enabled, char const* file, int line, char const* function) {
  // The record only views the message and the context, so a sink that keeps a text beyond the call
  // must copy it.
  TraceRecord const trace{facility, context, message.view(), level, file, line, function};
  try {
    if (coverageStream_) {
      print(*coverageStream_, trace);
    }
    if (!enabled) {
      return;
    }
    if (TraceSink const& sink = immortal<TraceState>().sink) {
      sink(trace);
    } else {
      print(std::cerr, trace);
    }
  } catch (...) {
    reportCurrentException("tracing");
  }
}

}  // namespace Kiv
