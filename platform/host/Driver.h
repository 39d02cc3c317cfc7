// The part of the module drivers: what they do to a slot's status when something happens to it.
// While an SFP is swizzled into a QSFP slot, the first three act on the inner status.
#pragma once

#include "models/XcvrStatus.h"

namespace Host::Driver {

void insert(Xcvr::XcvrStatus& slot);
// Stores what the module says of itself, and then announces it.
void readEeprom(Xcvr::XcvrStatus& slot, Xcvr::Module const& module);
// Reports the module absent, and then forgets it.
void remove(Xcvr::XcvrStatus& slot);

// Each does nothing to a slot that is in that state already, or is not a QSFP slot.
void swizzle(Xcvr::XcvrStatus& slot);
void unswizzle(Xcvr::XcvrStatus& slot);

}  // namespace Host::Driver
