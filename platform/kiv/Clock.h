// The framework's time.
#pragma once

#include <functional>

namespace Kiv {

// Seconds, from the system's steady clock while no other is set.
double now();

using Clock = std::function<double()>;
void clockIs(Clock clock);

}  // namespace Kiv
