// The schema of each shape of type: its constructor's parameter names, and its own attributes in
// order of registration. Hosts address attributes by these identifiers, so they are fixed.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "plugin/FruPluginHelper.h"
#include "plugin/SwizzlerStatusReactor.h"
#include "reactors/XcvrStatusReactor.h"
#include "registration/SchemaRow.h"

namespace Xcvr::Schema {

// The attribute that holds a watched entity is named after its type: "sfpStatus".
template <class Watched>
inline constexpr auto kNotifierName = [] {
  constexpr std::string_view typeName = Kiv::shortTypeName(Watched::kTypeName);
  // Has exactly the length of the name and no NUL at its end, so a user must take the size along
  // with the data pointer.
  std::array<char, typeName.size()> name{};
  std::ranges::copy(typeName, name.begin());
  // Holds for a name that begins with an ASCII capital: 'S' is 83, and 83 - 65 + 97 = 115 is 's'.
  name[0] = static_cast<char>(name[0] - 'A' + 'a');
  return name;
}();

// A reactor's own rows, between those that every reactor begins and ends with.
template <class R>
constexpr auto reactorRows(std::same_as<Row> auto... own) {
  using Notifiee = Kiv::PtrInterface::NotifieeConst;
  // The cast names one signature, without parameters and not const, so that an overloaded
  // kivFwkActivity still gives a single function to use as a template argument.
  constexpr auto activity =
      static_cast<Kiv::ActivityConfig* (Notifiee::*)()>(&Notifiee::kivFwkActivity);
  // A reference, because the row keeps only a view of these characters. A local copy would be gone
  // when the function returns.
  constexpr auto& notifierName = kNotifierName<typename R::Watched>;
  // The watched entity has two rows: 0x106 under the name of its type, which is registered and
  // read-only, and 0x107 as "notifier", which can be written but is not registered. A reactor's
  // own identifiers therefore begin at 0x108. Four rows come before its own and two after, so the
  // four of Status make an array of ten.
  return std::array{
      readOnly<activity>(Role::activity, "kivFwkActivity", kNoId),
      readOnly<&R::watched>(Role::notifier, {notifierName.data(), notifierName.size()}, 0x106),
      writable<&R::watched, &R::watchedIs>(Role::unregistered, "notifier", 0x107),
      readOnly<&R::name>(Role::name, "name", Kiv::Entity::kNameId),
      own...,
      frameworkMethod<&R::hasNotificationActiveIs, bool>("hasNotificationActiveIs",
                                                         "hasNotificationActiveIs"),
      frameworkMethod<&R::kivDoZombieReactors, void>("kivDoZombieReactors", "on"),
  };
}

// For the reactors that the plugin keeps in collections, Slot and Swizzler. Both pass it as the
// last of their own rows.
template <class R>
constexpr Row key() {
  return readOnly<&R::fwkKey>(Role::key, "fwkKey", kNoId);
}

// Status, DiagConfig and Config inherit these names because their constructors take the same two
// arguments. That lets child() describe a member of any of the three without being told its shape.
struct PerKind {
  static constexpr std::array kParameterNames{"notifier", "xcvrStatusReactor"};
};

// Fits only members whose shape derives from PerKind. CreateOrReuse must take exactly two
// parameters, in the order of the names there, or the call does not compile.
template <auto Get, auto CreateOrReuse, auto Delete>
constexpr Row child(std::string_view name, Kiv::AttributeId id) {
  return instantiating<Get, CreateOrReuse, Delete>(Role::child, name, id, PerKind::kParameterNames);
}

// An identifier means something only together with its type: 0x10a is `initialized` here, the
// activation key handler in DiagConfig and handleDiagConfig in Config. Code that looks up an
// attribute by number therefore has to give the type's full name too, as attributeName requires.
template <class R>
struct Status : PerKind {
  using Type = R;
  static constexpr auto kRows = reactorRows<R>(
      parameter<&R::xcvrStatusReactor>("xcvrStatusReactor", 0x108),
      handler<&R::handleActualIdEepromContents>("handleActualIdEepromContents", 0x109),
      state<&R::initialized, &R::initializedIs>("initialized", 0x10a),
      handler<&R::handleInitialized>("handleInitialized", 0x10b));
};

// Two handlers stand ahead of `initialized` where Status has one, which moves that row from 0x10a
// to 0x10b.
template <class R>
struct DiagConfig : PerKind {
  using Type = R;
  static constexpr auto kRows = reactorRows<R>(
      parameter<&R::xcvrStatusReactor>("xcvrStatusReactor", 0x108),
      handler<&R::handleOverrideIdEepromContents>("handleOverrideIdEepromContents", 0x109),
      handler<&R::handleOverrideIdEepromContentsActivationKey>(
          "handleOverrideIdEepromContentsActivationKey", 0x10a),
      state<&R::initialized, &R::initializedIs>("initialized", 0x10b),
      handler<&R::handleInitialized>("handleInitialized", 0x10c));
};

// The child row is the only one here that can instantiate and remove. Its member type has a
// library entry of its own, which must come before the entry of this type in kLibraryTypes.
template <class R>
struct Config : PerKind {
  using Type = R;
  static constexpr auto kRows = reactorRows<R>(
      parameter<&R::xcvrStatusReactor>("xcvrStatusReactor", 0x108),
      child<&R::diagConfigReactor, &R::diagConfigReactorIs, &R::diagConfigReactorDel>(
          "diagConfigReactor", 0x109),
      handler<&R::handleDiagConfig>("handleDiagConfig", 0x10a),
      state<&R::initialized, &R::initializedIs>("initialized", 0x10b),
      handler<&R::handleInitialized>("handleInitialized", 0x10c));
};

// Not a PerKind, because the second constructor argument is the plugin and not a slot's reactor.
// The shape is used twice: as an entry in the list of library types, and as the Member of a
// collection, which reads its Type and kParameterNames.
struct Swizzler {
  using R = SwizzlerStatusReactor;
  using Type = R;
  static constexpr std::array kParameterNames{"notifier", "fruPluginHelper"};
  static constexpr auto kRows =
      reactorRows<R>(parameter<&R::fruPluginHelper>("fruPluginHelper", 0x108),
                     handler<&R::handleSfpSwizzled>("handleSfpSwizzled", 0x109), key<R>());
};

struct Slot {
  using R = XcvrStatusReactor;
  using Type = R;
  // These follow the order of the constructor, not that of the rows: physicalIndex and xcvrName
  // are neighbours here, but eight children lie between 0x109 and 0x112 below. The eight names
  // fill the array in Schema::Parameters, so a ninth would need a larger one.
  static constexpr std::array kParameterNames{"notifier",   "xcvrSlotMibEntry", "physicalIndex",
                                              "xcvrName",   "envTempConfig",    "envTempStatus",
                                              "xcvrSlotId", "sfpSwizzled"};
  // The identifiers run without a gap from 0x108 to 0x123. doMaybeDeleteDomSensorMibEntries is a
  // method and not a handler because it takes a parameter: handler() passes an empty list of
  // names, which fits only a function without parameters. The choice also decides the route, since
  // a handler is registered as a plain attribute and a method as a scoped one.
  static constexpr auto kRows = reactorRows<R>(
      parameter<&R::xcvrSlotMibEntry>("xcvrSlotMibEntry", 0x108),
      parameter<&R::physicalIndex>("physicalIndex", 0x109),
      child<&R::sfpConfigReactor, &R::sfpConfigReactorIs, &R::sfpConfigReactorDel>(
          "sfpConfigReactor", 0x10a),
      child<&R::sfpStatusReactor, &R::sfpStatusReactorIs, &R::sfpStatusReactorDel>(
          "sfpStatusReactor", 0x10b),
      child<&R::qsfpConfigReactor, &R::qsfpConfigReactorIs, &R::qsfpConfigReactorDel>(
          "qsfpConfigReactor", 0x10c),
      child<&R::qsfpStatusReactor, &R::qsfpStatusReactorIs, &R::qsfpStatusReactorDel>(
          "qsfpStatusReactor", 0x10d),
      child<&R::mboConfigReactor, &R::mboConfigReactorIs, &R::mboConfigReactorDel>(
          "mboConfigReactor", 0x10e),
      child<&R::mboStatusReactor, &R::mboStatusReactorIs, &R::mboStatusReactorDel>(
          "mboStatusReactor", 0x10f),
      child<&R::cfp2ConfigReactor, &R::cfp2ConfigReactorIs, &R::cfp2ConfigReactorDel>(
          "cfp2ConfigReactor", 0x110),
      child<&R::cfp2StatusReactor, &R::cfp2StatusReactorIs, &R::cfp2StatusReactorDel>(
          "cfp2StatusReactor", 0x111),
      parameter<&R::xcvrName>("xcvrName", 0x112),
      parameter<&R::envTempConfig>("envTempConfig", 0x113),
      parameter<&R::envTempStatus>("envTempStatus", 0x114),
      parameter<&R::xcvrSlotId>("xcvrSlotId", 0x115),
      parameter<&R::sfpSwizzled>("sfpSwizzled", 0x116),
      state<&R::savedPresence, &R::savedPresenceIs>("savedPresence", 0x117),
      state<&R::presenceLogged, &R::presenceLoggedIs>("presenceLogged", 0x118),
      handler<&R::handlePresence>("handlePresence", 0x119),
      handler<&R::doMaybeCreateXcvrSpecificReactors>("doMaybeCreateXcvrSpecificReactors", 0x11a),
      handler<&R::handleIdEepromContents>("handleIdEepromContents", 0x11b),
      handler<&R::doCopyXcvrPropertiesIntoMibEntry>("doCopyXcvrPropertiesIntoMibEntry", 0x11c),
      handler<&R::doMaybeLogXcvrInserted>("doMaybeLogXcvrInserted", 0x11d),
      handler<&R::doMaybeCreateDomSensorMibEntries>("doMaybeCreateDomSensorMibEntries", 0x11e),
      handler<&R::doMaybeCreateDomSensorEnvEntries>("doMaybeCreateDomSensorEnvEntries", 0x11f),
      method<&R::doMaybeDeleteDomSensorMibEntries>("doMaybeDeleteDomSensorMibEntries", 0x120,
                                                   "xcvrMibEntry"),
      handler<&R::doMaybeDeleteDomSensorEnvEntries>("doMaybeDeleteDomSensorEnvEntries", 0x121),
      state<&R::initialized, &R::initializedIs>("initialized", 0x122),
      handler<&R::handleInitialized>("handleInitialized", 0x123), key<R>());
};

// The type of Delete picks the deleter by key from its overloads.
template <class Member, auto Get, auto CreateOrReuse,
          Kiv::Ptr<typename Member::Type> (FruPluginHelper::*Delete)(Kiv::Name)>
constexpr Row collection(std::string_view name, Kiv::AttributeId id) {
  // The names are those of the member's constructor, so CreateOrReuse must take as many parameters
  // in the same order: eight for Slot, two for Swizzler.
  return instantiating<Get, CreateOrReuse, Delete>(Role::collection, name, id,
                                                   Member::kParameterNames);
}

// Does not go through reactorRows, so it has no activity, notifier or name row of its own. What
// its base type has reaches the descriptor through inheritAttributes.
struct Plugin {
  using P = FruPluginHelper;
  using Type = P;
  static constexpr std::array kParameterNames{"name"};
  // A method's role follows from its return type: void gives Role::method, anything else
  // Role::methodWithResult, and the second flag word is then 0x410 instead of 0x400. Names are
  // given in the order of the function's parameters, and a wrong number of them does not compile.
  static constexpr std::array kRows{
      input<&P::slotDir, &P::slotDirIs>("slotDir", P::kSlotDirId),
      input<&P::xcvrDir, &P::xcvrDirIs>("xcvrDir", P::kXcvrDirId),
      input<&P::envTempConfig, &P::envTempConfigIs>("envTempConfig", P::kEnvTempConfigId),
      input<&P::envTempStatus, &P::envTempStatusIs>("envTempStatus", P::kEnvTempStatusId),
      input<&P::diagsDir, &P::diagsDirIs>("diagsDir", P::kDiagsDirId),
      input<&P::attnTable, &P::attnTableIs>("attnTable", P::kAttnTableId),
      input<&P::xgc, &P::xgcIs>("xgc", P::kXgcId),
      input<&P::fruEntMib, &P::fruEntMibIs>("fruEntMib", P::kFruEntMibId),
      input<&P::fruUtil, &P::fruUtilIs>("fruUtil", P::kFruUtilId),
      collection<Slot, &P::xcvrStatusReactor, &P::xcvrStatusReactorIs, &P::xcvrStatusReactorDel>(
          "xcvrStatusReactor", P::kXcvrStatusReactorId),
      collection<Swizzler, &P::swizzlerStatusReactor, &P::swizzlerStatusReactorIs,
                 &P::swizzlerStatusReactorDel>("swizzlerStatusReactor",
                                               P::kSwizzlerStatusReactorId),
      handler<&P::doPopulateHardware>("doPopulateHardware", P::kDoPopulateHardwareId),
      method<&P::doCreateTopLevelDiags>("doCreateTopLevelDiags", P::kDoCreateTopLevelDiagsId,
                                        "xcvrDiagsDir", "sliceId"),
      method<&P::doCreateIndividualDiags>("doCreateIndividualDiags", P::kDoCreateIndividualDiagsId,
                                          "xcvrDiagsDir", "inv", "xcvrName"),
      method<&P::labelFromIntfName>("labelFromIntfName", P::kLabelFromIntfNameId, "name",
                                    "maxLanes", "swizzled"),
  };
};

}  // namespace Xcvr::Schema
