/*
 * Swizzles an SFP into a QSFP slot and out again, and checks what that does to the slot's reactor,
 * its MIB entries and the log. Driver changes the QSFP status; the swizzler reactor answers by
 * replacing the slot's reactor with one that watches either the SFP status or the QSFP status. The
 * recorder gathers log messages, traces and errors, and a take call empties what it returns, so
 * each check covers what happened since the one before.
 */
#include "support/CardTest.h"

namespace {

using namespace Xcvr;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;

class Swizzler : public PopulatedCardTest {
 protected:
  Kiv::Ptr<QsfpStatus> qsfp = status<QsfpStatus>(kQsfp);
};

TEST_F(Swizzler, AnSfpGoesInAndOutAgainAndAgain) {
  // Read before the first swizzle, because an entry made again in a later round must come back
  // with the same index.
  auto const index = reactor(kQsfp)->physicalIndex();
  for (int round = 0; round < 3; ++round) {
    Driver::swizzle(*qsfp);
    EXPECT_EQ(reactor(kQsfp)->xcvrStatus(), qsfp->sfpStatus());
    plug(kQsfp, optic(1));
    EXPECT_EQ(entry(kQsfp)->physicalIndex(), index);
    // Swizzling keeps the leading number in the label: the single lane Ethernet3/1 is labelled 3/1
    // here, but 1 in a QSFP module with one lane.
    EXPECT_EQ(domEntries(*entry(kQsfp)).back(),
              "0.3 DomRxPowerSensor|DOM RX Power Sensor for Ethernet3/1|3/1");
    EXPECT_THAT(tempSensors(), ElementsAre("DomTemperatureSensor3"));

    // The slot lets go of the entry below, so the test holds on to it to see that its sensors went
    // too.
    auto const old = entry(kQsfp);
    // With the clock moved on, the change time checked below can come only from the take-out.
    ++recorder.time;
    Driver::unswizzle(*qsfp);
    EXPECT_FALSE(entry(kQsfp));
    EXPECT_THAT(domEntries(*old), IsEmpty());
    EXPECT_THAT(tempSensors(), IsEmpty());
    EXPECT_EQ(slotEntry(kQsfp)->lastChangeTime(), recorder.time);
    EXPECT_EQ(reactor(kQsfp)->xcvrStatus(), qsfp);
    EXPECT_FALSE(reactor(kQsfp)->sfpSwizzled());
    EXPECT_THAT(recorder.takeLog(), ElementsAre(inserted("Ethernet3"), removed("Ethernet3")));
  }
  // A registration left behind by one of the rounds would raise this count.
  EXPECT_EQ(qsfp->notifiees().size(), 3U);
  EXPECT_THAT(recorder.takeTraces(),
              testing::IsSupersetOf({"handleSfpSwizzled: Swizzler inserted : Ethernet3",
                                     "handleSfpSwizzled: Swizzler removed : Ethernet3"}));
}

TEST_F(Swizzler, SwizzlingInLeavesTheOldEntriesAndTheNextReactorStartsAfresh) {
  plug(kQsfp, optic(4));
  recorder.takeLog();
  Lines const before = mibDump();
  ++recorder.time;

  Driver::swizzle(*qsfp);
  EXPECT_EQ(mibDump(), before);
  EXPECT_THAT(recorder.takeLog(), IsEmpty());

  // No SFP was ever present, so no removal is logged; the QSFP status still reports its module.
  Driver::unswizzle(*qsfp);
  // The insertion logged at the plug was already taken from the recorder, so this is a second
  // message, from a reactor that knows nothing of the first.
  EXPECT_THAT(recorder.takeLog(), ElementsAre(inserted("Ethernet3")));
}

TEST_F(Swizzler, AnInsertionAfterItReusesTheEntryThatWasLeft) {
  plug(kQsfp, optic(4));
  auto const left = entry(kQsfp);
  Driver::swizzle(*qsfp);
  plug(kQsfp, optic(1));
  EXPECT_EQ(entry(kQsfp), left);
  // The entry is not rebuilt for the one-lane SFP, so it still shows the four lanes of the earlier
  // module.
  EXPECT_EQ(left->lanes(), 4U);
}

TEST_F(Swizzler, ATraceSinkThatThrowsIsReportedAndDoesNotBreakTheSwizzle) {
  Kiv::traceSinkIs([](auto const& /*trace*/) { throw std::runtime_error("disk full"); });
  Driver::swizzle(*qsfp);
  plug(kQsfp, optic(1));
  EXPECT_THAT(recorder.takeLog(), ElementsAre(inserted("Ethernet3")));
  // Each also matches an empty list, so the list must be shown to hold something.
  EXPECT_THAT(recorder.takeErrors(),
              testing::AllOf(testing::Not(IsEmpty()), testing::Each("tracing: disk full")));
}

TEST_F(Swizzler, TheOldReactorDiesBeforeItsSuccessorGoingInAndAfterItComingOut) {
  // A Link does not keep its reactor alive; ptr() turns null when the reactor dies.
  Kiv::Link<XcvrStatusReactor> old(reactor(kQsfp).ptr());
  std::vector<bool> oldIsAlive;
  auto const watcher = Kiv::make<PluginWatcher>(plugin);
  watcher->then = [&] { oldIsAlive.push_back(old.ptr() != nullptr); };

  Driver::swizzle(*qsfp);
  old.ptrIs(reactor(kQsfp).ptr());
  Driver::unswizzle(*qsfp);
  // The plugin notifies twice per step. Going in, the old reactor is gone by the second call;
  // coming out, it lives through both and is gone only afterwards.
  EXPECT_THAT(oldIsAlive, ElementsAre(true, false, true, true));
  EXPECT_EQ(old.ptr(), nullptr);
}

TEST_F(Swizzler, RePointedItActsOnTheNewStatusAtOnce) {
  auto const twin = Kiv::make<QsfpStatus>("Ethernet3", config<QsfpConfig>(kQsfp), nullptr,
                                          XcvrStatus::hotSwappable, nullptr, 0U);
  // Nothing watches the twin yet, so the re-pointing below must itself make the swizzler act.
  Driver::swizzle(*twin);
  plugin->swizzlerStatusReactor("Ethernet3")->qsfpStatusIs(twin);
  EXPECT_EQ(reactor(kQsfp)->xcvrStatus(), twin->sfpStatus());
}

TEST_F(Swizzler, ACheckFailsBeforeAnyChangeWhenSomethingIsMissing) {
  plug(kQsfp, optic(4));
  Lines const entries = mibDump();
  auto const tracker = reactor(kQsfp);
  auto const swizzler = plugin->swizzlerStatusReactor("Ethernet3");
  // Called directly, the handler throws its failed check; reached through a notification, as
  // below, the failure lands in the recorder's errors.
  auto const expectFailure = [&](std::string const& check) {
    EXPECT_THAT([&] { swizzler->handleSfpSwizzled(); }, FailsCheck(check));
    EXPECT_EQ(mibDump(), entries);
  };

  // Raises the flag without an SFP status to go with it.
  qsfp->sfpSwizzledIs(true);
  EXPECT_THAT(recorder.takeErrors(),
              ElementsAre(EndsWith("failed check: qsfpStatus()->sfpStatus()")));
  plugin->fruEntMibIs(nullptr);
  qsfp->sfpSwizzledIs(false);
  EXPECT_THAT(recorder.takeErrors(),
              ElementsAre(EndsWith("failed check: fruPluginHelper()->fruEntMib()")));
  EXPECT_EQ(reactor(kQsfp), tracker);

  plugin->fruEntMibIs(card->mibEntry);
  plugin->xcvrStatusReactorDel("Ethernet3");
  expectFailure("fruPluginHelper()->xcvrStatusReactor(qsfpStatus()->name())");
  // The reactor is still missing too, so the check named next shows that the plugin is tested
  // first; the last step shows the same for the status.
  plugin = nullptr;
  expectFailure("fruPluginHelper()");
  swizzler->qsfpStatusIs(nullptr);
  expectFailure("qsfpStatus()");
}

TEST_F(Swizzler, ASlotKeepsAReactorWhileTheCardHasNoEntryForIt) {
  plugin->fruEntMibIs(Host::Card({}, 2).mibEntry);
  Driver::swizzle(*qsfp);
  EXPECT_FALSE(reactor(kQsfp)->xcvrSlotMibEntry());
  Driver::insert(*qsfp);
  EXPECT_THAT(recorder.takeErrors(), Contains(EndsWith("failed check: xcvrSlotMibEntry()")));

  // The take-out skips the steps on the entry, and does the rest.
  device.tempStatus->tempSensorIs("DomTemperatureSensor3");
  // Makes the reactor believe a module is present, so that the take-out has a removal to log.
  reactor(kQsfp)->savedPresenceIs(xcvrPresent);
  // Must come before the take-out, so that the reactor made there can find its slot entry.
  plugin->fruEntMibIs(card->mibEntry);
  Driver::unswizzle(*qsfp);
  EXPECT_THAT(tempSensors(), IsEmpty());
  EXPECT_THAT(recorder.takeLog(), ElementsAre(removed("Ethernet3")));
  EXPECT_EQ(reactor(kQsfp)->xcvrSlotMibEntry(), slotEntry(kQsfp));
}

}  // namespace
