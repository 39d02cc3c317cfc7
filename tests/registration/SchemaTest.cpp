// The schema as the framework has it after the load, against expectations written out by hand.
// An attribute reads "name type id flags/flags flavour parameters", numbers in hexadecimal, where
// the flavour is "i" and the introspection flags, or "k" and the attribute kind.
#include <algorithm>
#include <regex>

#include "kiv/IntrospectionReactor.h"
#include "kiv/Loader.h"
#include "support/Recorder.h"

namespace {

// Each of these strings is what readBack prints after an attribute's id: a space, the two flag
// words and the flavour. So "name Kiv::Name 85" + kName reads "name Kiv::Name 85 220001/400 i0".
// They must stay above the lists that use them, because objects at namespace scope in one file are
// initialized in order of definition, and a list built earlier would append a string that is not
// yet constructed.
std::string const kActivity = " 8000001/400 i0";
std::string const kNotifier = " 8220001/400 i0";
std::string const kName = " 220001/400 i0";
std::string const kKey = " 200001/400 i0";
// Differs from kReference in a single bit of the first word, 18220109 against 8220109. kValue in
// turn lacks the 8000000 that kReference has.
std::string const kOwner = " 18220109/40000400 i2";
std::string const kReference = " 8220109/40000400 i2";
std::string const kValue = " 220109/40000400 i2";
std::string const kState = " 220103/400 i2";
std::string const kInput = " 8220143/400 i2";
std::string const kHandler = " 20001/400 i8";
std::string const kMethod = " 20001/400 k8";
std::string const kChild = " 8220103/10000400 k2";
std::string const kCollection = " 9a20143/10000400 k22";
std::string const kFrameworkMethod = " 1/400 k8";

std::string const kServed = " xcvrStatusReactor:Xcvr::XcvrStatusReactor";
std::string const kSwizzlerParameters =
    " notifier:Xcvr::QsfpStatus fruPluginHelper:Xcvr::FruPluginHelper";
// Used both in the heading of kSlotReactor and in the plug-in's collection of those reactors,
// since a collection attribute lists the constructor parameters of its member type. A change to
// that constructor shows in both places.
std::string const kSlotParameters =
    " notifier:Xcvr::XcvrStatus xcvrSlotMibEntry:EntityMib::XcvrSlot"
    " physicalIndex:EntityMib::PhysicalIndex xcvrName:Kiv::String"
    " envTempConfig:Environment::Temperature::Config envTempStatus:Environment::Temperature::Status"
    " xcvrSlotId:EntityMib::ParentIndex sfpSwizzled:bool";

// Puts a reactor's own attributes between those that the reactors here share: the heading and four
// attributes before them, two after. The order is that of the type record, not of the ids, which
// run 104, 0, 106, 85, then the own ones from 108, then 0 twice. The notifier is passed as name
// and type only, as its id and flags are added here.
Lines reactor(std::string const& heading, std::string const& notifier, Lines const& own) {
  Lines lines{heading + " : Kiv::Entity::NotifieeConst",
              "isRegisteredNotifiee Kiv::Builtin<bool> 104 0/0 i0",
              "kivFwkActivity Kiv::ActivityConfig 0" + kActivity, notifier + " 106" + kNotifier,
              "name Kiv::Name 85" + kName};
  lines.insert(lines.end(), own.begin(), own.end());
  lines.push_back("hasNotificationActiveIs Kiv::Builtin<bool> 0" + kFrameworkMethod +
                  " hasNotificationActiveIs:bool");
  lines.push_back("kivDoZombieReactors Kiv::Builtin<void*> 0" + kFrameworkMethod + " on:bool");
  return lines;
}

// These three are written for SFP; ofKind gives their twins.
Lines const kStatusReactor = reactor(
    "Xcvr::SfpStatusReactor notifier:Xcvr::SfpStatus" + kServed, "sfpStatus Xcvr::SfpStatus",
    {"xcvrStatusReactor Xcvr::XcvrStatusReactor 108" + kOwner,
     "handleActualIdEepromContents Kiv::Builtin<void*> 109" + kHandler,
     "initialized Kiv::Builtin<bool> 10a" + kState,
     "handleInitialized Kiv::Builtin<void*> 10b" + kHandler});

Lines const kDiagConfigReactor =
    reactor("Xcvr::SfpDiagConfigReactor notifier:Xcvr::SfpDiagConfig" + kServed,
            "sfpDiagConfig Xcvr::SfpDiagConfig",
            {"xcvrStatusReactor Xcvr::XcvrStatusReactor 108" + kOwner,
             "handleOverrideIdEepromContents Kiv::Builtin<void*> 109" + kHandler,
             "handleOverrideIdEepromContentsActivationKey Kiv::Builtin<void*> 10a" + kHandler,
             "initialized Kiv::Builtin<bool> 10b" + kState,
             "handleInitialized Kiv::Builtin<void*> 10c" + kHandler});

Lines const kConfigReactor = reactor("Xcvr::SfpConfigReactor notifier:Xcvr::SfpConfig" + kServed,
                                     "sfpConfig Xcvr::SfpConfig",
                                     {"xcvrStatusReactor Xcvr::XcvrStatusReactor 108" + kOwner,
                                      "diagConfigReactor Xcvr::SfpDiagConfigReactor 109" + kChild +
                                          " notifier:Xcvr::SfpDiagConfig" + kServed,
                                      "handleDiagConfig Kiv::Builtin<void*> 10a" + kHandler,
                                      "initialized Kiv::Builtin<bool> 10b" + kState,
                                      "handleInitialized Kiv::Builtin<void*> 10c" + kHandler});

// Takes the list by value, so the SFP list stays as it is and can be turned into each of the other
// kinds.
Lines ofKind(Lines lines, char const* upper, char const* lower) {
  for (std::string& line : lines) {
    // The inner pass renames types anywhere in the line, the outer one an attribute name at its
    // start: "sfpStatus Xcvr::SfpStatus" becomes "sfpStatus Xcvr::QsfpStatus", then "qsfpStatus
    // Xcvr::QsfpStatus". The anchor is needed because "Qsfp" itself contains "sfp"; without it the
    // type would end up as "QqsfpStatus".
    line = std::regex_replace(std::regex_replace(line, std::regex("Sfp"), upper),
                              std::regex("^sfp"), lower);
  }
  return lines;
}

Lines const kSwizzler =
    reactor("Xcvr::SwizzlerStatusReactor" + kSwizzlerParameters, "qsfpStatus Xcvr::QsfpStatus",
            {"fruPluginHelper Xcvr::FruPluginHelper 108" + kOwner,
             "handleSfpSwizzled Kiv::Builtin<void*> 109" + kHandler, "fwkKey Kiv::Name 0" + kKey});

// The child's type is the watched type with "Reactor" added, and its parameters are those of that
// reactor's constructor. With "SfpStatus" and "10b" the line begins "sfpStatusReactor
// Xcvr::SfpStatusReactor 10b" and ends with the notifier and the served reactor.
std::string child(std::string const& name, std::string const& watched, std::string const& id) {
  return name + " Xcvr::" + watched + "Reactor " + id + kChild + " notifier:Xcvr::" + watched +
         kServed;
}

// This list covers all the kinds at once and must not go through ofKind, which would rename the
// SFP children and turn sfpSwizzled into, say, qsfpSwizzled.
Lines const kSlotReactor =
    reactor("Xcvr::XcvrStatusReactor" + kSlotParameters, "xcvrStatus Xcvr::XcvrStatus",
            {"xcvrSlotMibEntry EntityMib::XcvrSlot 108" + kReference,
             "physicalIndex EntityMib::PhysicalIndex 109" + kValue,
             child("sfpConfigReactor", "SfpConfig", "10a"),
             child("sfpStatusReactor", "SfpStatus", "10b"),
             child("qsfpConfigReactor", "QsfpConfig", "10c"),
             child("qsfpStatusReactor", "QsfpStatus", "10d"),
             child("mboConfigReactor", "MboConfig", "10e"),
             child("mboStatusReactor", "MboStatus", "10f"),
             child("cfp2ConfigReactor", "Cfp2Config", "110"),
             child("cfp2StatusReactor", "Cfp2Status", "111"),
             "xcvrName Kiv::Builtin<Kiv::String8> 112" + kValue,
             "envTempConfig Environment::Temperature::Config 113" + kReference,
             "envTempStatus Environment::Temperature::Status 114" + kReference,
             "xcvrSlotId EntityMib::ParentIndex 115" + kValue,
             "sfpSwizzled Kiv::Builtin<bool> 116" + kValue,
             "savedPresence Kiv::Builtin<unsigned int> 117" + kState,
             "presenceLogged Kiv::Builtin<bool> 118" + kState,
             "handlePresence Kiv::Builtin<void*> 119" + kHandler,
             "doMaybeCreateXcvrSpecificReactors Kiv::Builtin<void*> 11a" + kHandler,
             "handleIdEepromContents Kiv::Builtin<void*> 11b" + kHandler,
             "doCopyXcvrPropertiesIntoMibEntry Kiv::Builtin<void*> 11c" + kHandler,
             "doMaybeLogXcvrInserted Kiv::Builtin<void*> 11d" + kHandler,
             "doMaybeCreateDomSensorMibEntries Kiv::Builtin<void*> 11e" + kHandler,
             "doMaybeCreateDomSensorEnvEntries Kiv::Builtin<void*> 11f" + kHandler,
             "doMaybeDeleteDomSensorMibEntries Kiv::Builtin<void*> 120" + kMethod +
                 " xcvrMibEntry:EntityMib::Xcvr",
             "doMaybeDeleteDomSensorEnvEntries Kiv::Builtin<void*> 121" + kHandler,
             "initialized Kiv::Builtin<bool> 122" + kState,
             "handleInitialized Kiv::Builtin<void*> 123" + kHandler,
             "fwkKey Kiv::Name 0" + kKey});

// The base here is Kiv::Entity, so the lines that reactor() adds do not apply, and name has the
// flags 0/0 instead of kName. The flags of labelFromIntfName are spelled out because its second
// word is 410, where kMethod has 400.
Lines const kPlugin{
    "Xcvr::FruPluginHelper name:Kiv::Name : Kiv::Entity",
    "name Kiv::Name 85 0/0 i0",
    "slotDir Inventory::Xcvr::SlotDir 102" + kInput,
    "xcvrDir Kiv::Dir 103" + kInput,
    "envTempConfig Environment::Temperature::Config 105" + kInput,
    "envTempStatus Environment::Temperature::Status 106" + kInput,
    "diagsDir Diags::Dir 107" + kInput,
    "attnTable Xcvr::ModelToAttenuation 108" + kInput,
    "xgc Xcvr::Xgc 109" + kInput,
    "fruEntMib EntityMib::Card 10a" + kInput,
    "fruUtil Fru::FruUtil 10b" + kInput,
    "xcvrStatusReactor Xcvr::XcvrStatusReactor 10c" + kCollection + kSlotParameters +
        " keyed by name:Kiv::Name",
    "swizzlerStatusReactor Xcvr::SwizzlerStatusReactor 10d" + kCollection + kSwizzlerParameters +
        " keyed by name:Kiv::Name",
    "doPopulateHardware Kiv::Builtin<void*> 10e" + kHandler,
    "doCreateTopLevelDiags Kiv::Builtin<void*> 10f" + kMethod +
        " xcvrDiagsDir:Diags::Dir sliceId:Kiv::String",
    "doCreateIndividualDiags Kiv::Builtin<void*> 110" + kMethod +
        " xcvrDiagsDir:Diags::Dir inv:Inventory::Xcvr::Slot xcvrName:Kiv::String",
    "labelFromIntfName Kiv::Builtin<Kiv::String8> 111 20001/410 k8 name:Kiv::String maxLanes:int "
    "swizzled:bool",
};

// Gives " name:type" for each parameter, with a leading space, and nothing for an empty list.
std::string printed(std::vector<Kiv::Name> const& names, std::vector<Kiv::Name> const& types) {
  std::string text;
  // Running to the longer length makes at() throw std::out_of_range when the two lists differ in
  // size, so a missing name or type fails the test instead of being cut off.
  for (std::size_t i = 0; i < std::max(names.size(), types.size()); ++i) {
    text += " " + str(names.at(i)) + ":" + str(types.at(i));
  }
  return text;
}

// Turns one type record into the form of the lists above, heading first, then one line for each
// attribute. On the way it checks that the record, the type's scope and the type's queue agree on
// the attributes. It can only use EXPECT macros for this, as the ASSERT ones need a function that
// returns void.
Lines readBack(Kiv::IntrospectionReactor::TypeRecord const& record) {
  Kiv::KivType const& type = *record.type;
  Lines lines{str(record.fullName) +
              printed(type.constructorArgNameQ(), type.constructorArgTypeQ()) + " : " +
              str(record.base->fullName())};
  // Walks the type's own queue in step with the record's list, so that a difference in order shows
  // up and not just a difference in content.
  Kiv::KivType::KivAttributeQ::IteratorConst queued(type.attributeQ());
  for (auto const& attribute : record.attributes) {
    auto const& each = attribute->definition();
    EXPECT_EQ(type.attributeScope().attr(each.name), attribute);
    // The iterator is tested before it is dereferenced, so a queue that ends too early is reported
    // as a failure under the attribute's name. Comparing addresses demands the very same
    // definition, not an equal one.
    EXPECT_TRUE(queued && &queued->definition() == &each) << each.name;
    queued.advance();
    // A keyed attribute must point to the name attribute of the type that holds it; one without a
    // key must have null here.
    EXPECT_EQ(each.first, each.keyType ? type.attributeScope().attr("name") : nullptr);
    EXPECT_FALSE(each.second);

    // The flavour depends on whether a kind is present, not on its value: with kind 22 the line
    // has "k22", without one it has "i" and the introspection flags. For a keyed attribute
    // printed() is used again with lists of one element, which gives " keyed by name:Kiv::Name".
    lines.push_back(
        str(Kiv::format("%s %s %x %x/%x %c%x", each.name.charPtr(), each.type->fullName().charPtr(),
                        each.id, each.flags.word0, each.flags.word1, each.kind ? 'k' : 'i',
                        each.kind.value_or(each.introspectionFlags))) +
        printed(each.parameterNames, each.parameterTypes) +
        (each.keyType ? " keyed by" + printed({each.keyAttrName}, {each.keyType->fullName()})
                      : ""));
  }
  return lines;
}

// The position in this list is part of the expectation, as records are compared index by index.
// For each kind the diagnostics reactor comes directly before the configuration reactor that has
// it as a child, and the slot reactor follows all the reactors it has as children.
TEST(Schema, EveryTypeIsRegisteredInOrderWithAllItsAttributes) {
  std::vector<Lines> const expected{
      kStatusReactor,
      kSwizzler,
      ofKind(kStatusReactor, "Qsfp", "qsfp"),
      ofKind(kStatusReactor, "Mbo", "mbo"),
      ofKind(kStatusReactor, "Cfp2", "cfp2"),
      kDiagConfigReactor,
      kConfigReactor,
      ofKind(kDiagConfigReactor, "Qsfp", "qsfp"),
      ofKind(kConfigReactor, "Qsfp", "qsfp"),
      ofKind(kDiagConfigReactor, "Mbo", "mbo"),
      ofKind(kConfigReactor, "Mbo", "mbo"),
      ofKind(kDiagConfigReactor, "Cfp2", "cfp2"),
      ofKind(kConfigReactor, "Cfp2", "cfp2"),
      kSlotReactor,
      kPlugin,
  };
  // The load has to come before types() is read, and the object stays in scope until the last
  // record has been compared.
  Kiv::Library const library(XCVRFRU_LIBRARY);
  auto const& types = Kiv::IntrospectionReactor::global()->types();
  // This must stop the test, because the loop runs over types.size() and would read past the end
  // of expected if there were more types than lists.
  ASSERT_EQ(types.size(), expected.size());
  for (std::size_t i = 0; i < types.size(); ++i) {
    EXPECT_THAT(readBack(types[i]), testing::ElementsAreArray(expected[i]));
  }
}

}  // namespace
