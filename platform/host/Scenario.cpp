/*
 * Turns a scenario file into a card layout and a list of events that are ready to play.
 * ScenarioReader reads the card and its slots, then the modules, then the events, whatever their
 * order in the file, because events are checked against the slots and modules remembered from the
 * earlier steps. Tables link the names used in the file to model fields and driver functions.
 * Mistakes surface here, at their place in the file, before a card is built.
 */
#include "host/Scenario.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>

#include "host/Driver.h"
#include "host/JsonInput.h"

namespace Host {
namespace {

using Dom = Xcvr::DomCapabilities;
using Flags = Xcvr::EnhancedDomCapabilities;
using Codes = Xcvr::EnhancedDomPlacement;

// Card keys the pairs by a byte, which gives indexes 0 to 255.
constexpr std::size_t kMaxChannelPairs = 256;

// The member pointer lets one loop set whichever flag a name stands for, so another name needs
// only another row.
struct DomField {
  std::string_view name;
  bool Dom::*flag;
};

constexpr DomField kDomFields[] = {
    {"temperature", &Dom::temperature}, {"voltage", &Dom::voltage}, {"txBias", &Dom::txBias},
    {"txPower", &Dom::txPower},         {"rxPower", &Dom::rxPower},
};

// Each name sets two things, a flag and a placement code, which live in separate structures.
struct EnhancedDomField {
  std::string_view name;
  bool Flags::*flag;
  std::uint32_t Codes::*placement;
};

constexpr EnhancedDomField kEnhancedDomFields[] = {
    {"snr", &Flags::snr, &Codes::snr},
    {"residualIsi", &Flags::residualIsi, &Codes::residualIsi},
    {"levelTransition", &Flags::levelTransition, &Codes::levelTransition},
    {"preFecBer", &Flags::preFecBer, &Codes::preFecBer},
    {"uncorrectedBer", &Flags::uncorrectedBer, &Codes::uncorrectedBer},
    {"tecCurrent", &Flags::tecCurrent, &Codes::tecCurrent},
    {"laserFrequencyError", &Flags::laserFrequencyError, &Codes::laserFrequencyError},
    {"laserTemperatureError", &Flags::laserTemperatureError, &Codes::laserTemperatureError},
};

struct Placement {
  std::string_view name;
  std::uint32_t code;
};

constexpr Placement kPlacements[] = {{"slot", Xcvr::kPlacementSlot},
                                     {"lane", Xcvr::kPlacementLane}};

// The events that need nothing but a slot.
struct SlotAction {
  std::string_view name;
  void (*drive)(Xcvr::XcvrStatus& slot);
  // The driver does nothing when asked to swizzle another type of slot, so the reader refuses such
  // an event instead of letting it pass unnoticed.
  bool qsfpOnly;
};

constexpr SlotAction kSlotActions[] = {
    {"insert", Driver::insert, false},
    {"remove", Driver::remove, false},
    {"swizzle", Driver::swizzle, true},
    {"unswizzle", Driver::unswizzle, true},
};

// Works for tables whose rows have a name member, and compares names exactly, case included. An
// unknown name is rejected at place, so a returned row is a real one, valid as long as the table.
template <class Row, std::size_t N>
Row const& lookUp(Row const (&table)[N], std::string_view name, JsonInput const& place,
                  std::string_view what) {
  Row const* const row = std::ranges::find(table, name, &Row::name);
  if (row == std::end(table)) {
    place.reject(Kiv::String8::concat({"unknown ", what, " \"", name, "\""}));
  }
  return *row;
}

SlotLayout readSlot(JsonInput const& input) {
  input.allowOnly({"id", "type", "lanes", "channels"});
  // The id and type must be given, while lanes and channels read as empty when left out. The type
  // is taken as written, not checked against a list.
  SlotLayout slot{input["id"].number<Inventory::SlotId>(), input["type"].required().text()};
  for (JsonInput const& lane : input["lanes"].elements()) {
    slot.lanes.push_back(lane.text());
  }
  for (JsonInput const& pair : input["channels"].elements()) {
    std::vector<JsonInput> const channels = pair.elements();
    if (channels.size() != 2) {
      pair.reject("expected two channel numbers");
    }
    // Tested before the pair is added, so 256 pairs pass and the 257th is rejected.
    if (slot.channels.size() == kMaxChannelPairs) {
      pair.reject("a slot has at most 256 channel pairs");
    }
    slot.channels.push_back(
        {channels[0].number<std::uint8_t>(), channels[1].number<std::uint8_t>()});
  }
  return slot;
}

Xcvr::Module readModule(JsonInput const& input) {
  input.allowOnly(
      {"vendor", "partNumber", "serialNumber", "revision", "laneCount", "dom", "enhancedDom"});
  Xcvr::Module module;
  module.vendorInfo = {input["vendor"].text(),
                       input["partNumber"].text(),
                       input["serialNumber"].text(),
                       input["revision"].text(),
                       {}};
  JsonInput const laneCount = input["laneCount"];
  // A module that gives no count has one lane.
  module.laneInfo.laneCount = laneCount.present() ? laneCount.number<std::uint8_t>() : 1;

  for (JsonInput const& name : input["dom"].elements()) {
    // .* binds more loosely than the call and .flag, so the row's member pointer is fetched first
    // and then applied to domCapabilities.
    module.domCapabilities.*lookUp(kDomFields, name.text(), name, "DOM name").flag = true;
    module.domDynamicValues = true;
  }
  // Here each name maps to a placement: {"snr": "lane"} sets the snr flag and stores
  // kPlacementLane as its code.
  for (auto const& [name, place] : input["enhancedDom"].members()) {
    EnhancedDomField const& field = lookUp(kEnhancedDomFields, name, place, "DOM name");
    module.enhancedDomCapabilities.*field.flag = true;
    module.enhancedDomPlacement.*field.placement =
        lookUp(kPlacements, place.text(), place, "placement").code;
    module.domDynamicValues = true;
  }
  return module;
}

// Meant for one scenario: slots and modules stay in the object, so a second read would still find
// those of the first.
class ScenarioReader {
 public:
  Scenario read(JsonInput const& input) {
    input.allowOnly({"card", "slots", "modules", "events"});
    Scenario scenario{readCard(input["card"], input["slots"].required()), {}};
    for (auto const& [name, module] : input["modules"].members()) {
      modules_[name] = readModule(module);
    }
    for (JsonInput const& event : input["events"].elements()) {
      scenario.events.push_back(readEvent(event));
    }
    return scenario;
  }

