// Driving the loaded library without knowing any of its classes.
#include "host/Driver.h"
#include "kiv/IntrospectionReactor.h"
#include "kiv/Loader.h"
#include "support/Cards.h"
#include "support/Recorder.h"

namespace {

using Kiv::Value;
using Object = Kiv::Ptr<Kiv::PtrInterface>;
using testing::HasSubstr;
using testing::IsEmpty;

// Null is a valid answer and not a failure: the tests use it to see that an attribute is unset or
// a member gone.
Object objectOf(Value const& value) { return value.tryAs<Object>().value(); }

// An entity of the host's, whose destructor calls back.
template <class Base>
struct WithLastWords final : Base {
  using Base::Base;
  // The callback runs before the base is destroyed. It must be set by then, because calling an
  // empty std::function throws, and an exception leaving a destructor ends the process.
  ~WithLastWords() override { lastWords(); }

  std::function<void()> lastWords;
};

class GenericInterface : public testing::Test {
 protected:
  // The members are complete when this body runs, so each test starts with the card's reactors in
  // place.
  GenericInterface() { plugin.populate(); }

  // Asks the object for its own type, because an adapter made through a type that does not match
  // the object is over null.
  static Kiv::Ptr<Kiv::GenericIf> adapt(Object const& object, bool readOnly = false) {
    return object->fwkType()->genericIf_(object.ptr(), readOnly);
  }
  // The type builds the object itself when it is handed an argument list in place of an existing
  // object.
  static Object construct(Kiv::Name const& type, Kiv::GenericIf::Values arguments) {
    return Kiv::KivType::typeNode(type).genericIf(Kiv::make<Kiv::ArgumentList>(arguments).ptr(),
                                                  false);
  }

  Kiv::Ptr<Xcvr::XcvrStatus> status(Inventory::SlotId id) const {
    return statusOf(device, card, id);
  }
  // Goes through the plugin's adapter, keyed by the status's name, and gives null once the reactor
  // has been removed.
  Object reactor(Inventory::SlotId id) const {
    return objectOf(plugin.adapter->read("xcvrStatusReactor", {status(id)->name()}));
  }
  Kiv::Ptr<EntityMib::XcvrSlot> slotEntry(Inventory::SlotId id) const {
    return card.mibEntry->xcvrSlot(EntityMib::ParentIndex(id));
  }

