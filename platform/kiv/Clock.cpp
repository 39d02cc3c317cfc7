/*
 * Reads the time through one shared, replaceable clock; an empty one selects the steady clock, so
 * setting an empty Clock restores the default.
 */
#include "kiv/Clock.h"

#include <chrono>
#include <utility>

#include "kiv/Immortal.h"

namespace Kiv {
namespace {

struct ClockState {
  Clock clock;
};

}  // namespace

double now() {
  if (Clock const& clock = immortal<ClockState>().clock) {
    return clock();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void clockIs(Clock clock) { immortal<ClockState>().clock = std::move(clock); }

}  // namespace Kiv
