/*
 * Checks how the plugin creates, reuses and deletes the reactors that it keeps by name. A creation
 * call that finds a member under the status's name points it at the given status, then compares
 * the other arguments in order and refuses the first that differs. Creation and deletion are
 * announced to a watcher, and the change count also covers reuse but not refusals. On deletion the
 * member leaves the collection first, then the watcher is told, then the member is switched off.
 */
#include "support/CardTest.h"

namespace {

using namespace Xcvr;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;

std::string nameInUse(std::string const& argument, std::string const& given,
                      std::string const& stored) {
  // The result is used as a regular expression, so parentheses in given and stored must be escaped
  // or matched by a dot.
  return "Reinstantiating the pointer interface where constructor parameter attribute _" +
         argument + " has a different value of " + given + " than the current value of " + stored +
         " not allowed";
}

class Collections : public CardTest {
 protected:
  struct Arguments {
    Kiv::Ptr<XcvrStatus> status;
    Kiv::Ptr<EntityMib::XcvrSlot> slotEntry;
    EntityMib::PhysicalIndex physicalIndex{10};
    Kiv::String8 name = "Et1";
    Kiv::Ptr<Environment::Temperature::Config> tempConfig;
    Kiv::Ptr<Environment::Temperature::Status> tempStatus;
    EntityMib::ParentIndex slotId{1};
    bool swizzled = false;
  };

  Collections() { arguments.status = looseSfpStatus("Et1"); }

  Kiv::Ptr<XcvrStatusReactor> createOrReuse() const {
    // Binds by position, so a new field in Arguments must be added here in the same order.
    auto const& [status, entry, index, name, tempConfig, tempStatus, id, swizzled] = arguments;
    return plugin->xcvrStatusReactorIs(status, entry, index, name, tempConfig, tempStatus, id,
                                       swizzled);
  }

  std::uint32_t changes() {
    // The exchange moves the mark up to the present count, so each call returns the changes since
    // the one before, and a bare call just resets it.
    return plugin->changeCount() - std::exchange(count, plugin->changeCount());
  }

