// The library's speed and memory, as a host sees them: loaded at run time, with traces off and log
// lines rendered into a sink that drops them.
#include <benchmark/benchmark.h>

#include <optional>

#include "HeapMeter.h"
#include "host/Device.h"
#include "host/Driver.h"
#include "kiv/Loader.h"
#include "kiv/Log.h"

namespace {

constexpr unsigned int kLanes = 4;

// A card with QSFP slots of four lanes each.
Host::Card newQsfpCard(std::int64_t slots) {
  Host::CardLayout layout;
  for (unsigned int id = 1; id <= slots; ++id) {
    Host::SlotLayout& slot = layout.slots.emplace_back(Host::SlotLayout{id, "qsfp"});
    for (unsigned int lane = 1; lane <= kLanes; ++lane) {
      // Slot 1 gets "Ethernet1/1" to "Ethernet1/4", slot 2 starts at "Ethernet2/1", and so on.
      slot.lanes.push_back(Kiv::format("Ethernet%u/%u", id, lane));
    }
  }
  return Host::Card(layout);
}

// Members are built in the order they are declared, so the device and card exist before the
// plug-in's constructor reads them. Moving plugin up would hand it unbuilt objects.
struct Rig {
  explicit Rig(std::int64_t slots) : card(newQsfpCard(slots)), plugin(device, card) {}

  Host::Device device;
  Host::Card card;
  Host::Plugin plugin;
};

// Each call makes its own texts, as a driver would for each module.
Xcvr::Module fourLaneModule() {
  Xcvr::Module module;
  module.vendorInfo = {"LUMEN OPTICS    ", "LO-40G-SR4      ", "LO2210000417    ", "A1", {}};
  module.laneInfo.laneCount = kLanes;
  module.domDynamicValues = true;
  module.domCapabilities = {true, true, true, true, true};
  return module;
}

void fillEverySlot(Rig const& rig) {
  for (auto const& [id, slot] : rig.card.slotDir->slot()) {
    Kiv::Ptr<Xcvr::XcvrStatus> const status = statusOf(rig.device, rig.card, id);
    Host::Driver::insert(*status);
    Host::Driver::readEeprom(*status, fourLaneModule());
  }
}

void PlugCycle(benchmark::State& state) {
  // Must be an id that the smallest Arg creates: with 64 slots the ids run from 1 to 64.
  constexpr Inventory::SlotId kCycledSlot = 49;
  constexpr int kMeteredCycles = 1000;

  // Empty at first, so that building the device, card and plug-in falls inside the measurement.
  std::optional<Rig> rig;
  double const bytesOfFullCard = heapGrowthOf([&] {
    rig.emplace(state.range(0));
    rig->plugin.populate();
    fillEverySlot(*rig);
  });

  Kiv::Ptr<Xcvr::XcvrStatus> const status = statusOf(rig->device, rig->card, kCycledSlot);
  Xcvr::Module const module = fourLaneModule();
  auto const cycle = [&] {
    Host::Driver::insert(*status);
    Host::Driver::readEeprom(*status, module);
    Host::Driver::remove(*status);
  };
  // fillEverySlot left a module in this slot, so it is taken out before the cycle's insert. The
  // cycle that follows is unmetered, so that what only a first cycle allocates is not counted as
  // growth.
  Host::Driver::remove(*status);
  cycle();

  double const bytesGrown = heapGrowthOf([&] {
    for (int i = 0; i < kMeteredCycles; ++i) {
      cycle();
    }
  });
  for ([[maybe_unused]] auto const iteration : state) {
    cycle();
  }

  // The device's shared objects are in this figure too, so their part in it shrinks as the slot
  // count rises.
  state.counters["bytes_per_slot"] = bytesOfFullCard / static_cast<double>(state.range(0));
  state.counters["bytes_grown_per_cycle"] = bytesGrown / kMeteredCycles;
}
BENCHMARK(PlugCycle)->Arg(64)->Arg(4096);

void Populate(benchmark::State& state) {
  std::optional<Rig> rig;
  for ([[maybe_unused]] auto const iteration : state) {
    state.PauseTiming();
    // emplace destroys the previous rig before it builds the next, both with the clock stopped.
    rig.emplace(state.range(0));
    state.ResumeTiming();
    rig->plugin.populate();
  }
  // The rate is slots times iterations over elapsed time, and kInvert turns it into time for one
  // slot: 64 slots populated in 128 microseconds give 2 microseconds.
  state.counters["time_per_slot"] = {
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert};
}
BENCHMARK(Populate)->Arg(64)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 2;
  }
  Kiv::Library const library(XCVRFRU_LIBRARY);
  Kiv::logSinkIs([](Kiv::LogMessage const& /*message*/, std::string_view /*line*/) {});
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
