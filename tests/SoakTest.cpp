// A long random run on a mixed card, checked after every event against a model of each slot.
// That nothing leaks is shown at the end, and by the sanitizer when the process exits.
#include <algorithm>
#include <array>
#include <map>
#include <random>

#include "support/CardTest.h"

namespace {

using namespace Xcvr;

constexpr std::uint32_t kSeed = 4917;
constexpr int kEvents = 10'000;
constexpr Inventory::SlotId kSecondQsfp = 6;

// What the log and the tables should show of one slot, from what its driver has done.
struct SlotModel {
  // One place where a module can sit. The two flags are independent: the EEPROM may be read before
  // the insertion is reported, so identified can be true while present is false, and an insertion
  // line is due only when both hold.
  struct Socket {
    bool present = false;
    bool identified = false;
  };

  // While swizzled, events act on inner and outer keeps its state, which counts again after
  // unswizzling.
  Socket& active() { return swizzled ? inner : outer; }

  Socket outer;
  Socket inner;
  bool swizzled = false;
  bool insertionLogged = false;
  bool cleared = true;  // No module has come since the last removal was handled.
};

class Soak : public CardTest {
 protected:
  Soak() {
    Host::CardLayout layout = mixedCard();
    layout.slots.push_back({kSecondQsfp, "qsfp", {"Ethernet6/1"}});
    reset(layout);
    populate();
    Recorder::traceLevelsAre(0);
  }

  // The engine's output is the same everywhere; that of the standard distributions is not.
  std::uint32_t below(std::uint32_t limit) { return static_cast<std::uint32_t>(random_() % limit); }
  bool coin() { return below(2) == 0; }

  Module randomModule() {
    Module module = optic(static_cast<std::uint8_t>(below(200) == 0 ? 255 : below(6)));
    if (below(4) == 0) {
      module.vendorInfo = Module().vendorInfo;
    }
    module.domDynamicValues = below(5) != 0;
    // Elements in braces are evaluated from left to right, so the draws fall in the same order
    // with every compiler; as function arguments they might not.
    module.domCapabilities = {coin(), coin(), coin(), coin(), coin()};
    module.enhancedDomCapabilities = {coin(), coin(), coin(), coin(),
                                      coin(), coin(), coin(), coin()};
    module.enhancedDomPlacement = {below(4), below(4), below(4), below(4),
                                   below(4), below(4), below(4), below(4)};
    return module;
  }

  template <class Config>
  void changeOverrideIf(Kiv::Ptr<XcvrConfig> const& any) {
    auto const typed = Kiv::dynamicCast<Config>(any);
    if (!typed) {
      return;
    }
    // Without a diagConfig the first branch must be taken, since the others write through it. With
    // one, a quarter of the draws replace or drop it and the rest split evenly between contents
    // and activation key.
    if (!typed->diagConfig() || below(4) == 0) {
      typed->diagConfigIs(coin() ? Kiv::make<typename Config::DiagConfig>("diag") : nullptr);
    } else if (coin()) {
      typed->diagConfig()->overrideIdEepromContentsIs(Kiv::valueToStrep(below(100)));
    } else {
      typed->diagConfig()->overrideIdEepromContentsActivationKeyIs(below(100));
    }
  }

  void changeOverride(Inventory::SlotId slot) {
    auto const watched = reactor(slot)->xcvrStatus()->xcvrConfig();
    changeOverrideIf<SfpConfig>(watched);
    changeOverrideIf<QsfpConfig>(watched);
    changeOverrideIf<MboConfig>(watched);
    changeOverrideIf<Cfp2Config>(watched);
  }

  // Plays one event, and returns whether it must have logged a removal.
  bool playEvent(Inventory::SlotId slot, SlotModel& model) {
    XcvrStatus& driven = *status(slot);
    bool const wasPresent = model.active().present;
    switch (below(8)) {
      case 0:
      case 1:
        Driver::insert(driven);
        model.active().present = true;
        return false;
      case 2:
      case 3: {
        Module const module = randomModule();
        Driver::readEeprom(driven, module);
        // The latest read decides, whether or not a module is present, so a later insert can
        // complete the pair without another read.
        model.active().identified = module.vendorInfo.vendorName != "Unkown";
        return false;
      }
      case 4:
        if (slot == kMbo) {
          return false;
        }
        // Removing from an empty socket is played too; it must log nothing, which is why the
        // result is the presence from before the event. A module that was never identified still
        // has its removal logged.
        Driver::remove(driven);
        model.active() = {};
        model.insertionLogged = false;
        model.cleared = true;
        return wasPresent;
      case 5:
        // The toggle stands before wasPresent so that it happens even on an empty slot. wasPresent
        // was read before it, so on unswizzling it speaks of the inner socket.
        return (slot == kQsfp || slot == kSecondQsfp) && toggleSwizzle(driven, model) && wasPresent;
      case 6:
        changeOverride(slot);
        return false;
      default:
        populate();
        return false;
    }
  }

