// A scenario: one card, and the events that happen to it. docs/host.md describes the file.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Device.h"

namespace Host {

struct Event {
  std::string title;
  Inventory::SlotId slot = 0;
  // What the slot's driver does; empty for an event that populates the card again.
  std::function<void(Xcvr::XcvrStatus& status)> drive = {};
};

struct Scenario {
  CardLayout card;
  std::vector<Event> events;
};

// what() is one printable line that says what is wrong, and where.
struct BadInput : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Checks the whole file, so every event of the result can be played. Throws BadInput.
Scenario readScenario(std::string const& path);

}  // namespace Host
