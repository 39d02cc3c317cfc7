// The library's two log messages. Anyone may include this.
//
// Each handle is built at its first request, which the load sequence makes, and is destroyed in
// reverse order when the process ends.
#pragma once

#include "kiv/Log.h"

namespace Xcvr {

// Takes the transceiver's name, manufacturer, model, part number, revision and serial number.
Kiv::LogHandle const& FRU_TRANSCEIVER_INSERTED();

// Takes the transceiver's name.
Kiv::LogHandle const& FRU_TRANSCEIVER_REMOVED();

}  // namespace Xcvr
