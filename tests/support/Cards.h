// The card and the modules that the tests share.
#pragma once

#include <cstdint>

#include "host/Device.h"

inline constexpr Inventory::SlotId kSfp = 1;
inline constexpr Inventory::SlotId kRj45 = 2;
inline constexpr Inventory::SlotId kQsfp = 3;
inline constexpr Inventory::SlotId kMbo = 4;
inline constexpr Inventory::SlotId kCfp2 = 5;

// A card with one slot of each kind. On a fixed system slot N's transceiver is EthernetN; on
// linecard C it is EthernetC/N.
inline Host::CardLayout mixedCard(unsigned int linecard = 0) {
  Kiv::String8 const prefix = linecard ? Kiv::format("Ethernet%u/", linecard) : "Ethernet";
  auto const lanes = [&](unsigned int slot, unsigned int count) {
    std::vector<Kiv::String8> names;
    for (unsigned int lane = 1; lane <= count; ++lane) {
      names.push_back(prefix +
                      (count == 1 ? Kiv::format("%u", slot) : Kiv::format("%u/%u", slot, lane)));
    }
    return names;
  };
  return {linecard ? Kiv::format("Linecard%u", linecard) : "",
          "NV-1",
          "ASY-1",
          "CARD-1",
          "02",
          {{kSfp, "sfp", lanes(kSfp, 1)},
           {kRj45, "RJ45", lanes(kRj45, 1)},
           {kQsfp, "qsfp", lanes(kQsfp, 4)},
           {kMbo, "mbo", lanes(kMbo, 2), {{23, 0}, {1, 13}}},
           {kCfp2, "cfp2", lanes(kCfp2, 10)}}};
}

// A module with the five plain DOM sensors.
inline Xcvr::Module optic(std::uint8_t lanes) {
  Xcvr::Module module;
  module.vendorInfo = {"LUMEN  ", "LO-1", "SN7", "A1", "never read"};
  module.laneInfo.laneCount = lanes;
  module.domDynamicValues = true;
  module.domCapabilities = {true, true, true, true, true};
  return module;
}
