// The slot reactor's creation, re-pointing and teardown, and the states in which it lacks
// something.
#include "support/CardTest.h"

namespace {

using namespace Xcvr;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

using SlotReactor = PopulatedCardTest;

// The number is cast to XcvrType unchecked, so a test can claim a kind that does not exist or one
// at odds with the configuration. The object is a plain XcvrStatus, so it never passes for the
// status type of a specific kind.
Kiv::Ptr<XcvrStatus> statusClaiming(std::uint32_t type, Kiv::Ptr<XcvrConfig> const& config) {
  return Kiv::make<XcvrStatus>("Odd", static_cast<XcvrType>(type), config, nullptr,
                               XcvrStatus::hotSwappable);
}

TEST_F(SlotReactor, HandlesThePresenceAndThenCreatesTheChildrenOfItsKind) {
  std::pair<Inventory::SlotId, std::string> const kinds[] = {
      {kSfp, "Sfp"}, {kQsfp, "Qsfp"}, {kMbo, "Mbo"}, {kCfp2, "Cfp2"}};
  for (auto const& [slot, kind] : kinds) {
    std::string const name = str(status(slot)->name());
    // The returned pointer is dropped at once. The spare goes with it, and only its traces are
    // left to compare.
    spareReactor(status(slot));
    EXPECT_THAT(
        recorder.takeTraces(),
        ElementsAre("handleInitialized: Spare init XcvrStatusReactor",
                    "handlePresence: Spare handlePresence, latest: xcvrPresenceUnknown saved: 0",
                    "handleInitialized: " + kind + "ConfigReactor for " + name,
                    "handleInitialized: " + kind + "StatusReactor for " + name));
  }
  // No spare was made for this slot, so the one notifiee is the reactor that the populated card
  // already had.
  EXPECT_EQ(status(kRj45)->notifiees().size(), 1U);
}

TEST_F(SlotReactor, WorksOnWithoutChildrenForAnUnknownKind) {
  auto const odd = statusClaiming(9, nullptr);
  auto const spare = spareReactor(odd);
  EXPECT_THAT(recorder.takeTraces(),
              Contains("doMaybeCreateXcvrSpecificReactors: Unkown xcvr type9"));
  // Creation got past the unknown kind, so the spare still hears the insertion and files a
  // transceiver under slot 99.
  Driver::insert(*odd);
  EXPECT_TRUE(entry(99));
}

TEST_F(SlotReactor, CannotBeCreatedOverEntitiesOfTheWrongTypeOrNone) {
  struct Case {
    Kiv::Ptr<XcvrStatus> status;
    std::string check;
  };
  // Each kind fails in two ways, the configuration being checked before the status. Type 2 over an
  // SFP configuration stops at "qsfpConfig"; over a QSFP one it gets as far as "qsfpStatus",
  // because the status is a plain XcvrStatus.
  Case const cases[] = {
      {nullptr, "xcvrStatus()"},
      {statusClaiming(1, nullptr), "sfpConfig"},
      {statusClaiming(1, config(kSfp)), "sfpStatus"},
      {statusClaiming(2, config(kSfp)), "qsfpConfig"},
      {statusClaiming(2, config(kQsfp)), "qsfpStatus"},
      {statusClaiming(4, config(kSfp)), "mboConfig"},
      {statusClaiming(4, config(kMbo)), "mboStatus"},
      {statusClaiming(5, config(kSfp)), "cfp2Config"},
      {statusClaiming(5, config(kCfp2)), "cfp2Status"},
  };
  for (Case const& each : cases) {
    EXPECT_THAT([&] { spareReactor(each.status); }, FailsCheck(each.check));
    // A failed construction must also take back its registration with the status. The first case
    // has no status to ask.
    EXPECT_TRUE(!each.status || each.status->notifiees().empty());
  }
  // The last case gets past the configuration check before it fails on the status. The one
  // notifiee left belongs to the card's own reactor.
  EXPECT_EQ(config(kCfp2)->notifiees().size(), 1U) << "A half-built reactor left a child behind.";
}

TEST_F(SlotReactor, RePointedItKeepsItsStateAndChildrenAndRefreshes) {
  plug(kSfp, optic(1));
  recorder.takeLog();
  Module other = optic(1);
  other.vendorInfo.serialNumber = "SN8";
  auto const next = looseSfpStatus("Ethernet1");
  next->moduleIs(other);
  // Presence is set before the re-pointing, so the reactor finds the state it had already saved:
  // the entry is refreshed with SN8, but no insertion is logged.
  next->presenceIs(xcvrPresent);

  reactor(kSfp)->xcvrStatusIs(next);
  EXPECT_EQ(entry(kSfp)->serialNumber(), "SN8");
  EXPECT_THAT(recorder.takeLog(), IsEmpty());
  // Children are not re-pointed along with their parent; this one still watches the card's own
  // status.
  EXPECT_EQ(reactor(kSfp)->sfpStatusReactor()->sfpStatus(), status(kSfp));
}

TEST_F(SlotReactor, AHandlerThatThrowsWhileRePointingDoesNotLeaveItDeaf) {
  plug(kSfp, optic(1));
  auto const next = looseSfpStatus("Ethernet1");
  EXPECT_THROW(reactor(kSfp)->xcvrStatusIs(next), Kiv::CheckException);
  // The exception reached the caller, yet the reactor had already moved to the new status, so a
  // removal there still clears the entry.
  Driver::remove(*next);
  EXPECT_FALSE(entry(kSfp));
}

TEST_F(SlotReactor, WatchingNothingItsOperationsFailACheck) {
  plug(kSfp, optic(1));
  auto const slot = reactor(kSfp);
  slot->xcvrStatusIs(nullptr);

  using R = XcvrStatusReactor;
  for (auto const operation :
       {&R::handlePresence, &R::handleIdEepromContents, &R::doMaybeCreateXcvrSpecificReactors,
        &R::doMaybeLogXcvrInserted, &R::doCopyXcvrPropertiesIntoMibEntry,
        &R::doMaybeCreateDomSensorMibEntries, &R::doMaybeCreateDomSensorEnvEntries,
        &R::doMaybeDeleteDomSensorEnvEntries}) {
    EXPECT_THAT([&] { std::invoke(operation, *slot); }, FailsCheck("xcvrStatus()"));
  }
  // The child still watches the old status and passes the reading on to its parent. The failed
  // check is recorded as an error here, whereas the direct calls above throw it.
  Driver::readEeprom(*status(kSfp), optic(1));
  EXPECT_THAT(recorder.takeErrors(), ElementsAre(testing::EndsWith("failed check: xcvrStatus()")));
}

TEST_F(SlotReactor, WithoutASlotEntryItReportsAPresenceChangeAndChangesNothing) {
  auto const loose = looseSfpStatus("Ethernet77");
  loose->moduleIs(optic(1));
  // The module is present before the reactor exists, so the change is met during construction. The
  // error is reported there and creation goes on to the children.
  loose->presenceIs(xcvrPresent);
  auto const spare = spareReactor(loose, nullptr);

  EXPECT_THAT(
      recorder.takeErrors(),
      ElementsAre("Xcvr::XcvrStatusReactor for Ethernet77: failed check: xcvrSlotMibEntry()"));
  // The saved presence does not advance when handling fails, so the change stays pending.
  EXPECT_EQ(spare->savedPresence(), xcvrPresenceUnknown);
  EXPECT_TRUE(spare->sfpStatusReactor());
  EXPECT_THAT(tempSensors(), IsEmpty());
  EXPECT_THAT([&] { spare->doMaybeLogXcvrInserted(); }, FailsCheck("xcvrSlotMibEntry()"));
}

TEST_F(SlotReactor, WithoutATransceiverEntryItsRefreshStepsFailACheck) {
  // Only the module is set, not its presence, so there is something to copy but no transceiver
  // entry to copy it into.
  status(kSfp)->moduleIs(optic(1));
  auto const slot = reactor(kSfp);
  EXPECT_THAT([&] { slot->doMaybeCreateDomSensorMibEntries(); }, FailsCheck("phyEnt"));
  EXPECT_THAT([&] { slot->doCopyXcvrPropertiesIntoMibEntry(); },
              FailsCheck("xcvrSlotMibEntry()->xcvr()"));
  EXPECT_THAT([&] { slot->doMaybeLogXcvrInserted(); }, FailsCheck("xcvrSlotMibEntry()->xcvr()"));
}

TEST_F(SlotReactor, AChangeThatAnErrorCutShortStillCountsAsOne) {
  auto const orphan = Kiv::make<EntityMib::XcvrSlot>(EntityMib::PhysicalIndex(900'002),
                                                     EntityMib::ParentIndex(1), "XcvrSlot");
  auto const loose = looseSfpStatus("Ethernet77");
  auto const spare = spareReactor(loose, orphan);
  Driver::insert(*loose);
  EXPECT_THAT(recorder.takeErrors(), ElementsAre(testing::EndsWith("failed check: card")));
  // The transceiver entry exists by now, but neither the saved presence nor the change count and
  // time have moved, so a repeated call still sees a change.
  EXPECT_EQ(spare->savedPresence(), xcvrPresenceUnknown);
  EXPECT_EQ(orphan->xcvr()->finalValue(), 0U);
  EXPECT_EQ(orphan->lastChangeTime(), 0);

  orphan->parentIs(card->mibEntry.ptr());
  spare->handlePresence();
  // The count is 1 and not 2, because the attempt that failed added nothing.
  EXPECT_EQ(orphan->xcvr()->finalValue(), 1U);
}

TEST_F(SlotReactor, ARemovalClearsUpAfterAnInsertionThatAnErrorCutShort) {
  // This settles the saved presence at absent. The failed insertion below leaves it there, so the
  // later removal brings no change of state and must clear up all the same.
  Driver::remove(*status(kQsfp));
  slotEntry(kQsfp)->parentIs(nullptr);
  status(kQsfp)->moduleIs(optic(4));
  Driver::insert(*status(kQsfp));
  EXPECT_THAT(recorder.takeErrors(), ElementsAre(testing::EndsWith("failed check: card")));
  // Holding the entry lets the test look up its DOM entries after the slot has let go of it.
  auto const unfinished = entry(kQsfp);
  ASSERT_EQ(unfinished->lanes(), 4U);
  ASSERT_EQ(tempSensors().size(), 1U);

  Driver::remove(*status(kQsfp));
  EXPECT_FALSE(entry(kQsfp));
  EXPECT_THAT(domEntries(*unfinished), IsEmpty());
  EXPECT_THAT(tempSensors(), IsEmpty());
  // The insertion never got as far as its message, so the removal logs none either.
  EXPECT_THAT(recorder.takeLog(), IsEmpty());

  recorder.takeTraces();
  reactor(kQsfp)->handlePresence();
  EXPECT_EQ(recorder.takeTraces().size(), 1U) << "A further absence is only traced.";
}

}  // namespace
