/*
 * Changes a slot's status as a module driver would, sending presence and EEPROM changes to the
 * inner SFP status of a swizzled QSFP slot and to the slot itself otherwise.
 */
#include "host/Driver.h"

namespace Host::Driver {
namespace {

Kiv::Ptr<Xcvr::XcvrStatus> activeStatus(Xcvr::XcvrStatus& slot) {
  auto const* const qsfp = dynamic_cast<Xcvr::QsfpStatus*>(&slot);
  if (qsfp && qsfp->sfpSwizzled() && qsfp->sfpStatus()) {
    return qsfp->sfpStatus();
  }
  return &slot;
}

}  // namespace

void insert(Xcvr::XcvrStatus& slot) { activeStatus(slot)->presenceIs(Xcvr::xcvrPresent); }

void readEeprom(Xcvr::XcvrStatus& slot, Xcvr::Module const& module) {
  Kiv::Ptr<Xcvr::XcvrStatus> const status = activeStatus(slot);
  if (auto const pluggable = Kiv::dynamicCast<Xcvr::PluggableStatus>(status)) {
    pluggable->moduleIs(module);
    // The count rises with each read, so reading the same module twice still changes the
    // attribute.
    pluggable->actualIdEepromContentsIs(pluggable->actualIdEepromContents() + 1);
  } else {
    // Going through false makes the final true a change even if the contents were valid already.
    status->idEepromValidIs(false);
    status->moduleIs(module);
    status->idEepromValidIs(true);
  }
}

void remove(Xcvr::XcvrStatus& slot) {
  Kiv::Ptr<Xcvr::XcvrStatus> const status = activeStatus(slot);
  status->presenceIs(Xcvr::xcvrNotPresent);
  status->moduleDel();
}

void swizzle(Xcvr::XcvrStatus& slot) {
  if (auto* const qsfp = dynamic_cast<Xcvr::QsfpStatus*>(&slot)) {
    // The inner status is set up before the flag is raised, and unswizzle lowers the flag before
    // deleting that status, so the flag does not outlast it.
    qsfp->sfpStatusIs();
    qsfp->sfpSwizzledIs(true);
  }
}

void unswizzle(Xcvr::XcvrStatus& slot) {
  if (auto* const qsfp = dynamic_cast<Xcvr::QsfpStatus*>(&slot)) {
    qsfp->sfpSwizzledIs(false);
    qsfp->sfpStatusDel();
  }
}

}  // namespace Host::Driver
