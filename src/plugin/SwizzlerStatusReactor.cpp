#include "plugin/SwizzlerStatusReactor.h"

#include "kiv/Clock.h"
#include "kiv/Errors.h"
#include "plugin/FruPluginHelper.h"
#include "registration/LogHandles.h"
#include "registration/Trace.h"

namespace Xcvr {
namespace {

// What a slot's new reactor takes over from the old one.
struct Succession {
  explicit Succession(XcvrStatusReactor const& old)
      : slotId(old.xcvrSlotId()), physicalIndex(old.physicalIndex()), xcvrName(old.xcvrName()) {}

  EntityMib::ParentIndex slotId;
  EntityMib::PhysicalIndex physicalIndex;
  Kiv::String8 xcvrName;
};

// The module leaves with its adapter, and no presence change will ever say so.
void clearAwayModule(XcvrStatusReactor& old) {
  Kiv::Ptr<EntityMib::XcvrSlot> const slotEntry = old.xcvrSlotMibEntry();
  old.doMaybeDeleteDomSensorEnvEntries();
  if (slotEntry) {
    old.doMaybeDeleteDomSensorMibEntries(slotEntry->xcvr());
    slotEntry->xcvrDel();
  }
  if (old.savedPresence() == xcvrPresent) {
    Kiv::log(FRU_TRANSCEIVER_REMOVED(), old.xcvrName());
  }
  if (slotEntry) {
    slotEntry->lastChangeTimeIs(Kiv::now());
  }
}

}  // namespace

Kiv::Ptr<SwizzlerStatusReactor> SwizzlerStatusReactor::SwizzlerStatusReactorIs(
    Kiv::Ptr<QsfpStatus> const& qsfpStatus, FruPluginHelper* fruPluginHelper) {
  return create(qsfpStatus, fruPluginHelper);
}

SwizzlerStatusReactor::SwizzlerStatusReactor(Kiv::Ptr<QsfpStatus> const& qsfpStatus,
                                             FruPluginHelper* fruPluginHelper)
    : Reactor(qsfpStatus), fruPluginHelper_(fruPluginHelper) {}

FruPluginHelper* SwizzlerStatusReactor::fruPluginHelper() const { return fruPluginHelper_.ptr(); }

void SwizzlerStatusReactor::handleSfpSwizzled() {
  // All held for the run: the plug-in's notifiees are told half-way, and may drop any of them.
  Kiv::Ptr<QsfpStatus> const qsfp = qsfpStatus();
  Kiv::check(qsfp, "qsfpStatus()");
  Kiv::Ptr<FruPluginHelper> const plugin = fruPluginHelper();
  Kiv::check(plugin, "fruPluginHelper()");
  Kiv::Ptr<EntityMib::Card> const card = plugin->fruEntMib();
  Kiv::check(card, "fruPluginHelper()->fruEntMib()");
  Kiv::Ptr<XcvrStatusReactor> old = plugin->xcvrStatusReactor(qsfp->name());
  Kiv::check(old, "fruPluginHelper()->xcvrStatusReactor(qsfpStatus()->name())");

  Succession const slot(*old);
  auto const replaceReactor = [&](Kiv::Ptr<XcvrStatus> const& status, bool swizzled) {
    plugin->xcvrStatusReactorDel(qsfp->name());
    plugin->xcvrStatusReactorIs(status, card->xcvrSlot(slot.slotId), slot.physicalIndex,
                                slot.xcvrName, plugin->envTempConfig(), plugin->envTempStatus(),
                                slot.slotId, swizzled);
  };

  if (qsfp->sfpSwizzled()) {
    Kiv::check(qsfp->sfpStatus(), "qsfpStatus()->sfpStatus()");
    XCVR_TRACE(0, "Swizzler inserted : " << slot.xcvrName);
    old = nullptr;  // So that it is destroyed before its successor is created.
    replaceReactor(qsfp->sfpStatus(), true);
  } else {
    XCVR_TRACE(0, "Swizzler removed : " << slot.xcvrName);
    clearAwayModule(*old);
    replaceReactor(qsfp, false);
  }
}

}  // namespace Xcvr
