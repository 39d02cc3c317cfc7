/*
 * Turns an interface name into a key of text and numbers, orders names by that key, and takes a
 * slot's transceiver name from the lowest one. getXcvrName sorts with compareIntfName, which
 * builds both keys anew for each comparison. Odd names are traced and still get a result.
 */
#include "plugin/Naming.h"

#include <algorithm>
#include <boost/tuple/tuple_comparison.hpp>
#include <cstdlib>
#include <limits>

#include "registration/Trace.h"

namespace {

using Position = Kiv::String8::Position;
constexpr Position kNotFound = Kiv::String::npos;

// Text that is no number gives 0, and parsing stops at the next slash. The cast makes a negative
// number large, so the -1 in Ethernet3/-1 becomes 4294967295.
std::uint32_t numberAt(Kiv::String8 const& name, Position position) {
  using Limits = std::numeric_limits<std::int32_t>;
  long long const number = std::strtoll(name.charPtr() + position, nullptr, 10);
  return static_cast<std::uint32_t>(std::clamp<long long>(number, Limits::min(), Limits::max()));
}

std::uint32_t numberAfter(Kiv::String8 const& name, Position slash) {
  return slash == kNotFound ? 0 : numberAt(name, slash + 1);
}

Position nextSlash(Kiv::String8 const& name, Position slash) {
  return slash == kNotFound ? kNotFound : name.pos("/", slash + 1);
}

}  // namespace

IntfNameKey intfNameKey(Kiv::String8 const& name) {
  Position const firstDigitPos = name.posOf("0123456789");
  if (firstDigitPos == kNotFound) {
    XCVR_TRACE(0, "firstDigitPos != Kiv::String::npos");
    return {name, 0, 0, 0};
  }
  // Ethernet3/1/2 has its slashes at 9 and 11, which gives (Ethernet, 3, 1, 2). A fourth number
  // does not count, so names that differ only there compare equal.
  Position const firstSlash = name.pos("/");
  Position const secondSlash = nextSlash(name, firstSlash);
  Position const moreSlashes = nextSlash(name, secondSlash);
  if (moreSlashes != kNotFound) {
    XCVR_TRACE(0, "moreSlashes == Kiv::String::npos");
  }
  return {name.substr(0, firstDigitPos), numberAt(name, firstDigitPos),
          numberAfter(name, firstSlash), numberAfter(name, secondSlash)};
}

bool compareIntfName(Kiv::String8 a, Kiv::String8 b) { return intfNameKey(a) < intfNameKey(b); }

Kiv::String8 getXcvrName(std::vector<Kiv::String8>& intfs, Kiv::String8 sliceId) {
  std::ranges::sort(intfs, compareIntfName);
  Kiv::String8 const first = intfs.empty() ? Kiv::String8() : intfs.front();

  bool const modular = sliceId.pos("Linecard") != kNotFound;
  Position const lastSlash = first.lastPos("/");
  // With one slash, both searches agree. On a linecard Ethernet3/1 is therefore kept whole, while
  // Ethernet3/1/1 loses its lane; elsewhere Ethernet3/1 becomes Ethernet3.
  bool const keepWhole = modular && first.pos("/") == lastSlash;
  Kiv::String8 xcvrName = keepWhole ? first : first.substr(0, lastSlash);

  for (Kiv::String8 const& intf : intfs) {
    if (intf.posOf(xcvrName) != 0) {
      XCVR_TRACE(0, "( *it ).posOf( xcvrName ) == 0");
    }
  }
  XCVR_TRACE(0, "intfs[0] = " << first << ", sliceId = " << sliceId << ", modular = " << modular
                              << ", xcvrName = " << xcvrName);
  return xcvrName;
}
