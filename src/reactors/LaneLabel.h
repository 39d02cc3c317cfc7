// The front-panel label of a lane.
#pragma once

#include "kiv/String.h"

namespace Xcvr {

// The numbering in an interface name, without the number before its first "/". A lane of a
// multi-lane or swizzled module drops that number only when two "/" follow it. Empty for a name
// without a digit.
//
//                  one lane   several lanes, or swizzled
//   Ethernet3/1    1          3/1
//   Ethernet3/1/2  1/2        1/2
Kiv::String8 labelFromIntfName(Kiv::String8 const& name, int maxLanes, bool swizzled);

}  // namespace Xcvr
