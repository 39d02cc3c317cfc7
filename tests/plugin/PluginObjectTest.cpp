/*
 * Checks the plug-in object as a notifier and as the owner of its reactors: which changes it
 * announces, what its destruction announces and switches off, and whether it survives losing its
 * last reference during a call. PluginWatcher records the notifications, runs its `then` hook at
 * each one and hands an exception to `onException`. The later tests use those hooks, or the trace
 * and log sinks, to act in the middle of an operation.
 */
#include "support/CardTest.h"

namespace {

using namespace Xcvr;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;
using testing::StrEq;

using PluginObject = CardTest;

TEST_F(PluginObject, AnInputIsCountedAndAnnouncedOnlyWhenItChanges) {
  auto const watcher = Kiv::make<PluginWatcher>(plugin);
  auto const before = plugin->changeCount();
  plugin->slotDirIs(card->slotDir);
  plugin->xgcIs(nullptr);
  // Only the first null is a change; setting the value already held, as with slotDir above,
  // neither notifies nor counts.
  plugin->xgcIs(nullptr);
  EXPECT_THAT(watcher->take(), ElementsAre("xgc"));
  EXPECT_EQ(plugin->changeCount(), before + 1);
  EXPECT_FALSE(plugin->xgc());
}

TEST_F(PluginObject, AThrowingNotifieeGetsTheAttributeAndOnlyItsHandlerCanStopTheOthers) {
  auto const thrower = Kiv::make<PluginWatcher>(plugin);
  auto const next = Kiv::make<PluginWatcher>(plugin);
  Lines attributes;
  thrower->then = [] { throw 1; };
  thrower->onException = [&](auto id) { attributes.push_back(str(plugin->attributeString(id))); };
  plugin->slotDirIs(nullptr);
  plugin->swizzlerStatusReactorNotify("key");
  plugin->zeroReferencesIs(true);
  EXPECT_THAT(attributes, ElementsAre("slotDir", "swizzlerStatusReactor", ""));
  EXPECT_THAT(next->take(), ElementsAre("slotDir", "swizzler key", "zeroReferences"));

  // Rethrowing from the handler lets the exception out to the caller of xgcIs. The value is
  // already set by then, but the watcher registered later is not told.
  thrower->onException = [](auto /*id*/) { throw; };
  EXPECT_THROW(plugin->xgcIs(nullptr), int);
  EXPECT_FALSE(plugin->xgc());
  EXPECT_THAT(next->take(), IsEmpty());
}

TEST_F(PluginObject, DestroyedWhileWatchedItRemovesItsReactorsAndLeavesTheirWork) {
  populate();
  plug(kQsfp, optic(4));
  recorder.takeLog();
  Lines const entries = mibDump();
  auto const watcher = Kiv::make<PluginWatcher>(plugin);
  EXPECT_EQ(watcher->name(), plugin->name());

  plugin = nullptr;

  Lines const told = watcher->take();
  // Five slot reactors and the swizzler reactor of the one qsfp slot, which comes last.
  ASSERT_EQ(told.size(), 6U);
  EXPECT_THAT(Lines(told.begin(), told.end() - 1), Each(StartsWith("slot Ethernet")));
  EXPECT_EQ(told.back(), "swizzler Ethernet3");
  EXPECT_EQ(watcher->notifier(), nullptr);
  EXPECT_EQ(mibDump(), entries);
  EXPECT_THAT(tempSensors(), ElementsAre("DomTemperatureSensor3"));
  EXPECT_THAT(recorder.takeLog(), IsEmpty());
  EXPECT_THAT(status(kQsfp)->notifiees(), IsEmpty());
  EXPECT_EQ(device.fruUtil->references(), 1U);
}

TEST_F(PluginObject, DestructionRemovesAndSwitchesOffEveryReactorWhateverIsThrown) {
  for (bool const sinkThrows : {false, true}) {
    SCOPED_TRACE(sinkThrows ? "the error sink throws" : "only the error handler throws");
    reset();
    populate();
    // Holding the reactors keeps them alive past the plug-in object, so that their state can be
    // examined afterwards.
    std::vector<Kiv::Ptr<Kiv::PtrInterface>> const held{
        reactor(kSfp), reactor(kRj45), reactor(kQsfp),
        reactor(kMbo), reactor(kCfp2), plugin->swizzlerStatusReactor("Ethernet3")};
    auto const watcher = Kiv::make<PluginWatcher>(plugin);
    watcher->then = [] { throw std::runtime_error("from the host"); };
    // Rethrowing sends the exception on to the destructor, which has to report it to the error
    // sink and carry on with the next reactor.
    watcher->onException = [](auto /*id*/) { throw; };
    Lines errors;
    Kiv::errorSinkIs([&](std::string_view error) {
      errors.emplace_back(error);
      if (sinkThrows) {
        throw 1;
      }
    });

    plugin = nullptr;
    EXPECT_EQ(watcher->take().size(), held.size());
    EXPECT_EQ(errors, Lines(held.size(), "Xcvr::FruPluginHelper: from the host"));
    for (auto const& each : held) {
      EXPECT_FALSE(each->hasNotificationActive());
    }
    plug(kQsfp, optic(4));
    EXPECT_THAT(recorder.takeLog(), IsEmpty());
  }
}

TEST_F(PluginObject, DuringDestructionNoSwizzlerLeadsToItAndRepopulatingCannotKeepItGoing) {
  populate();
  auto const swizzler = plugin->swizzlerStatusReactor("Ethernet3");
  auto const watcher = Kiv::make<PluginWatcher>(plugin);
  int populations = 0;
  bool populating = false;
  watcher->then = [&] {
    EXPECT_EQ(swizzler->fruPluginHelper(), nullptr);
    // The flag stops the hook from recursing through the notifications that its own calls cause.
    // The limit lets a destruction that never runs dry end and fail the check below.
    if (!populating && ++populations < 100) {
      populating = true;
      watcher->notifier()->swizzlerStatusReactorDel("Ethernet3");
      watcher->notifier()->doPopulateHardware();
      populating = false;
    }
  };
  plugin = nullptr;
  EXPECT_LT(populations, 100);
  EXPECT_THAT(status(kQsfp)->notifiees(), IsEmpty());
}

TEST_F(PluginObject, ANotifieeMayDropItInTheMiddleOfAnOperation) {
  // Each operation gets a plain reference, so the caller holds nothing that would keep the object
  // alive once the watcher clears `plugin`.
  std::function<void(FruPluginHelper&)> const operations[] = {
      [](FruPluginHelper& object) { object.xgcIs(nullptr); },
      [](FruPluginHelper& object) { object.xcvrStatusReactorDel("Ethernet1"); },
      [](FruPluginHelper& object) { object.xcvrStatusReactorDelAll(); },
      [](FruPluginHelper& object) { object.swizzlerStatusReactorDelAll(); },
      [&](FruPluginHelper& /*object*/) { Driver::swizzle(*status(kQsfp)); },
  };
  for (auto const& operation : operations) {
    reset();
    populate();
    auto const watcher = Kiv::make<PluginWatcher>(plugin);
    watcher->then = [&] { plugin = nullptr; };
    operation(*plugin);
    EXPECT_EQ(watcher->notifier(), nullptr);
  }
}

// The plug-in object is the reactors' only owner, and `plugin` the only reference to it.
TEST_F(PluginObject, ASinkMayDropItAtAnyTraceOrMessageOfAnyOperation) {
  // Returns a reference, because a counted pointer held here would hide a reactor destroyed too
  // early.
  auto const slot = [&]() -> XcvrStatusReactor& { return *reactor(kSfp); };
  auto const configChild = [&]() -> SfpConfigReactor& { return *slot().sfpConfigReactor(); };
  auto const statusChild = [&]() -> SfpStatusReactor& { return *slot().sfpStatusReactor(); };
  auto const occupied = [] {
    auto status = looseSfpStatus("Et9");
    status->moduleIs(optic(1));
    Driver::insert(*status);
    return status;
  };
  auto const create = [&](auto creator) {
    std::invoke(creator, *plugin, occupied(), slotEntry(kCfp2), EntityMib::PhysicalIndex(900'000),
                "Et9", nullptr, nullptr, EntityMib::ParentIndex(kCfp2), false);
  };
  // Lives outside the operation so that the sink can release it while the method it was passed to
  // is still running.
  Kiv::Ptr<EntityMib::Xcvr> argument;
  std::function<void()> const operations[] = {
      [&] { plugin->doPopulateHardware(); },
      [&] { create(&FruPluginHelper::newXcvrStatusReactor); },
      [&] { create(&FruPluginHelper::xcvrStatusReactorIs); },
      [&] { Driver::remove(*status(kSfp)); },
      [&] { Driver::swizzle(*status(kQsfp)); },
      [&] { slot().xcvrStatusIs(occupied()); },
      [&] { slot().handleInitialized(); },
      [&] { slot().handlePresence(); },
      [&] { slot().handleIdEepromContents(); },
      [&] { slot().doMaybeLogXcvrInserted(); },
      [&] { slot().doCopyXcvrPropertiesIntoMibEntry(); },
      [&] { slot().doMaybeCreateDomSensorMibEntries(); },
      [&] { slot().doMaybeDeleteDomSensorMibEntries(argument = entry(kSfp)); },
      [&] { slot().doMaybeCreateDomSensorEnvEntries(); },
      [&] { slot().doMaybeDeleteDomSensorEnvEntries(); },
      [&] {
        slot().sfpConfigReactorDel();
        slot().doMaybeCreateXcvrSpecificReactors();
      },
      [&] {
        XcvrStatusReactor* const another = reactor(kQsfp).ptr();
        slot().sfpStatusReactorIs(occupied(), another);
      },
      [&] { statusChild().handleActualIdEepromContents(); },
      [&] { configChild().handleInitialized(); },
      [&] { configChild().diagConfigReactorIs(Kiv::make<SfpDiagConfig>("diag"), &slot()); },
  };
  int callsLeft = 0;
  // Only the call that brings the count to exactly zero drops the object. A count starting at zero
  // goes negative and does nothing, which keeps the sink quiet during the setup below.
  auto const sink = [&](auto const&... /*message*/) {
    if (--callsLeft == 0) {
      plugin = nullptr;
      argument = nullptr;
    }
  };
  Kiv::traceSinkIs(sink);
  Kiv::logSinkIs(sink);

  for (auto const& operation : operations) {
    SCOPED_TRACE(&operation - operations);
    int call = 0;
    do {
      callsLeft = 0;
      reset();
      populate();
      plug(kSfp, optic(1));
      // Does not own the object, and becomes null with it.
      Kiv::Link<FruPluginHelper> const object(plugin.ptr());
      callsLeft = ++call;
      try {
        operation();
      } catch (Kiv::CheckException const& error) {
        EXPECT_THAT(error.what(),
                    testing::AnyOf(StrEq("!initialized()"), StrEq("xcvrStatusReactor()")));
      }
      // Once the sink has cleared `plugin`, the link must be null too, so nothing may still hold
      // the object after the operation.
      EXPECT_EQ(object.ptr(), plugin.ptr());
    } while (!plugin);
    // Each round drops the object one sink call later, until a round ends with it intact: with
    // three calls, rounds one to three drop it and the fourth ends the loop. A count of one means
    // that no call was made.
    EXPECT_GT(call, 1) << "The operation never reached a sink.";
  }
}

}  // namespace
