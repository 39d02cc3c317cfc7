#include "registration/LogHandles.h"

#include <cstdlib>

namespace Xcvr {
namespace {

struct Texts {
  char const* name;
  char const* format;
  char const* explanation;
};

constexpr Texts kInserted{"FRU_TRANSCEIVER_INSERTED",
                          "A transceiver for interface %s has been inserted. manufacturer: %s "
                          "model: %s part number %s rev %s serial number %s",
                          "Transceiver insertion detected"};

constexpr Texts kRemoved{"FRU_TRANSCEIVER_REMOVED",
                         "The transceiver for interface %s has been removed",
                         "Transceiver removal detected"};

// The handle is released at the point where a static object would be destroyed, but its storage
// stays: a host's static object that was built before the load may still cause a message.
template <Texts const& Message>
Kiv::LogHandle const& informational() {
  static Kiv::LogHandle* const handle = [] {
    auto* const built = new Kiv::LogHandle(Message.name, Kiv::LogSeverity::info, Message.format,
                                           Message.explanation, Kiv::NoActionRequired, 0.0, 1.0, 0);
    std::atexit([] { handle->release(); });
    return built;
  }();
  return *handle;
}

}  // namespace

Kiv::LogHandle const& FRU_TRANSCEIVER_INSERTED() { return informational<kInserted>(); }

Kiv::LogHandle const& FRU_TRANSCEIVER_REMOVED() { return informational<kRemoved>(); }

}  // namespace Xcvr
