// What all the ENTITY-MIB entries of a transceiver have in common.
#pragma once

#include <cstdint>

namespace Xcvr {

// The final value with which the library closes an entry that it has filled.
inline constexpr std::uint32_t kEntryComplete = 1;

}  // namespace Xcvr
