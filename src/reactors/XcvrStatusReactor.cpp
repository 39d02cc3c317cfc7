// The slot reactor's life: construction, children and teardown.
#include "reactors/XcvrStatusReactor.h"

#include <utility>

#include "kiv/Errors.h"
#include "registration/Trace.h"

namespace Xcvr {
namespace {

// Turns a config or status whose class does not fit the slot's type into a failed check that
// carries checkText, so that no child is created over a null pointer.
template <class T, class U>
Kiv::Ptr<T> checkedCast(Kiv::Ptr<U> const& entity, std::string_view checkText) {
  Kiv::Ptr<T> result = Kiv::dynamicCast<T>(entity);
  Kiv::check(result, checkText);
  return result;
}

}  // namespace

// The way in for callers: the constructor is private, and Reactor, which is a friend, reaches it
// through create().
Kiv::Ptr<XcvrStatusReactor> XcvrStatusReactor::XcvrStatusReactorIs(
    Kiv::Ptr<XcvrStatus> const& xcvrStatus, Kiv::Ptr<EntityMib::XcvrSlot> const& xcvrSlotMibEntry,
    EntityMib::PhysicalIndex physicalIndex, Kiv::String8 xcvrName,
    Kiv::Ptr<Environment::Temperature::Config> const& envTempConfig,
    Kiv::Ptr<Environment::Temperature::Status> const& envTempStatus,
    EntityMib::ParentIndex xcvrSlotId, bool sfpSwizzled) {
  return create(xcvrStatus, xcvrSlotMibEntry, physicalIndex, std::move(xcvrName), envTempConfig,
                envTempStatus, xcvrSlotId, sfpSwizzled);
}

XcvrStatusReactor::XcvrStatusReactor(Kiv::Ptr<XcvrStatus> const& xcvrStatus,
                                     Kiv::Ptr<EntityMib::XcvrSlot> xcvrSlotMibEntry,
                                     EntityMib::PhysicalIndex physicalIndex, Kiv::String8 xcvrName,
                                     Kiv::Ptr<Environment::Temperature::Config> envTempConfig,
                                     Kiv::Ptr<Environment::Temperature::Status> envTempStatus,
                                     EntityMib::ParentIndex xcvrSlotId, bool sfpSwizzled)
    : Reactor(xcvrStatus),
      xcvrSlotMibEntry_(std::move(xcvrSlotMibEntry)),
      physicalIndex_(physicalIndex),
      xcvrName_(std::move(xcvrName)),
      envTempConfig_(std::move(envTempConfig)),
      envTempStatus_(std::move(envTempStatus)),
      xcvrSlotId_(xcvrSlotId),
      sfpSwizzled_(sfpSwizzled) {
  // Must stay in the body, after every member is initialized: it handles presence and hands this
  // reactor to the children it creates.
  handleInitialized();
}

XcvrStatusReactor::~XcvrStatusReactor() {
  kivDoZombieReactors(true);
  // Each in a statement of its own: a fold over remove() itself would keep every returned
  // reference to its end, and so destroy the children last first.
  auto const destroy = [](auto& child) { child.remove(); };
  // The comma fold runs from left to right, so the children go in the order of the tuple: SFP
  // config, SFP status, then the QSFP, MBO and CFP2 pairs.
  std::apply([&](auto&... child) { (destroy(child), ...); }, children_);
}

void XcvrStatusReactor::handleInitialized() {
  Kiv::Ptr<XcvrStatusReactor> const self = this;
  XCVR_TRACE(0, xcvrName_ << " init XcvrStatusReactor");
  Kiv::check(!initialized_, "!initialized()");
  // Nothing has been handled yet, so the first handlePresence() starts from an unknown presence
  // and an insertion that has not been logged.
  savedPresenceIs(xcvrPresenceUnknown);
  presenceLoggedIs(false);
  // Set before the work below, so a second call fails the check above even while that work is
  // running or after it has failed.
  initializedIs(true);
  // Called directly and not through react(), and before the children exist, so presence is settled
  // before a child can report EEPROM contents.
  handlePresence();
  doMaybeCreateXcvrSpecificReactors();
}

void XcvrStatusReactor::doMaybeCreateXcvrSpecificReactors() {
  Kiv::Ptr<XcvrStatusReactor> const self = this;
  // The address of a checked reference is never null, and the pointer keeps the status alive while
  // the children are built from it.
  Kiv::Ptr<XcvrStatus> const status = &checkedStatus();
  Kiv::Ptr<XcvrConfig> const config = status->xcvrConfig();
  switch (status->xcvrType()) {
    case XcvrType::sfp:
      // In each pair the config reactor comes first, as in children_. If the status then fails its
      // cast, the config reactor has already been made and is not taken back.
      sfpConfigReactorIs(checkedCast<SfpConfig>(config, "sfpConfig"), this);
      sfpStatusReactorIs(checkedCast<SfpStatus>(status, "sfpStatus"), this);
      return;
    case XcvrType::qsfp:
      qsfpConfigReactorIs(checkedCast<QsfpConfig>(config, "qsfpConfig"), this);
      qsfpStatusReactorIs(checkedCast<QsfpStatus>(status, "qsfpStatus"), this);
      return;
    // This kind has no reactors of its own. The case keeps it from reaching the trace for unknown
    // types.
    case XcvrType::rj45:
      return;
    case XcvrType::mbo:
      mboConfigReactorIs(checkedCast<MboConfig>(config, "mboConfig"), this);
      mboStatusReactorIs(checkedCast<MboStatus>(status, "mboStatus"), this);
      return;
    case XcvrType::cfp2:
      cfp2ConfigReactorIs(checkedCast<Cfp2Config>(config, "cfp2Config"), this);
      cfp2StatusReactorIs(checkedCast<Cfp2Status>(status, "cfp2Status"), this);
      return;
  }
  // Each case returns, so only a type without a case gets here; the slot then works without
  // children.
  XCVR_TRACE(0, "Unkown xcvr type" << status->xcvrType());
}

// A replaced status may differ from the old one in both respects, so both handlers are run,
// presence before contents. The children are not switched to the new status.
void XcvrStatusReactor::handleNewNotifier() {
  react(&XcvrStatusReactor::handlePresence);
  react(&XcvrStatusReactor::handleIdEepromContents);
}

void XcvrStatusReactor::switchChildren(bool active) {
  std::apply([active](auto const&... child) { (child.hasNotificationActiveIs(active), ...); },
             children_);
}

// The reference does not keep the status alive. A caller whose work might replace the status
// should hold a Kiv::Ptr, as doMaybeCreateXcvrSpecificReactors() does.
XcvrStatus& XcvrStatusReactor::checkedStatus() const {
  Kiv::check(notifier(), "xcvrStatus()");
  return *notifier();
}

EntityMib::XcvrSlot& XcvrStatusReactor::checkedSlotEntry() const {
  Kiv::check(xcvrSlotMibEntry_, "xcvrSlotMibEntry()");
  return *xcvrSlotMibEntry_;
}

// Checks the slot entry before its transceiver entry, so the text of the failed check tells which
// of the two is missing.
Kiv::Ptr<EntityMib::Xcvr> XcvrStatusReactor::checkedXcvrEntry() const {
  Kiv::Ptr<EntityMib::Xcvr> entry = checkedSlotEntry().xcvr();
  Kiv::check(entry, "xcvrSlotMibEntry()->xcvr()");
  return entry;
}

}  // namespace Xcvr
