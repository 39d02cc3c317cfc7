#include "registration/LogHandles.h"

namespace Xcvr {
namespace {

Kiv::LogHandle informational(char const* name, char const* format, char const* explanation) {
  return {name, Kiv::LogSeverity::info, format, explanation, Kiv::NoActionRequired, 0.0, 1.0, 0};
}

}  // namespace

Kiv::LogHandle const& FRU_TRANSCEIVER_INSERTED() {
  static Kiv::LogHandle const handle =
      informational("FRU_TRANSCEIVER_INSERTED",
                    "A transceiver for interface %s has been inserted. manufacturer: %s model: %s "
                    "part number %s rev %s serial number %s",
                    "Transceiver insertion detected");
  return handle;
}

Kiv::LogHandle const& FRU_TRANSCEIVER_REMOVED() {
  static Kiv::LogHandle const handle =
      informational("FRU_TRANSCEIVER_REMOVED", "The transceiver for interface %s has been removed",
                    "Transceiver removal detected");
  return handle;
}

}  // namespace Xcvr
