// Entering a test in the host's diagnostics directory.
#pragma once

#include "kiv/Ptr.h"
#include "kiv/String.h"
#include "models/Diags.h"

// Creates or updates the test `name`. `argc` arguments of type `char const*` follow, a null one
// standing for the empty text. Arguments that the test already has beyond those stay; a 33rd is a
// range error.
Kiv::Ptr<Diags::Script> createDiagTest(Kiv::Ptr<Diags::Dir> const& dir, Kiv::String8 description,
                                       Kiv::String8 name, unsigned int argc, ...);
