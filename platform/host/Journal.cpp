/*
 * Collects the library's log lines under the step that is running, and its errors in one list, by
 * installing sinks that call back into this object.
 */
#include "host/Journal.h"

#include <iostream>
#include <utility>

#include "host/Bytes.h"
#include "kiv/Errors.h"
#include "kiv/Log.h"

namespace Host {

Journal::Journal() {
  Kiv::errorSinkIs([this](std::string_view error) { recordError(error); });
  Kiv::logSinkIs([this](Kiv::LogMessage const& /*message*/, std::string_view line) {
    // Needs a step to have begun: with none, size() - 1 wraps to a huge index and at() throws.
    steps_.at(steps_.size() - 1).log.emplace_back(line);
  });
}

Journal::~Journal() {
  // The sinks hold this, so they are cleared before the object goes.
  Kiv::logSinkIs({});
  Kiv::errorSinkIs({});
}

bool Journal::attempt(std::string title, std::function<void()> const& step) {
  steps_.push_back({std::move(title), {}});
  try {
    step();
    return true;
  } catch (...) {
    Kiv::reportCurrentException(steps_.back().title);
    return false;
  }
}

void Journal::recordError(std::string_view error) {
  errors_.emplace_back(error);
  std::cerr << "xcvr-host: " << printable(error) << '\n';
}

}  // namespace Host
