/*
 * Writes the trace line for a module's actual EEPROM contents, given the status name.
 */
#include "reactors/StatusReactors.h"

#include "registration/Trace.h"

namespace Xcvr {

void traceEepromContents(Kiv::Name const& statusName) {
  XCVR_TRACE_AS("handleActualIdEepromContents", 0, statusName << " handleActualIdEepromContents");
}

}  // namespace Xcvr
