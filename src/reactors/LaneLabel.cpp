/*
 * Cuts a lane's label out of its interface name, starting at the first digit.
 */
#include "reactors/LaneLabel.h"

#include "registration/Trace.h"

namespace Xcvr {

Kiv::String8 labelFromIntfName(Kiv::String8 const& name, int maxLanes, bool swizzled) {
  Kiv::String8 label = name.substr(name.posOf("1234567890"));

  Kiv::String8::Position const firstSlash = label.pos("/");
  bool const multiLane = maxLanes > 1 || swizzled;
  // Without a slash both positions are npos, so either test keeps the label whole: Ethernet3 gives
  // 3.
  if (multiLane ? firstSlash != label.lastPos("/") : firstSlash != Kiv::String::npos) {
    label = label.substr(firstSlash + 1);
  }

  XCVR_TRACE(8, "labelFromIntfName: intfName is " << name << " label is " << label
                                                  << " swizzled is " << swizzled);
  return label;
}

}  // namespace Xcvr