 private:
  CardLayout readCard(JsonInput const& card, JsonInput const& slots) {
    card.allowOnly({"sliceId", "model", "partNumber", "serialNumber", "revision"});
    CardLayout layout{card["sliceId"].text(), card["model"].text(), card["partNumber"].text(),
                      card["serialNumber"].text(), card["revision"].text()};
    for (JsonInput const& input : slots.elements()) {
      SlotLayout const& slot = layout.slots.emplace_back(readSlot(input));
      // emplace leaves an existing entry alone and returns false, which is how a repeated id
      // shows.
      if (!slotTypes_.emplace(slot.id, slot.type).second) {
        input["id"].reject(Kiv::format("slot %u is defined twice", slot.id));
      }
    }
    return layout;
  }

  Event readEvent(JsonInput const& input) const {
    Kiv::String8 const verb = input["do"].required().text();
    if (verb == "populate") {
      input.allowOnly({"do"});
      // The drive function stays empty, which tells the player to populate again.
      return {"populate"};
    }
    if (verb == "eeprom") {
      return readEepromEvent(input);
    }
    // The verb is resolved before the keys are checked, because the kinds of event allow different
    // keys.
    SlotAction const& action = lookUp(kSlotActions, verb, input["do"], "event");
    input.allowOnly({"do", "slot"});
    Inventory::SlotId const slot = readSlotId(input["slot"]);
    if (action.qsfpOnly && slotTypes_.at(slot) != "qsfp") {
      input.reject(
          Kiv::format("cannot %s slot %u, which is not a QSFP slot", verb.charPtr(), slot));
    }
    return {Kiv::format("%s %u", verb.charPtr(), slot).charPtr(), slot, action.drive};
  }

  Event readEepromEvent(JsonInput const& input) const {
    input.allowOnly({"do", "slot", "module"});
    Inventory::SlotId const slot = readSlotId(input["slot"]);
    if (slotTypes_.at(slot) == "RJ45") {
      input.reject(Kiv::format("slot %u is an RJ45 slot, which has no EEPROM", slot));
    }
    Kiv::String8 const name = input["module"].text();
    auto const found = modules_.find(name);
    if (found == modules_.end()) {
      // When the key was left out, required() reports it as missing; otherwise the unknown name is
      // quoted.
      input["module"].required().reject(
          Kiv::String8::concat({"no module is named \"", name, "\""}));
    }
    // The function keeps its own copy of the module, because modules_ is destroyed with the reader
    // before the events are played.
    return {
        std::string(Kiv::format("eeprom %u ", slot) + name), slot,
        [module = found->second](Xcvr::XcvrStatus& status) { Driver::readEeprom(status, module); }};
  }

  // An id returned from here is a slot of this card, which the at() lookups in slotTypes_ and
  // later statusOf depend on.
  Inventory::SlotId readSlotId(JsonInput const& input) const {
    auto const slot = input.number<Inventory::SlotId>();
    if (!slotTypes_.contains(slot)) {
      input.reject(Kiv::format("there is no slot %u", slot));
    }
    return slot;
  }

  std::map<Inventory::SlotId, Kiv::String8> slotTypes_;
  std::map<Kiv::String8, Xcvr::Module> modules_;
};

}  // namespace

Scenario readScenario(std::string const& path) {
  nlohmann::json const document = readJsonFile(path);
  return ScenarioReader().read(JsonInput(document, path));
}

}  // namespace Host
