/*
 * Turns a transceiver's presence or type into text by writing the enumerator's name, or the plain
 * number for a value that has none.
 */
#include "models/XcvrTypes.h"

#include <ostream>

namespace Xcvr {

std::ostream& operator<<(std::ostream& out, XcvrPresence presence) {
  switch (presence) {
    case xcvrPresenceUnknown:
      return out << "xcvrPresenceUnknown";
    case xcvrNotPresent:
      return out << "xcvrNotPresent";
    case xcvrPresent:
      return out << "xcvrPresent";
  }
  // The cast matters: streaming the enum itself would call this operator again without end. A
  // presence of 7 prints as 7.
  return out << static_cast<std::uint32_t>(presence);
}

std::ostream& operator<<(std::ostream& out, XcvrType type) {
  switch (type) {
    case XcvrType::sfp:
      return out << "sfp";
    case XcvrType::qsfp:
      return out << "qsfp";
    case XcvrType::rj45:
      return out << "rj45";
    case XcvrType::mbo:
      return out << "mbo";
    case XcvrType::cfp2:
      return out << "cfp2";
  }
  return out << static_cast<std::uint32_t>(type);
}

}  // namespace Xcvr