  // Members are built in this order and destroyed in reverse. The library has to be loaded before
  // the plugin is made, and the device and the card have to outlast it.
  Kiv::Library const library{XCVRFRU_LIBRARY};
  Recorder recorder;
  Host::Device const device;
  Host::Card const card{mixedCard()};
  Host::Plugin plugin{device, card};
};

TEST_F(GenericInterface, ConstructsEveryTypeAndServesEveryRegisteredAttribute) {
  Object const slot = reactor(kSfp);
  // Supplies one object for each parameter type that a two-argument constructor or a child
  // attribute can ask for. A new reactor with another parameter type needs an entry here, or at()
  // throws.
  std::map<Kiv::Name, Value> const samples{
      {"Xcvr::SfpStatus", status(kSfp)},
      {"Xcvr::QsfpStatus", status(kQsfp)},
      {"Xcvr::MboStatus", status(kMbo)},
      {"Xcvr::Cfp2Status", status(kCfp2)},
      {"Xcvr::SfpConfig", status(kSfp)->xcvrConfig()},
      {"Xcvr::QsfpConfig", status(kQsfp)->xcvrConfig()},
      {"Xcvr::MboConfig", status(kMbo)->xcvrConfig()},
      {"Xcvr::Cfp2Config", status(kCfp2)->xcvrConfig()},
      {"Xcvr::SfpDiagConfig", Kiv::make<Xcvr::SfpDiagConfig>("diag")},
      {"Xcvr::QsfpDiagConfig", Kiv::make<Xcvr::QsfpDiagConfig>("diag")},
      {"Xcvr::MboDiagConfig", Kiv::make<Xcvr::MboDiagConfig>("diag")},
      {"Xcvr::Cfp2DiagConfig", Kiv::make<Xcvr::Cfp2DiagConfig>("diag")},
      {"Xcvr::XcvrStatusReactor", slot},
      {"Xcvr::FruPluginHelper", plugin.object},
  };
  for (auto const& record : Kiv::IntrospectionReactor::global()->types()) {
    SCOPED_TRACE(record.fullName);
    auto const& types = record.type->constructorArgTypeQ();
    // The number of constructor arguments tells the shapes apart: one is a name, two are the
    // watched object and its parent, and the rest get the eight arguments of a slot's reactor.
    Object const object =
        types.size() == 1 ? construct(record.fullName, {"name"})
        : types.size() == 2
            ? construct(record.fullName, {samples.at(types[0]), samples.at(types[1])})
            : construct(record.fullName,
                        {status(kSfp), nullptr, 1, "Et1", nullptr, nullptr, 1, false});
    // Also fails if construction handed back an object of a base type.
    ASSERT_EQ(object->fwkType(), record.type.ptr());

    auto const adapter = adapt(object);
    for (auto const& attribute : record.attributes) {
      auto const& each = attribute->definition();
      SCOPED_TRACE(each.name);
      // The collection value contains the child bit (0x22 & 2 is 2), so kinds are compared as a
      // whole; testing single bits would take a collection for a child.
      constexpr unsigned kOperation = 8, kChild = 2, kCollection = 0x22;
      // Where no kind is given, the introspection flags decide whether the attribute is an
      // operation.
      if (each.kind.value_or(each.introspectionFlags) == kOperation) {
        EXPECT_THAT(
            [&] {
              // Four arguments fit none of the operations, so each call is refused before it runs,
              // and the error shows how many parameters were registered. An operation that takes
              // four would need a different probe.
              adapter->invoke(each.name, {1, 2, 3, 4});
            },
            Raises(HasSubstr("expected " + std::to_string(each.parameterNames.size()) + " arg")));
      } else if (each.kind == kChild) {
        // A child is created from the object it watches and the slot's reactor as its parent. It
        // is then read and removed by name and finally read by identifier, so both ways must reach
        // the same attribute.
        Object const child =
            objectOf(adapter->instantiate(each.id, {samples.at(each.parameterTypes[0]), slot}));
        EXPECT_EQ(child->fwkType(), each.type);
        EXPECT_EQ(objectOf(adapter->read(each.name)), child);
        EXPECT_EQ(objectOf(adapter->remove(each.name)), child);
        EXPECT_FALSE(objectOf(adapter->read(each.id)));
      } else if (each.kind != kCollection) {
        // Reading a collection needs a key, so collections are left out here and have a test of
        // their own.
        EXPECT_NO_THROW(adapter->read(each.name));
      }
    }
  }
}

TEST_F(GenericInterface, ReadsParametersAndSetsState) {
  Object const object = reactor(kQsfp);
  auto const slot = adapt(object);
  EXPECT_EQ(objectOf(slot->read("xcvrStatus")), status(kQsfp));
  EXPECT_EQ(objectOf(slot->read("xcvrSlotMibEntry")), slotEntry(kQsfp));
  EXPECT_EQ(objectOf(slot->read("envTempConfig")), device.tempConfig);
  EXPECT_EQ(objectOf(slot->read("envTempStatus")), device.tempStatus);
  EXPECT_EQ(slot->read("xcvrSlotId").as<EntityMib::ParentIndex>().value(), kQsfp);
  EXPECT_EQ(slot->read("fwkKey").as<Kiv::Name>(), "Ethernet3");
  EXPECT_EQ(slot->read(0x85).as<Kiv::Name>(), "Ethernet3");
  EXPECT_FALSE(objectOf(slot->read("kivFwkActivity")));
  // The child's parent attribute leads back to the reactor it was read from.
  EXPECT_EQ(objectOf(adapt(objectOf(slot->read("qsfpStatusReactor")))->read(0x108)), object);
  EXPECT_EQ(plugin.adapter->read("name").as<Kiv::Name>(), "xcvrPlugin");

  // One attribute is written by name and read by identifier, the other the opposite way round,
  // which shows that both forms reach the same state.
  slot->write("savedPresence", 7);
  slot->write(0x118, true);
  EXPECT_EQ(slot->read(0x117).as<unsigned>(), 7U);
  EXPECT_TRUE(slot->read("presenceLogged").as<bool>());
  EXPECT_FALSE(slot->read("sfpSwizzled").as<bool>());
}

TEST_F(GenericInterface, SettingTheNotifierRePointsAReactor) {
  auto const slot = adapt(reactor(kSfp));
  // The module is inserted before the re-pointing, so what appears in the SFP slot comes from the
  // reactor looking at its new status and not from a later notification.
  Host::Driver::insert(*status(kCfp2));
  slot->write(0x107, status(kCfp2));
  EXPECT_EQ(objectOf(slot->read(0x106)), status(kCfp2));
  EXPECT_TRUE(slotEntry(kSfp)->xcvr());

  // Null is accepted and leaves the reactor watching nothing.
  slot->write("notifier", nullptr);
  EXPECT_FALSE(objectOf(slot->read("notifier")));
}

TEST_F(GenericInterface, InvokesHandlersAndMethodsAndReturnsTheirResult) {
  auto const slot = adapt(reactor(kSfp));
  // With notifications off, the insertion below goes unnoticed, so the entry found afterwards can
  // only come from the handler invoked by hand.
  slot->invoke("hasNotificationActiveIs", {false});
  status(kSfp)->moduleIs(optic(1));
  Host::Driver::insert(*status(kSfp));
  EXPECT_FALSE(slotEntry(kSfp)->xcvr());

  slot->invoke("handlePresence");
  EXPECT_EQ(slotEntry(kSfp)->xcvr()->lanes(), 1U);
  // The argument is the slot's own transceiver entry, whose lanes drop from 1 to 0.
  slot->invoke(0x120, {slotEntry(kSfp)->xcvr()});
  EXPECT_EQ(slotEntry(kSfp)->xcvr()->lanes(), 0U);
  slot->invoke("kivDoZombieReactors", {true});
  EXPECT_TRUE(reactor(kSfp)->kivMarkedForDeletion());

  EXPECT_EQ(
      plugin.adapter->invoke("labelFromIntfName", {"Ethernet3/1/2", 4, false}).as<Kiv::String8>(),
      "1/2");
  plugin.adapter->invoke("doCreateIndividualDiags",
                         {device.diagsDir, card.slotDir->slot().at(kMbo), "Mine"});
  EXPECT_EQ(device.diagsDir->subdir()["Mine"]->test()["eeprom"]->argv().back(), "4");
}

TEST_F(GenericInterface, EachHandlerOfASlotRunsTheOperationOfItsName) {
  status(kSfp)->moduleIs(optic(1));
  Host::Driver::insert(*status(kSfp));
  auto const slot = adapt(reactor(kSfp));
  for (char const* const handler :
       {"handlePresence", "handleIdEepromContents", "doCopyXcvrPropertiesIntoMibEntry",
        "doMaybeLogXcvrInserted", "doMaybeCreateDomSensorMibEntries",
        "doMaybeCreateDomSensorEnvEntries", "doMaybeDeleteDomSensorEnvEntries"}) {
    // Earlier traces are dropped so that the first one left belongs to this handler. Only that one
    // is compared, since a handler may go on to run others; at() throws if there is none.
    recorder.takeTraces();
    slot->invoke(handler);
    EXPECT_THAT(recorder.takeTraces().at(0), testing::StartsWith(handler + std::string(": ")));
  }

  // With the child gone, the operation has something to create; the new child shows that the call
  // went through.
  slot->remove("sfpStatusReactor");
  slot->invoke("doMaybeCreateXcvrSpecificReactors");
  EXPECT_TRUE(objectOf(slot->read("sfpStatusReactor")));
  // Populating has already initialized the reactor, and a second time is refused.
  EXPECT_THAT([&] { slot->invoke("handleInitialized"); }, FailsCheck("!initialized()"));
}

TEST_F(GenericInterface, LooksUpReusesDeletesAndCreatesCollectionMembers) {
  auto const& adapter = plugin.adapter;
  Object const first = reactor(kSfp);
  Value const index = adapt(first)->read("physicalIndex");
  // The same request serves both purposes: while Ethernet1 has a reactor it returns that one, and
  // after the removal it creates another.
  auto const createOrReuse = [&] {
    return objectOf(adapter->instantiate(
        "xcvrStatusReactor", {status(kSfp), slotEntry(kSfp), index, "Ethernet1", device.tempConfig,
                              device.tempStatus, kSfp, false}));
  };
  EXPECT_EQ(createOrReuse(), first);
  EXPECT_EQ(objectOf(adapter->remove("xcvrStatusReactor", {"Ethernet1"})), first);
  EXPECT_FALSE(reactor(kSfp));
  // The test still holds the first reactor, so its address cannot have been used again and the
  // comparison is meaningful.
  EXPECT_NE(createOrReuse(), first);

  // This identifier stands for the swizzlerStatusReactor collection, as the read by name below
  // confirms.
  EXPECT_TRUE(objectOf(adapter->remove(0x10d, {"Ethernet3"})));
  Object const swizzler = objectOf(adapter->instantiate(0x10d, {status(kQsfp), plugin.object}));
  EXPECT_EQ(objectOf(adapter->read("swizzlerStatusReactor", {"Ethernet3"})), swizzler);
}

TEST_F(GenericInterface, WatchesThePluginToItsEndWithoutKeepingItAlive) {
  Lines told;
  plugin.adapter->watcherIs([&](Kiv::Name const& attribute, Kiv::Name const& key) {
    told.push_back(str(attribute) + str(key));
    // A key comes only with a change to a collection. The watcher is told after the member has
    // gone, so looking it up already gives null.
    if (!key.empty()) {
      EXPECT_FALSE(objectOf(plugin.adapter->read(attribute, {key})));
    }
  });
  Lines const inputs{"slotDir",   "xcvrDir", "envTempConfig", "envTempStatus", "diagsDir",
                     "attnTable", "xgc",     "fruEntMib",     "fruUtil"};
  // Each input must be set at first, so that clearing it is a real change. The notifications are
  // expected once each, in the order of the writes.
  for (std::string const& input : inputs) {
    EXPECT_TRUE(objectOf(plugin.adapter->read(input.c_str())));
    plugin.adapter->write(input.c_str(), nullptr);
  }
  EXPECT_EQ(std::exchange(told, {}), inputs);

  // This drops the last reference: neither the adapter nor its watcher keeps the plugin alive.
  // During its destruction the watcher can still read through the adapter, and afterwards the
  // adapter is over null.
  plugin.object = nullptr;
  EXPECT_THAT(told,
              testing::AllOf(testing::SizeIs(6), testing::Contains("xcvrStatusReactorEthernet5"),
                             testing::Contains("swizzlerStatusReactorEthernet3")));
  EXPECT_THAT([&] { plugin.adapter->read("slotDir"); }, Raises(HasSubstr("is over null")));
}

TEST_F(GenericInterface, WhatADyingObjectReleasesFindsItsAdapterOverNull) {
  int looks = 0;
  auto const lookAt = [&](Kiv::Ptr<Kiv::GenericIf> const& adapter, char const* attribute) {
    // The adapter is captured by value so that it is still there when the callback runs, while the
    // counter is captured by reference and shows that it ran at all.
    return [&looks, adapter, attribute] {
      ++looks;
      EXPECT_THAT([&] { adapter->read(attribute); }, Raises(HasSubstr("is over null")));
    };
  };

  auto config = Kiv::make<WithLastWords<Xcvr::XcvrConfig>>("Et9");
  Object slot = construct("Xcvr::XcvrStatusReactor",
                          {Kiv::make<Xcvr::XcvrStatus>("Et9", Xcvr::XcvrType::rj45, config, nullptr,
                                                       Xcvr::XcvrStatus::fixed),
                           nullptr, 1, "Et9", nullptr, nullptr, 1, false});
  config->lastWords = lookAt(adapt(slot), "xcvrName");
  // From here the configuration is held only through the status that the slot's reactor watches,
  // so dropping the reactor destroys all three. By the time the callback runs, the adapter must
  // already have let go of the dying reactor.
  config = nullptr;
  slot = nullptr;
  EXPECT_EQ(looks, 1);

  auto dir = Kiv::make<WithLastWords<Kiv::Dir>>("xcvr");
  dir->lastWords = lookAt(plugin.adapter, "xgc");
  // The exchange gives up the test's own reference, which leaves the plugin as the last holder of
  // the directory.
  plugin.adapter->write("xcvrDir", std::exchange(dir, nullptr));
  plugin.object = nullptr;
  EXPECT_EQ(looks, 2);
}

TEST_F(GenericInterface, AWatcherThatTakesThePluginWithItIsNotToldOfTheRemovals) {
  int calls = 0;
  plugin.adapter->watcherIs(
      [&calls, lastReference = std::move(plugin.object)](auto const&, auto const&) { ++calls; });
  plugin.adapter = nullptr;
  EXPECT_EQ(calls, 0);
  // The reactors went with the plugin, so nothing watches the status any more.
  EXPECT_THAT(status(kSfp)->notifiees(), IsEmpty());
}

TEST_F(GenericInterface, AWatcherMayDropItsOwnAdapter) {
  int calls = 0;
  auto watching = adapt(plugin.object);
  watching->watcherIs([&](auto const&, auto const&) {
    // This drops the adapter in the middle of its own notification. The next statement still uses
    // the closure's captures, so the closure must live until the call returns.
    watching = nullptr;
    ++calls;
  });
  plugin.adapter->write("xgc", nullptr);
  // The second write changes the attribute again, but the count stays at 1 because the watcher has
  // gone.
  plugin.adapter->write("xgc", device.xgc);
  EXPECT_EQ(calls, 1);
  EXPECT_THAT(plugin.object->notifiees(), IsEmpty());
}

TEST_F(GenericInterface, ATextNamesAnObjectForAsLongAsItLives) {
  Kiv::KivType const& type = Kiv::KivType::typeNode("Xcvr::XcvrStatusReactor");
  // The text holds no reference, and the temporary pointer ends with this statement. The object
  // lives on because the plugin's collection keeps it.
  Kiv::String8 const text = Kiv::valueToStrepOfRawPtr(reactor(kMbo).ptr(), &type);
  EXPECT_EQ(type.genericIf(text, true)->read("xcvrName").as<Kiv::String8>(), "Ethernet4");

  plugin.adapter->remove("xcvrStatusReactor", {"Ethernet4"});
  // Once the object has been removed, its text is refused instead of leading to a stale pointer.
  EXPECT_THAT([&] { type.genericIf(text, true); }, Raises(HasSubstr("names no object")));
}

TEST_F(GenericInterface, ARefusedRequestSaysWhyAndChangesNothing) {
  Kiv::GenericIf& p = *plugin.adapter;
  auto const slot = adapt(reactor(kSfp));
  Kiv::KivType const& pluginType = *plugin.object->fwkType();
  // Pairs each request with part of the error it must raise. They run in order on the same plugin
  // and reactor, so a request that wrongly succeeded would also upset the checks after the loop.
  std::pair<std::function<void()>, std::string> const cases[] = {
      {[&] { construct("Xcvr::Nothing", {}); }, "no type is named Xcvr::Nothing"},
      {[&] { construct("Xcvr::FruPluginHelper", {}); }, "expected 1 argument(s), got 0"},
      {[&] {
         // Arguments are counted from 1 in the message. The status is real but of another kind,
         // which the constructor must not accept.
         construct("Xcvr::SfpStatusReactor", {status(kQsfp), nullptr});
       },
       "argument 1: expected Xcvr::SfpStatus, got Xcvr::QsfpStatus"},
      {[&] { pluginType.genericIf(&p, false); }, "not an argument list"},
      {[&] { reactor(kSfp)->fwkType()->newEntity("x", nullptr); }, "cannot be created from a name"},
      {[&] { pluginType.genericIf(Kiv::String8("nonsense"), false); },
       "'nonsense' names no object"},
      {[&] { pluginType.genericIf_(nullptr, false)->invoke("doPopulateHardware"); },
       "is over null"},
      {[&] { pluginType.genericIf_(status(kSfp).ptr(), false)->read("name"); }, "is over null"},
      {[&] { p.read("nothing"); }, "Xcvr::FruPluginHelper has no attribute 'nothing'"},
      {[&] { p.read(0x104); }, "has no attribute 0x104"},
      {[&] { slot->read(Kiv::AttributeId{0}); }, "has no attribute"},
      {[&] { p.write("name", "x"); }, "Xcvr::FruPluginHelper::name is read-only"},
      {[&] { slot->write("xcvrStatus", status(kCfp2)); }, "xcvrStatus is read-only"},
      {[&] { slot->write("xcvrName", "x"); }, "xcvrName is read-only"},
      {[&] { adapt(plugin.object, true)->write("xgc", nullptr); },
       "can only be read through this adapter"},
      {[&] { adapt(plugin.object, true)->invoke("doPopulateHardware"); },
       "can only be read through this adapter"},
      {[&] { adapt(plugin.object, true)->remove("xcvrStatusReactor", {"Ethernet1"}); },
       "can only be read through this adapter"},
      {[&] { p.write("xgc", device.attnTable); },
       "expected Xcvr::Xgc, got Xcvr::ModelToAttenuation"},
      {[&] { slot->write("notifier", device.xgc); }, "expected Xcvr::XcvrStatus, got Xcvr::Xgc"},
      {[&] { slot->write("savedPresence", -1); }, "expected unsigned int, got -1"},
      {[&] { slot->write("initialized", 0); }, "expected bool, got 0"},
      {[&] {
         // The first argument is valid and only the second is wrong, so this also shows that all
         // are converted before the method runs: the directory must still be empty at the end.
         p.invoke("doCreateTopLevelDiags", {device.diagsDir, 3});
       },
       "argument 2: expected Kiv::String"},
      {[&] { p.remove("xcvrStatusReactor"); }, "expected 1 argument(s), got 0"},
      {[&] { p.invoke("slotDir"); }, "slotDir cannot be invoked"},
      {[&] { p.read("doPopulateHardware"); }, "doPopulateHardware cannot be read"},
      {[&] { slot->watcherIs([](auto const&, auto const&) {}); }, "only an entity can be watched"},
  };
  // Taken before the requests, so that a write which raised its error only after changing the
  // plugin would show.
  auto const changes = plugin.object->changeCount();
  for (auto const& [request, error] : cases) {
    EXPECT_THAT(request, Raises(HasSubstr(error)));
  }
  EXPECT_EQ(plugin.object->changeCount(), changes);
  EXPECT_EQ(objectOf(slot->read("xcvrStatus")), status(kSfp));
  EXPECT_TRUE(slot->read("initialized").as<bool>());
  EXPECT_EQ(device.diagsDir->test().size(), 0U);
}

}  // namespace
