// The reactor pattern, and the per-kind reactors built on it.
#include <algorithm>

#include "support/CardTest.h"

namespace {

using namespace Xcvr;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::Pair;

// Holds one slot reactor and two of its children by counted pointers, so they outlive their
// removal from the slot or the plugin. Tests that need one of them to die must clear the member
// first.
class Pattern : public PopulatedCardTest {
 protected:
  // How often a slot reactor has been told of new EEPROM contents since the last call.
  long refreshes() {
    // Counts handler runs by their trace, and throws away the other traces gathered so far.
    return std::ranges::count_if(recorder.takeTraces(), [](std::string const& trace) {
      return trace.find(" handleIdEepromContents - saved: ") != std::string::npos;
    });
  }

  // Members are initialized in the order of declaration, so slot must stay ahead of the children
  // read from it.
  Kiv::Ptr<XcvrStatusReactor> slot = reactor(kSfp);
  Kiv::Ptr<SfpStatusReactor> statusChild = slot->sfpStatusReactor();
  Kiv::Ptr<SfpConfigReactor> configChild = slot->sfpConfigReactor();
  // Belongs to no slot, so a change to it reaches a reactor only after a test points one at it.
  Kiv::Ptr<SfpStatus> other = looseSfpStatus("Other");
};

TEST_F(Pattern, RePointingRunsTheHandlerOnlyForANewEntityOfTheWatchedType) {
  // Already the watched status, so the handler must not run.
  statusChild->sfpStatusIs(status<SfpStatus>(kSfp));
  EXPECT_EQ(refreshes(), 0);

  statusChild->sfpStatusIs(other);
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(statusChild->name(), "Other");
  // The reactor has left this status, so a read there must pass unheard.
  Driver::readEeprom(*status(kSfp), optic(1));
  EXPECT_EQ(refreshes(), 0);
  Driver::readEeprom(*other, optic(1));
  EXPECT_EQ(refreshes(), 1);

  statusChild->isRegisteredNotifieeIs(false);
  // A QSFP status is not what this reactor watches: it ends up with no SFP status and an empty
  // name, and its handler does not run. It is registered again all the same, although it was
  // switched off just before.
  statusChild->notifierIs(status(kQsfp));
  EXPECT_EQ(refreshes(), 0);
  EXPECT_FALSE(statusChild->sfpStatus());
  EXPECT_EQ(statusChild->name(), "");
  EXPECT_TRUE(statusChild->isRegisteredNotifiee());
}

TEST_F(Pattern, SwitchingOnRegistersOnlyWhatWasRegistered) {
  config<SfpConfig>(kSfp)->diagConfigIs(Kiv::make<SfpDiagConfig>("diag"));
  auto const grandchild = configChild->diagConfigReactor();
  // Taken off by itself, before the slot is switched, to give the switching something to remember.
  statusChild->isRegisteredNotifieeIs(false);

  slot->hasNotificationActiveIs(false);
  // Switching off the slot reaches its children and grandchildren, so nobody is left on the
  // status.
  EXPECT_THAT(status(kSfp)->notifiees(), IsEmpty());
  EXPECT_FALSE(grandchild->isRegisteredNotifiee());

  slot->hasNotificationActiveIs(true);
  EXPECT_TRUE(slot->isRegisteredNotifiee());
  EXPECT_TRUE(grandchild->isRegisteredNotifiee());
  // It was not registered when the slot went off, so switching on must not register it.
  EXPECT_FALSE(statusChild->isRegisteredNotifiee());

  // The slot is already on at this point, so setting it on again is no change and must not wake
  // the child.
  configChild->hasNotificationActiveIs(false);
  slot->hasNotificationActiveIs(true);
  EXPECT_FALSE(configChild->hasNotificationActive())
      << "A switch that changes nothing was passed on.";
}

TEST_F(Pattern, AZombieRunsNoHandlerAndOnlySwitchesItsChildren) {
  slot->kivDoZombieReactors(true);
  // The children are switched off with their parent but not marked for deletion themselves.
  EXPECT_FALSE(statusChild->hasNotificationActive());
  EXPECT_FALSE(statusChild->kivMarkedForDeletion());

  // The zombie accepts the new status and ignores what happens on it: the three changes leave no
  // trace.
  slot->xcvrStatusIs(other);
  Driver::insert(*other);
  other->enhancedDomValuesAvailableIs(true);
  EXPECT_EQ(slot->xcvrStatus(), other);
  EXPECT_THAT(recorder.takeTraces(), IsEmpty());

  slot->kivDoZombieReactors(false);
  EXPECT_TRUE(statusChild->hasNotificationActive());
  // One refresh shows that the revived slot listens to the status it was given as a zombie.
  other->enhancedDomValuesAvailableIs(false);
  EXPECT_EQ(refreshes(), 1);
}

TEST_F(Pattern, SwitchedOffThenRePointedThenReleasedLeavesNoRegistration) {
  auto loose = sfpStatusReactorFactory(status<SfpStatus>(kSfp), slot.ptr());
  loose->hasNotificationActiveIs(false);
  // Re-pointing registers the reactor with the new status even though it was switched off, so its
  // release has to undo that registration.
  loose->sfpStatusIs(other);
  // Without this the empty list at the end would prove nothing.
  ASSERT_EQ(other->notifiees().size(), 1U);
  loose = nullptr;
  EXPECT_THAT(other->notifiees(), IsEmpty());
}

TEST_F(Pattern, AChildIsKeptWhileItServesTheSameSlotAndReplacedOtherwise) {
  // The same slot is passed, so the existing child is re-pointed and returned.
  EXPECT_EQ(slot->sfpStatusReactorIs(other, slot.ptr()), statusChild);
  EXPECT_EQ(statusChild->sfpStatus(), other);

  slot->hasNotificationActiveIs(false);
  // Another slot is passed, so a new child takes the place of the old one. It starts active
  // although the slot that holds it is switched off.
  auto const successor = slot->sfpStatusReactorIs(status<SfpStatus>(kSfp), reactor(kQsfp).ptr());
  EXPECT_NE(successor, statusChild);
  EXPECT_EQ(slot->sfpStatusReactor(), successor);
  EXPECT_TRUE(successor->hasNotificationActive());
  EXPECT_EQ(statusChild->sfpStatus(), status(kSfp)) << "The old child is re-pointed first.";

  EXPECT_EQ(slot->sfpStatusReactorDel(), successor);
  EXPECT_FALSE(successor->hasNotificationActive());
  // A second deletion finds nothing and returns null.
  EXPECT_FALSE(slot->sfpStatusReactorDel());
}

TEST_F(Pattern, ReusingAChildThatItsOwnHandlerDeletesIsARangeError) {
  // Re-pointing the child runs its handler, and the first trace from there deletes the child from
  // the slot.
  Kiv::traceSinkIs([&](auto const& /*trace*/) { slot->sfpStatusReactorDel(); });
  // The fixture's pointer would keep the child alive and hide the case.
  statusChild = nullptr;
  EXPECT_THAT([&] { slot->sfpStatusReactorIs(other, slot.ptr()); },
              Raises<Kiv::RangeException>("null ValidPtr"));
}

TEST_F(Pattern, AChildThatOutlivesItsSlotFailsACheckWhenItNeedsIt) {
  // Both the fixture and the plugin hold the slot, so both must let go before it dies.
  slot = nullptr;
  plugin->xcvrStatusReactorDel("Ethernet1");
  EXPECT_EQ(statusChild->xcvrStatusReactor(), nullptr);
  EXPECT_FALSE(statusChild->hasNotificationActive());
  EXPECT_FALSE(statusChild->kivMarkedForDeletion());

  auto const noSlot = FailsCheck("xcvrStatusReactor()");
  EXPECT_THAT([&] { statusChild->handleActualIdEepromContents(); }, noSlot);
  // The status is replaced before the check fails, which is why the error below speaks of Other.
  EXPECT_THAT([&] { statusChild->sfpStatusIs(other); }, noSlot);

  // The children went inactive with their slot; switched on again by hand, they can be notified
  // without one.
  statusChild->hasNotificationActiveIs(true);
  configChild->hasNotificationActiveIs(true);
  Driver::readEeprom(*other, optic(1));
  config<SfpConfig>(kSfp)->diagConfigIs(Kiv::make<SfpDiagConfig>("diag"));
  // Inside a notification the failed checks are reported as errors instead of being thrown to the
  // code that made the change.
  EXPECT_THAT(
      recorder.takeErrors(),
      ElementsAre("Xcvr::SfpStatusReactor for Other: failed check: xcvrStatusReactor()",
                  EndsWith("ConfigReactor for Ethernet1: failed check: xcvrStatusReactor()")));
}

TEST_F(Pattern, ASecondInitializationFailsAndOnlyTheSfpStatusReactorChecksBeforeItTraces) {
  auto const again = FailsCheck("!initialized()");
  // The three reactors were initialized when the card was populated, so each of these calls is a
  // second one.
  EXPECT_THAT([&] { statusChild->handleInitialized(); }, again);
  EXPECT_THAT([&] { configChild->handleInitialized(); }, again);
  EXPECT_THAT([&] { slot->handleInitialized(); }, again);
  // Three calls failed but two traced: the status reactor stops at its check before it traces.
  EXPECT_THAT(recorder.takeTraces(),
              ElementsAre("handleInitialized: SfpConfigReactor for Ethernet1",
                          "handleInitialized: Ethernet1 init XcvrStatusReactor"));
}

TEST_F(Pattern, ADiagConfigGetsAReactorWhenItChangesAndKeepsItWhenEmptied) {
  auto const first = Kiv::make<SfpDiagConfig>("first");
  auto const second = Kiv::make<SfpDiagConfig>("second");
  auto const preset = Kiv::make<SfpConfig>("preset");
  // Set before the reactor exists, and the reactor takes up a diag config only on a change, so
  // none is watched yet.
  preset->diagConfigIs(first);
  auto const watcher = sfpConfigReactorFactory(preset, slot.ptr());
  EXPECT_FALSE(watcher->diagConfigReactor());

  preset->diagConfigIs(second);
  // The first change creates the child reactor without a refresh; the next one re-points it and
  // refreshes twice.
  EXPECT_EQ(refreshes(), 0);
  preset->diagConfigIs(first);
  EXPECT_EQ(refreshes(), 2);

  preset->diagConfigIs(nullptr);
  first->overrideIdEepromContentsIs("x");
  second->overrideIdEepromContentsIs("x");
  // Clearing the diag config leaves its reactor watching the last one. The change to first is
  // heard, the one to second is not.
  EXPECT_EQ(refreshes(), 1);
}

TEST_F(Pattern, TheHostMayDropTheSlotWhileADiagConfigReactorIsRePointed) {
  auto const sfpConfig = config<SfpConfig>(kSfp);
  sfpConfig->diagConfigIs(Kiv::make<SfpDiagConfig>("first"));
  // The plugin must be the last holder, so that dropping it inside the handler really ends the
  // slot.
  slot = nullptr;
  int traces = 0;
  Kiv::traceSinkIs([&](auto const& /*trace*/) {
    if (++traces == 3) {  // The first of the second handler.
      plugin = nullptr;
    }
  });
  sfpConfig->diagConfigIs(Kiv::make<SfpDiagConfig>("second"));
  EXPECT_FALSE(plugin);
  // The config reactor survives through the fixture and must find its slot gone instead of using a
  // dead one.
  EXPECT_EQ(configChild->xcvrStatusReactor(), nullptr);
}

// Nothing in the stand-in framework defers a notification, so this reactor does it to itself.
struct DeferringReactor final : Reactor<DeferringReactor, SfpStatus> {
  static constexpr std::string_view kTypeName = "Test::DeferringReactor";

