// Records all that reaches the framework's sinks while it lives, and replaces the clock.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "kiv/Clock.h"
#include "kiv/Errors.h"
#include "kiv/Log.h"
#include "kiv/Trace.h"

using Lines = std::vector<std::string>;

class Recorder {
 public:
  Recorder() {
    Kiv::logSinkIs([this](auto const& /*message*/, auto line) { log_.emplace_back(line); });
    Kiv::errorSinkIs([this](std::string_view error) { errors_.emplace_back(error); });
    Kiv::traceSinkIs([this](Kiv::TraceRecord const& trace) {
      traces_.push_back(std::string(trace.function) + ": " + std::string(trace.message));
    });
    Kiv::clockIs([this] { return time; });
    traceLevelsAre(0b1);
  }

  ~Recorder() {
    EXPECT_THAT(errors_, testing::IsEmpty()) << "The test did not expect these errors.";
    Kiv::logSinkIs({});
    Kiv::errorSinkIs({});
    Kiv::traceSinkIs({});
    Kiv::clockIs({});
    traceLevelsAre(0);
  }

  static void traceLevelsAre(Kiv::TraceFacility::Levels levels) {
    Kiv::TraceFacility::named("XcvrFru").enabledIs(levels.any());
    Kiv::TraceFacility::named("XcvrFru").levelsIs(levels);
  }

  // Each gives what has come since it was last called. A trace reads "operation: message".
  Lines takeLog() { return std::exchange(log_, {}); }
  Lines takeErrors() { return std::exchange(errors_, {}); }
  Lines takeTraces() { return std::exchange(traces_, {}); }

  double time = 1;

 private:
  Lines log_;
  Lines errors_;
  Lines traces_;
};

// Matches a function that throws an Error with this text, or a text that the matcher accepts.
template <class Error = Kiv::Exception>
auto Raises(testing::Matcher<std::string> const& text) {
  return testing::ThrowsMessage<Error>(text);
}

inline auto FailsCheck(std::string const& text) { return Raises<Kiv::CheckException>(text); }

inline std::string str(Kiv::String8 const& text) { return std::string(text.view()); }

inline Lines namesIn(auto const& collection) {
  Lines names;
  for (auto const& member : collection.sorted()) {
    names.push_back(str(member->name()));
  }
  return names;
}
