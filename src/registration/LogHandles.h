// The library's two log messages. Anyone may include this.
//
// Each handle is built at its first request, which the load sequence makes, and is released in
// reverse order when the process ends. A message that comes later still is dropped.
#pragma once

#include "kiv/Log.h"

namespace Xcvr {

// Takes the transceiver's name, manufacturer, model, part number, revision and serial number.
Kiv::LogHandle const& FRU_TRANSCEIVER_INSERTED();

// Takes the transceiver's name.
Kiv::LogHandle const& FRU_TRANSCEIVER_REMOVED();

}  // namespace Xcvr
