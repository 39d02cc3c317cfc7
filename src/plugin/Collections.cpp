// The plug-in object's two keyed collections of reactors. Each operation that announces, traces or
// logs holds the object meanwhile, because the host's callback may drop the last reference to it.
#include <string_view>
#include <utility>

#include "kiv/Errors.h"
#include "kiv/Value.h"
#include "plugin/FruPluginHelper.h"
#include "plugin/Required.h"

namespace Xcvr {
namespace {

// The using-declaration makes Kiv's conversions candidates, while the unqualified call also finds
// overloads in the namespace of the value's own type.
Kiv::String8 printed(auto const& value) {
  using Kiv::valueToStrep;
  return valueToStrep(value);
}

// Chosen over the general form for a `Ptr`, and prints from the raw pointer and its type.
template <class T>
Kiv::String8 printed(Kiv::Ptr<T> const& object) {
  return Kiv::valueToStrepOfRawPtr(object.ptr(), T::_fwkType());
}

// Returns quietly when the values are equal. Otherwise the error names the argument, then the
// value given, then the one stored.
template <class T>
void requireSame(std::string_view argument, T const& given, T const& stored) {
  if (given != stored) {
    Kiv::throwNameInUseException(Kiv::String8::concat(
        {"Reinstantiating the pointer interface where constructor parameter attribute _", argument,
         " has a different value of ", printed(given), " than the current value of ",
         printed(stored), " not allowed"}));
  }
}

// Does not look for a member of the same name; `memberIs` has done so before it gets here. The
// returned reference is the caller's own, besides the map's entry.
template <class Member>
Kiv::Ptr<Member> insert(FruPluginHelper::ReactorMap<Member>& members, Kiv::Ptr<Member> member) {
  members.newMember(*member);
  return member;
}

}  // namespace

// Finds or creates the member that has the status's name. `create` runs only when there is none,
// and `compareArguments` only when there is one; both are called before this returns, so they may
// capture the caller's arguments by reference.
template <class Member>
Kiv::Ptr<Member> FruPluginHelper::memberIs(Collection<Member>& collection,
                                           Kiv::Ptr<typename Member::Watched> const& status,
                                           auto const& create, auto const& compareArguments) {
  Kiv::Ptr<FruPluginHelper> const self = this;
  Kiv::Name const key = required(status, "the status for a new ", Member::kTypeName)->name();
  if (Kiv::Ptr<Member> existing = collection.members[key]) {
    // The member is re-pointed before its arguments are compared. If the comparison throws, the
    // new status therefore stays in place and the count is not raised. A member that passes is
    // counted but not announced, since no key came or went.
    existing->notifierIs(status);
    compareArguments(*existing);
    changeCountInc();
    return existing;
  }
  Kiv::Ptr<Member> created = create();
  changeCountInc();
  (this->*collection.announce)(key);
  // Switched on last: during the announcement a notifiee can already look the member up by its
  // key, but this call has not yet activated it.
  created->hasNotificationActiveIs(true);
  return created;
}

// Removes first and announces second, so a notifiee that looks up the key no longer finds this
// member. The by-value `member` keeps the reactor alive through the announcement and the switching
// off. A null member, or one that is no longer in the map, gives null with nothing counted or
// announced.
template <class Member>
Kiv::Ptr<Member> FruPluginHelper::memberDel(Collection<Member>& collection,
                                            Kiv::Ptr<Member> member) {
  Kiv::Ptr<FruPluginHelper> const self = this;
  if (!member || !collection.members.deleteMember(*member)) {
    return nullptr;
  }
  changeCountInc();
  try {
    (this->*collection.announce)(member->fwkKey());
  } catch (...) {
    // Nothing leads to the member any more, so it could never be switched off later.
    member->hasNotificationActiveIs(false);
    throw;
  }
  member->hasNotificationActiveIs(false);
  return member;
}

// Each member is counted and announced separately. The loop removes the member on which the
// iterator stands and only then advances, so it relies on the iterator surviving that removal.
template <class Member>
void FruPluginHelper::memberDelAll(Collection<Member>& collection) {
  Kiv::Ptr<FruPluginHelper> const self = this;
  for (auto at = collection.members.iterator(); at; at.advance()) {
    memberDel<Member>(collection, at.ptr());
  }
}

// Gives null when no member has the key, which is what `memberIs` and the deletion by key build
// on.
Kiv::Ptr<XcvrStatusReactor> FruPluginHelper::xcvrStatusReactor(Kiv::Name const& key) const {
  return slotReactors_.members[key];
}

// Leaves out the counting and the switching on, which `memberIs` adds around it.
Kiv::Ptr<XcvrStatusReactor> FruPluginHelper::newXcvrStatusReactor(
    Kiv::Ptr<XcvrStatus> const& xcvrStatus, Kiv::Ptr<EntityMib::XcvrSlot> const& xcvrSlotMibEntry,
    EntityMib::PhysicalIndex physicalIndex, Kiv::String8 xcvrName,
    Kiv::Ptr<Environment::Temperature::Config> const& envTempConfig,
    Kiv::Ptr<Environment::Temperature::Status> const& envTempStatus,
    EntityMib::ParentIndex xcvrSlotId, bool sfpSwizzled) {
  Kiv::Ptr<FruPluginHelper> const self = this;
  return insert(slotReactors_.members,
                XcvrStatusReactor::XcvrStatusReactorIs(xcvrStatus, xcvrSlotMibEntry, physicalIndex,
                                                       std::move(xcvrName), envTempConfig,
                                                       envTempStatus, xcvrSlotId, sfpSwizzled));
}

Kiv::Ptr<XcvrStatusReactor> FruPluginHelper::xcvrStatusReactorIs(
    Kiv::Ptr<XcvrStatus> const& xcvrStatus, Kiv::Ptr<EntityMib::XcvrSlot> const& xcvrSlotMibEntry,
    EntityMib::PhysicalIndex physicalIndex, Kiv::String8 xcvrName,
    Kiv::Ptr<Environment::Temperature::Config> const& envTempConfig,
    Kiv::Ptr<Environment::Temperature::Status> const& envTempStatus,
    EntityMib::ParentIndex xcvrSlotId, bool sfpSwizzled) {
  auto const create = [&] {
    return newXcvrStatusReactor(xcvrStatus, xcvrSlotMibEntry, physicalIndex, xcvrName,
                                envTempConfig, envTempStatus, xcvrSlotId, sfpSwizzled);
  };
  // Covers the seven arguments other than the status. The first difference throws, so if both the
  // index and the name differ, the error mentions only `physicalIndex`.
  return memberIs(slotReactors_, xcvrStatus, create, [&](XcvrStatusReactor const& member) {
    requireSame("xcvrSlotMibEntry", xcvrSlotMibEntry, member.xcvrSlotMibEntry());
    requireSame("physicalIndex", physicalIndex, member.physicalIndex());
    requireSame("xcvrName", xcvrName, member.xcvrName());
    requireSame("envTempConfig", envTempConfig, member.envTempConfig());
    requireSame("envTempStatus", envTempStatus, member.envTempStatus());
    requireSame("xcvrSlotId", xcvrSlotId, member.xcvrSlotId());
    requireSame("sfpSwizzled", sfpSwizzled, member.sfpSwizzled());
  });
}

// Reached through the collection's `announce` pointer, both for a new member and for a removed
// one. The explicit template arguments pick the callback overload that takes the key.
void FruPluginHelper::xcvrStatusReactorNotify(Kiv::Name key) {
  notify<NotifieeConst, Kiv::Name>(kXcvrStatusReactorId, &NotifieeConst::onXcvrStatusReactor, key);
}

// An unknown key turns into a null member, which `memberDel` hands back as null.
Kiv::Ptr<XcvrStatusReactor> FruPluginHelper::xcvrStatusReactorDel(Kiv::Name key) {
  return memberDel(slotReactors_, xcvrStatusReactor(key));
}

// Leaves the iterator where it is; advancing it is up to the caller, as in the destructor's loop.
Kiv::Ptr<XcvrStatusReactor> FruPluginHelper::xcvrStatusReactorDel(
    ReactorMap<XcvrStatusReactor>::Iterator& at) {
  return memberDel<XcvrStatusReactor>(slotReactors_, at.ptr());
}

void FruPluginHelper::xcvrStatusReactorDelAll() { memberDelAll(slotReactors_); }

Kiv::Ptr<SwizzlerStatusReactor> FruPluginHelper::swizzlerStatusReactor(Kiv::Name const& key) const {
  return swizzlers_.members[key];
}

Kiv::Ptr<SwizzlerStatusReactor> FruPluginHelper::newSwizzlerStatusReactor(
    Kiv::Ptr<QsfpStatus> const& qsfpStatus, FruPluginHelper* fruPluginHelper) {
  return insert(swizzlers_.members,
                SwizzlerStatusReactor::SwizzlerStatusReactorIs(qsfpStatus, fruPluginHelper));
}

Kiv::Ptr<SwizzlerStatusReactor> FruPluginHelper::swizzlerStatusReactorIs(
    Kiv::Ptr<QsfpStatus> const& qsfpStatus, FruPluginHelper* fruPluginHelper) {
  auto const create = [&] { return newSwizzlerStatusReactor(qsfpStatus, fruPluginHelper); };
  return memberIs(swizzlers_, qsfpStatus, create, [&](SwizzlerStatusReactor const& member) {
    // The type is spelled out because a raw pointer is compared with a `Ptr`, and deduction from
    // the two would disagree.
    requireSame<Kiv::Ptr<FruPluginHelper>>("fruPluginHelper", fruPluginHelper,
                                           member.fruPluginHelper());
  });
}

void FruPluginHelper::swizzlerStatusReactorNotify(Kiv::Name key) {
  notify<NotifieeConst, Kiv::Name>(kSwizzlerStatusReactorId,
                                   &NotifieeConst::onSwizzlerStatusReactor, key);
}

Kiv::Ptr<SwizzlerStatusReactor> FruPluginHelper::swizzlerStatusReactorDel(Kiv::Name key) {
  return memberDel(swizzlers_, swizzlerStatusReactor(key));
}

Kiv::Ptr<SwizzlerStatusReactor> FruPluginHelper::swizzlerStatusReactorDel(
    ReactorMap<SwizzlerStatusReactor>::Iterator& at) {
  return memberDel<SwizzlerStatusReactor>(swizzlers_, at.ptr());
}

void FruPluginHelper::swizzlerStatusReactorDelAll() { memberDelAll(swizzlers_); }

}  // namespace Xcvr