  DeferringReactor() : Reactor(nullptr) {}
  using Reactor::pendingAttributeIs;

  void handleNewNotifier() override {}
  // Keeps each call as it came, so the test can compare both arguments.
  void handleDefault(Kiv::AttributeId attribute, bool all) override {
    handled.emplace_back(attribute, all);
  }

  std::vector<std::pair<Kiv::AttributeId, bool>> handled;
};

TEST(DeferredNotification, HandsThePendingAttributeOnAndResetsIt) {
  auto const reactor = Kiv::make<DeferringReactor>();
  // An ordinary attribute arrives with all set to false, while 0xffffffff arrives with it set to
  // true.
  for (Kiv::AttributeId const pending : {0x102U, 0xffffffffU}) {
    reactor->pendingAttributeIs(pending);
    reactor->handleNotification(nullptr);
  }
  // Nothing is pending any more, so the handler gets attribute 0, which shows that the earlier
  // value was reset.
  reactor->handleNotification(nullptr);
  EXPECT_THAT(reactor->handled,
              ElementsAre(Pair(0x102U, false), Pair(0xffffffffU, true), Pair(0U, false)));
}

// Joins a config type and its slot in one type, since a typed test takes a single type parameter.
template <class ConfigType, Inventory::SlotId Slot>
struct Kind {
  using Config = ConfigType;
  static constexpr Inventory::SlotId kSlot = Slot;
};

template <class K>
struct Refresh : PopulatedCardTest {};

using Kinds = testing::Types<Kind<SfpConfig, kSfp>, Kind<QsfpConfig, kQsfp>, Kind<MboConfig, kMbo>,
                             Kind<Cfp2Config, kCfp2>>;
TYPED_TEST_SUITE(Refresh, Kinds);

// Changes the module behind the reactor's back, then lets one source announce something, and
// expects the entry to catch up.
TYPED_TEST(Refresh, ComesFromEachOfItsSources) {
  using Config = typename TypeParam::Config;
  auto const status = this->status(TypeParam::kSlot);
  auto const diag = Kiv::make<typename Config::DiagConfig>("diag");
  this->template config<Config>(TypeParam::kSlot)->diagConfigIs(diag);
  // The entry must exist before its lane count can be compared.
  Driver::insert(*status);

  Module module = optic(0);
  // The lambdas capture module by reference, so the read passes on the lane count raised in the
  // loop.
  std::function<void()> const sources[] = {
      [&] { Driver::readEeprom(*status, module); },
      [&] { status->enhancedDomValuesAvailableIs(true); },
      [&] { diag->overrideIdEepromContentsIs("contents"); },
      [&] { diag->overrideIdEepromContentsActivationKeyIs(7); },
  };
  for (auto const& announce : sources) {
    // A new count for every source, 1 to 4, so that a refresh made by an earlier source cannot
    // satisfy a later check.
    ++module.laneInfo.laneCount;
    status->moduleIs(module);
    // Setting the module alone must not refresh the entry; otherwise the check after the
    // announcement would prove nothing.
    EXPECT_NE(this->entry(TypeParam::kSlot)->lanes(), module.laneInfo.laneCount);
    announce();
    EXPECT_EQ(this->entry(TypeParam::kSlot)->lanes(), module.laneInfo.laneCount);
  }
}

}  // namespace
