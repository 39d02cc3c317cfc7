#include "support/CardTest.h"

namespace {

using namespace Xcvr;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

using PluginObject = CardTest;

TEST_F(PluginObject, AnInputIsCountedAndAnnouncedOnlyWhenItChanges) {
  auto const watcher = Kiv::make<PluginWatcher>(plugin);
  auto const before = plugin->changeCount();
  plugin->slotDirIs(card->slotDir);
  plugin->xgcIs(nullptr);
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

TEST_F(PluginObject, AnErrorHandlerThatThrowsDuringDestructionDoesNotEndTheProcess) {
  populate();
  auto const watcher = Kiv::make<PluginWatcher>(plugin);
  watcher->then = [] { throw std::runtime_error("from the host"); };
  watcher->onException = [](auto /*id*/) { throw; };
  plugin = nullptr;
  EXPECT_THAT(recorder.takeErrors(), ElementsAre(HasSubstr("from the host")));
  EXPECT_THAT(status(kQsfp)->notifiees(), IsEmpty());
}

TEST_F(PluginObject, DuringDestructionNoSwizzlerLeadsToItAndRepopulatingCannotKeepItGoing) {
  populate();
  auto const swizzler = plugin->swizzlerStatusReactor("Ethernet3");
  auto const watcher = Kiv::make<PluginWatcher>(plugin);
  int populations = 0;
  bool populating = false;
  watcher->then = [&] {
    EXPECT_EQ(swizzler->fruPluginHelper(), nullptr);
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
  std::function<void(FruPluginHelper&)> const operations[] = {
      [](FruPluginHelper& object) { object.xgcIs(nullptr); },
      [](FruPluginHelper& object) { object.xcvrStatusReactorDel("Ethernet1"); },
      [](FruPluginHelper& object) { object.xcvrStatusReactorDelAll(); },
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

}  // namespace