  Arguments arguments;
  std::uint32_t count = plugin->changeCount();
  Kiv::Ptr<PluginWatcher> watcher = Kiv::make<PluginWatcher>(plugin);
};

TEST_F(Collections, CreationIsAnnouncedOnceTheMemberIsInAndReuseIsOnlyCounted) {
  watcher->then = [&] { EXPECT_TRUE(plugin->xcvrStatusReactor("Et1")); };
  auto const member = createOrReuse();
  EXPECT_THAT(watcher->take(), ElementsAre("slot Et1"));
  EXPECT_EQ(changes(), 1U);

  // Switched off by hand to show that reuse does not switch it on again.
  member->hasNotificationActiveIs(false);
  EXPECT_EQ(createOrReuse(), member);
  EXPECT_THAT(watcher->take(), IsEmpty());
  EXPECT_EQ(changes(), 1U);
  EXPECT_FALSE(member->hasNotificationActive());
  watcher->then = nullptr;
}

TEST_F(Collections, TheFirstDifferingArgumentIsNamedAfterTheMemberHasBeenRePointed) {
  auto const member = createOrReuse();
  changes();
  // Same name but another object: the call finds the member and moves it to this status before
  // refusing, as the check at the end shows.
  arguments.status = looseSfpStatus("Et1");
  auto const expectRefusal = [&](std::string const& argument, std::string const& given,
                                 std::string const& stored) {
    EXPECT_THAT([&] { createOrReuse(); },
                Raises<Kiv::NameInUseException>(MatchesRegex(nameInUse(argument, given, stored))));
  };

  // From last to first, so that each differs together with all those after it.
  arguments.swizzled = true;
  expectRefusal("sfpSwizzled", "true", "false");
  arguments.slotId = EntityMib::ParentIndex(2);
  expectRefusal("xcvrSlotId", "2", "1");
  arguments.tempStatus = device.tempStatus;
  expectRefusal("envTempStatus", R"(Environment::Temperature::Status\('status'\)#[0-9]+)",
                R"(Environment::Temperature::Status\(null\))");
  arguments.tempConfig = device.tempConfig;
  expectRefusal("envTempConfig", "Environment::Temperature::Config.+", ".+");
  arguments.name = "Et2";
  expectRefusal("xcvrName", "'Et2'", "'Et1'");
  arguments.physicalIndex = EntityMib::PhysicalIndex(11);
  expectRefusal("physicalIndex", "11", "10");
  arguments.slotEntry =
      card->mibEntry->xcvrSlotIs(arguments.physicalIndex, arguments.slotId, "XcvrSlot");
  expectRefusal("xcvrSlotMibEntry", "EntityMib::XcvrSlot.+", ".+");

  EXPECT_EQ(member->xcvrStatus(), arguments.status);
  EXPECT_EQ(changes(), 0U);
}

TEST_F(Collections, ASwizzlerIsReusedOnlyForTheSamePlugin) {
  populate();
  auto const qsfp = status<QsfpStatus>(kQsfp);
  EXPECT_EQ(plugin->swizzlerStatusReactorIs(qsfp, plugin.ptr()),
            plugin->swizzlerStatusReactor("Ethernet3"));
  EXPECT_THAT([&] { plugin->swizzlerStatusReactorIs(qsfp, fruPluginHelperFactory("other").ptr()); },
              Raises<Kiv::NameInUseException>(MatchesRegex(nameInUse(
                  "fruPluginHelper", "Xcvr::FruPluginHelper.'other'.+", ".+'xcvrPlugin'.+"))));
}

TEST_F(Collections, ANullStatusIsRefused) {
  arguments.status = nullptr;
  EXPECT_THAT([&] { createOrReuse(); },
              Raises("the status for a new Xcvr::XcvrStatusReactor is missing"));
  EXPECT_THAT([&] { plugin->swizzlerStatusReactorIs(nullptr, plugin.ptr()); },
              Raises("the status for a new Xcvr::SwizzlerStatusReactor is missing"));
  EXPECT_EQ(changes(), 0U);
}

TEST_F(Collections, DeletionIsAnnouncedAfterTheRemovalAndBeforeTheSwitchOff) {
  auto const member = createOrReuse();
  watcher->take();
  changes();
  watcher->then = [&] {
    EXPECT_FALSE(plugin->xcvrStatusReactor("Et1"));
    EXPECT_TRUE(member->hasNotificationActive());
  };
  auto at = plugin->xcvrStatusReactors().iterator();
  EXPECT_EQ(plugin->xcvrStatusReactorDel(at), member);
  EXPECT_THAT(arguments.status->notifiees(), IsEmpty());
  EXPECT_FALSE(member->kivMarkedForDeletion());

  // The iterator no longer refers to a member, so using it again finds nothing and neither counts
  // nor announces.
  EXPECT_FALSE(plugin->xcvrStatusReactorDel(at));
  EXPECT_FALSE(plugin->xcvrStatusReactorDel("Et1"));
  EXPECT_THAT(watcher->take(), ElementsAre("slot Et1"));
  EXPECT_EQ(changes(), 1U);
}

TEST_F(Collections, AnErrorHandlerThatThrowsEndsADeletionWithTheMemberSwitchedOff) {
  auto const member = createOrReuse();
  watcher->then = [] { throw 1; };
  // Rethrows what the callback threw, so that it leaves through the deletion itself. By then the
  // member is out of the collection, and it must still be switched off on the way.
  watcher->onException = [](auto /*id*/) { throw; };
  EXPECT_THROW(plugin->xcvrStatusReactorDel("Et1"), int);
  EXPECT_FALSE(plugin->xcvrStatusReactor("Et1"));
  EXPECT_THAT(arguments.status->notifiees(), IsEmpty());
}

TEST_F(Collections, DeletingAllDestroysEachInTurnEvenUnderAChangedKey) {
  std::vector<Kiv::Ptr<XcvrStatus>> statuses;
  for (int i = 0; i < 40; ++i) {
    arguments.status = statuses.emplace_back(looseSfpStatus(Kiv::format("Et%d", i)));
    createOrReuse();
  }
  // Two members no longer have the key they were stored under: one is now Renamed, the other has
  // no status to take a name from. Deleting by looking up the current key would miss them.
  plugin->xcvrStatusReactor("Et7")->xcvrStatusIs(looseSfpStatus("Renamed"));
  plugin->xcvrStatusReactor("Et8")->xcvrStatusIs(nullptr);
  // Drops the fixture's own reference to the last status, so that the vector is the only owner
  // when the counts are checked.
  arguments.status = nullptr;
  watcher->take();
  changes();

  plugin->xcvrStatusReactorDelAll();
  EXPECT_EQ(plugin->xcvrStatusReactors().size(), 0U);
  EXPECT_EQ(changes(), 40U);
  EXPECT_THAT(watcher->take(),
              testing::AllOf(testing::SizeIs(40), testing::Contains("slot Renamed")));
  for (auto const& each : statuses) {
    EXPECT_EQ(each->references(), 1U);
  }
}

}  // namespace
