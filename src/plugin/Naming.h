// The natural order of interface names, and the transceiver name that a slot takes from them.
// A name that breaks the usual form never stops anything: a check that it fails is only traced.
#pragma once

#include <boost/tuple/tuple.hpp>
#include <cstdint>
#include <vector>

#include "kiv/String.h"

// The text before the first digit, and up to three numbers: Ethernet3/1 is (Ethernet, 3, 1, 0).
// A number is clamped to the signed 32-bit range; a negative one sorts after all others.
using IntfNameKey = boost::tuple<Kiv::String8, std::uint32_t, std::uint32_t, std::uint32_t>;
IntfNameKey intfNameKey(Kiv::String8 const& name);

// True when a comes before b: Ethernet2 before Ethernet10.
bool compareIntfName(Kiv::String8 a, Kiv::String8 b);

// Sorts the names, and returns the first one less its lane number. On a linecard the first number
// is the card's, so there a name has a lane number only when it has two "/".
Kiv::String8 getXcvrName(std::vector<Kiv::String8>& intfs, Kiv::String8 sliceId);
