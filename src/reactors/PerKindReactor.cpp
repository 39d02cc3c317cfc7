#include "reactors/PerKindReactor.h"

#include "reactors/XcvrStatusReactor.h"
#include "registration/Trace.h"

namespace Xcvr {

ServedSlot::ServedSlot(XcvrStatusReactor* slot) : slot_(slot) {}

XcvrStatusReactor* ServedSlot::ptr() const { return slot_.ptr(); }

XcvrStatusReactor& ServedSlot::checked() const {
  Kiv::check(ptr(), "xcvrStatusReactor()");
  return *ptr();
}

void ServedSlot::handleIdEepromContents() const {
  // Held for the call: logging runs the host's code, which may drop the slot.
  Kiv::Ptr<XcvrStatusReactor> const slot = &checked();
  slot->handleIdEepromContents();
}

void traceInitialized(std::string_view className, Kiv::Name const& watchedName) {
  XCVR_TRACE_AS("handleInitialized", 0, className << " for " << watchedName);
}

}  // namespace Xcvr
