/*
 * Checks which watchers hear of a change to an entity, in what order, and what happens when a
 * callback alters the set of watchers. A change stores a new presence in status, which then calls
 * the watchers in turn; each adds its letter to told, so a text such as acb is the order of the
 * calls. The then callback lets a test interfere in the middle of a round.
 */
#include "models/XcvrStatus.h"
#include "support/Recorder.h"

namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;

Kiv::Ptr<Xcvr::XcvrStatus> newStatus(Kiv::Name const& name) {
  return Kiv::make<Xcvr::Rj45Status>(name, nullptr, nullptr, Xcvr::XcvrStatus::fixed);
}

class Notification : public testing::Test {
 protected:
  struct Watcher final : Xcvr::XcvrStatus::Notifiee {
    void onPresence() override {
      *told += letter;
      then();
    }

    std::string* told = nullptr;
    char letter = 0;
    std::function<void()> then = [] {};
  };

  Kiv::Ptr<Watcher> watch(char letter) {
    auto watcher = Kiv::make<Watcher>();
    watcher->told = &told;
    watcher->letter = letter;
    watcher->isRegisteredNotifieeIs(true);
    watcher->notifierIs(status);
    return watcher;
  }

  // The letters of the watchers that a change reaches.
  std::string change() {
    // Counting up gives a new value each time, since storing the value already held tells nobody.
    status->presenceIs(static_cast<Xcvr::XcvrPresence>(++changes));
    return std::exchange(told, {});
  }

  Recorder recorder;
  std::string told;
  std::uint32_t changes = 0;
  // Must stand after told and before the watchers, which use both while they are built.
  Kiv::Ptr<Xcvr::XcvrStatus> status = newStatus("Et1");
  Kiv::Ptr<Watcher> a = watch('a');
  Kiv::Ptr<Watcher> b = watch('b');
  Kiv::Ptr<Watcher> c = watch('c');
};

TEST_F(Notification, FollowsTheStoreOnceEachInOrderOfRegistration) {
  a->then = [&] { EXPECT_EQ(status->presence(), changes); };
  // Registering a again keeps its place, while b leaves and rejoins at the end.
  a->isRegisteredNotifieeIs(true);
  b->isRegisteredNotifieeIs(false);
  b->isRegisteredNotifieeIs(true);
  EXPECT_EQ(change(), "acb");

  status->presenceIs(status->presence());
  EXPECT_EQ(told, "");
}

TEST_F(Notification, OneThatJoinsMeanwhileWaitsForTheNext) {
  Kiv::Ptr<Watcher> d;
  a->then = [&] { d = d ? d : watch('d'); };
  EXPECT_EQ(change(), "abc");
  EXPECT_EQ(change(), "abcd");
}

TEST_F(Notification, SkipsOneThatHasLeftMovedOrDied) {
  std::function<void()> const departures[] = {
      [&] { b->isRegisteredNotifieeIs(false); },
      [&] { b->notifierIs(newStatus("Et2")); },
      [&] { b = nullptr; },
  };
  for (auto const& departure : departures) {
    b = watch('b');
    a->then = departure;
    EXPECT_EQ(change(), "ac");
  }
}

TEST_F(Notification, ANestedOneAlsoSkipsOneThatOnlyTheOuterSnapshotHolds) {
  a->then = [&] {
    // The exchange lets this run once. After the outer a, the inner round tells a and c, then the
    // outer one goes on to c: aacc.
    if (std::exchange(b, nullptr)) {
      status->presenceIs(Xcvr::xcvrPresent);
    }
  };
  EXPECT_EQ(change(), "aacc");
}

TEST_F(Notification, SurvivesACallbackThatDropsItselfAndTheEntity) {
  // A plain reference, so that the callback can drop the last pointer while presenceIs is still
  // running.
  Xcvr::XcvrStatus& onlyWatched = *status;
  b->then = [&] {
    a = b = c = nullptr;
    status = nullptr;
  };
  onlyWatched.presenceIs(Xcvr::xcvrPresent);
  EXPECT_EQ(told, "ab");
}

TEST_F(Notification, AnExceptionIsReportedAndTheOthersAreStillTold) {
  a->then = [] { Kiv::check(false, "x == 1"); };
  b->then = [] { throw 42; };
  EXPECT_EQ(change(), "abc");
  EXPECT_THAT(recorder.takeErrors(), ElementsAre(EndsWith(" for Et1: failed check: x == 1"),
                                                 EndsWith(" for Et1: unknown exception")));
}

TEST_F(Notification, RegistrationMovesWithTheNotifieeAndEndsWithIt) {
  auto const first = std::exchange(status, newStatus("Et2"));
  a->notifierIs(status);
  EXPECT_EQ(change(), "a");

  // An entity of the wrong type leaves b with no notifier, and takes it off its old one too.
  b->notifierIs(Kiv::make<Kiv::Entity>("of another type"));
  EXPECT_EQ(b->notifier(), nullptr);
  c = nullptr;
  EXPECT_THAT(first->notifiees(), IsEmpty());
}

}  // namespace