  // Returns whether an SFP was taken out.
  static bool toggleSwizzle(XcvrStatus& driven, SlotModel& model) {
    model.swizzled = !model.swizzled;
    (model.swizzled ? Driver::swizzle : Driver::unswizzle)(driven);
    model.inner = {};
    model.insertionLogged = false;
    // Swizzling leaves the flag alone: over a present outer module it stays false although inner
    // is empty. Unswizzling sets it, and the test then clears it again if the outer module is
    // present.
    model.cleared = model.cleared || !model.swizzled;
    return !model.swizzled;
  }

  bool physicalIndexesAreUnique() const {
    std::vector<std::uint32_t> indexes;
    auto const addAll = [&](auto const& entries) {
      for (auto const& each : entries) {
        indexes.push_back(each->physicalIndex().value());
      }
    };
    addAll(card->mibEntry->xcvrSlot());
    for (auto const& slot : card->mibEntry->xcvrSlot()) {
      if (auto const xcvr = slot->xcvr()) {
        addAll(std::array{xcvr});
        addAll(xcvr->sensor());
        addAll(xcvr->lane());
        std::ranges::for_each(xcvr->lane(), [&](auto const& lane) { addAll(lane->sensor()); });
      }
    }
    std::ranges::sort(indexes);
    return std::ranges::adjacent_find(indexes) == indexes.end();
  }

 private:
  std::mt19937 random_{kSeed};
};

TEST_F(Soak, TheTablesAndTheLogStayInStepWithTheModules) {
  constexpr Inventory::SlotId kSlots[] = {kSfp, kQsfp, kMbo, kCfp2, kSecondQsfp};
  std::map<Inventory::SlotId, SlotModel> models;
  int insertions = 0;

  for (int event = 0; event < kEvents; ++event) {
    Inventory::SlotId const slot = kSlots[below(std::size(kSlots))];
    SlotModel& model = models[slot];
    std::string const number = std::to_string(slot);
    SCOPED_TRACE("event " + std::to_string(event) + " on slot " + number);

    Lines expectedLog;
    // Removal comes before insertion because one unswizzle can cause both: the inner module goes
    // and the outer one, if identified, is announced again.
    if (playEvent(slot, model)) {
      expectedLog.push_back(removed("Ethernet" + number));
    }
    // The exchange stands last, so the flag is set only once the module is both present and
    // identified; later reads and inserts then expect no second line.
    if (slot != kMbo && model.active().present && model.active().identified &&
        !std::exchange(model.insertionLogged, true)) {
      expectedLog.push_back(inserted("Ethernet" + number));
      ++insertions;
    }
    model.cleared = model.cleared && !model.active().present;

    ASSERT_EQ(recorder.takeLog(), expectedLog);
    ASSERT_THAT(recorder.takeErrors(), testing::IsEmpty());
    ASSERT_EQ(!entry(slot), model.cleared);
    if (model.cleared) {
      ASSERT_THAT(tempSensors(), testing::Not(testing::Contains("DomTemperatureSensor" + number)));
    }
    ASSERT_TRUE(physicalIndexesAreUnique());
  }
  EXPECT_GT(insertions, 250) << "The run was too tame to show anything.";

  // Links do not keep their targets alive, so two nulls after the reset mean that no counted
  // reference to either object is left.
  Kiv::Link<XcvrStatus> const aStatus(status(kQsfp).ptr());
  Kiv::Link<EntityMib::XcvrSlot> const anEntry(slotEntry(kQsfp).ptr());
  reset({});
  EXPECT_EQ(aStatus.ptr(), nullptr);
  EXPECT_EQ(anEntry.ptr(), nullptr);
}

}  // namespace
