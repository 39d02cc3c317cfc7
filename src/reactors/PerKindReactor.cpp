/*
 * Implements the back pointer of the per-kind reactors and their start-up trace, where the slot
 * reactor's class is known.
 */
#include "reactors/PerKindReactor.h"

#include "reactors/XcvrStatusReactor.h"
#include "registration/Trace.h"

namespace Xcvr {

ServedSlot::ServedSlot(XcvrStatusReactor* slot) : slot_(slot) {}

XcvrStatusReactor* ServedSlot::ptr() const { return slot_.ptr(); }

Kiv::Ptr<Kiv::PtrInterface> ServedSlot::hold() const {
  Kiv::check(ptr(), "xcvrStatusReactor()");
  return ptr();
}

void ServedSlot::handleIdEepromContents() const {
  // Comes first: it fails the check before a null pointer is used, and keeps the slot reactor
  // alive during the call.
  auto const held = hold();
  ptr()->handleIdEepromContents();
}

void traceInitialized(std::string_view className, Kiv::Name const& watchedName) {
  XCVR_TRACE_AS("handleInitialized", 0, className << " for " << watchedName);
}

}  // namespace Xcvr
