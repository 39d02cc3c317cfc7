// The value types of the transceiver model.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "kiv/String.h"

namespace Hardware {

enum class SmbusDeviceId : std::uint8_t {};

}  // namespace Hardware

namespace Xcvr {

using namespace Kiv::Literals;

// Every value but unknown and present means absent.
enum XcvrPresence : std::uint32_t {
  xcvrPresenceUnknown = 0,
  xcvrNotPresent = 1,
  xcvrPresent = 2,
};

enum class XcvrType : std::uint32_t { sfp = 1, qsfp = 2, rj45 = 3, mbo = 4, cfp2 = 5 };

std::ostream& operator<<(std::ostream& out, XcvrPresence presence);
std::ostream& operator<<(std::ostream& out, XcvrType type);

using LaneId = std::uint8_t;

// Two channel numbers: the first in the low byte, the second in the high byte.
enum class ChannelDesc : std::uint16_t {};
enum class MboDevice : std::uint32_t {};

enum class SfpSlotCapabilities : std::uint8_t {};
enum class QsfpSlotCapabilities : std::uint8_t {};
struct Cfp2SlotCapabilities {
  std::uint8_t first = 0;
  std::uint8_t second = 0;
};

struct VendorInfo {
  Kiv::String8 vendorName;
  Kiv::String8 partNumber;
  Kiv::String8 serialNumber;
  Kiv::String8 revision;
  Kiv::String8 reserved;
};

struct LaneInfo {
  std::uint8_t laneCount = 0;
};

struct DomCapabilities {
  bool temperature = false;
  bool voltage = false;
  bool txBias = false;
  bool txPower = false;
  bool rxPower = false;
};

// One T for each enhanced DOM parameter.
template <class T>
struct EnhancedDom {
  T snr{};
  T residualIsi{};
  T levelTransition{};
  T preFecBer{};
  T uncorrectedBer{};
  T tecCurrent{};
  T laserFrequencyError{};
  T laserTemperatureError{};
};
using EnhancedDomCapabilities = EnhancedDom<bool>;
using EnhancedDomPlacement = EnhancedDom<std::uint32_t>;

// Where an enhanced parameter is measured. Any other code means nowhere.
inline constexpr std::uint32_t kPlacementSlot = 1;
inline constexpr std::uint32_t kPlacementLane = 2;

// All that a driver learns from a module's EEPROM. The defaults describe no module.
struct Module {
  VendorInfo vendorInfo{"Unkown"_s, {}, {}, {}, {}};
  LaneInfo laneInfo;
  bool domDynamicValues = false;
  DomCapabilities domCapabilities;
  EnhancedDomCapabilities enhancedDomCapabilities;
  EnhancedDomPlacement enhancedDomPlacement;
};

}  // namespace Xcvr
