/*
 * Creates a card's plug-in object, takes in its inputs and winds it down. Each setter passes its
 * field, attribute number and callback to `attributeIs`, and the population later reads the inputs
 * back through the getters, so they must be set before it is invoked. The destructor uses the same
 * deletion calls as a live object, which keeps announcements and switching off in one place.
 */
#include "plugin/FruPluginHelper.h"

#include <utility>

#include "reactors/LaneLabel.h"

namespace Xcvr {

Kiv::Ptr<FruPluginHelper> fruPluginHelperFactory(Kiv::Name name) {
  return Kiv::make<FruPluginHelper>(std::move(name));
}

FruPluginHelper::FruPluginHelper(Kiv::Name name) : Registered(std::move(name)) {}

FruPluginHelper::~FruPluginHelper() {
  // A notifiee's error handler may throw. That would end a DelAll, and a destructor has no caller
  // to pass it to.
  auto const removeEach = [](auto const& members, auto const& remove) {
    for (auto at = members.iterator(); at; at.advance()) {
      try {
        // A failure here does not leave the reactor running: `memberDel` switches it off before
        // rethrowing, and the loop goes on to the next one.
        remove(at);
      } catch (...) {
        Kiv::reportCurrentException(kTypeName);
      }
    }
  };
  // Both collections are emptied before the notifiees are dropped, because each deletion still
  // announces its key to them.
  removeEach(xcvrStatusReactors(), [this](auto& at) { xcvrStatusReactorDel(at); });
  removeEach(swizzlerStatusReactors(), [this](auto& at) { swizzlerStatusReactorDel(at); });
  notifieesDelAll();
  // Releasing the inputs runs the host's destructors, which must not find us through an adapter.
  linksDelAll();
}

// The nine setters share this form. Field, number and callback must belong together, or notifiees
// would hear of the wrong attribute.
void FruPluginHelper::slotDirIs(Kiv::Ptr<Inventory::Xcvr::SlotDir> const& value) {
  attributeIs(slotDir_, value, kSlotDirId, &NotifieeConst::onSlotDir);
}

void FruPluginHelper::xcvrDirIs(Kiv::Ptr<Kiv::Dir> const& value) {
  attributeIs(xcvrDir_, value, kXcvrDirId, &NotifieeConst::onXcvrDir);
}

void FruPluginHelper::envTempConfigIs(Kiv::Ptr<Environment::Temperature::Config> const& value) {
  attributeIs(envTempConfig_, value, kEnvTempConfigId, &NotifieeConst::onEnvTempConfig);
}

void FruPluginHelper::envTempStatusIs(Kiv::Ptr<Environment::Temperature::Status> const& value) {
  attributeIs(envTempStatus_, value, kEnvTempStatusId, &NotifieeConst::onEnvTempStatus);
}

void FruPluginHelper::diagsDirIs(Kiv::Ptr<Diags::Dir> const& value) {
  attributeIs(diagsDir_, value, kDiagsDirId, &NotifieeConst::onDiagsDir);
}

void FruPluginHelper::attnTableIs(Kiv::Ptr<ModelToAttenuation> const& value) {
  attributeIs(attnTable_, value, kAttnTableId, &NotifieeConst::onAttnTable);
}

void FruPluginHelper::xgcIs(Kiv::Ptr<Xgc> const& value) {
  attributeIs(xgc_, value, kXgcId, &NotifieeConst::onXgc);
}

void FruPluginHelper::fruEntMibIs(Kiv::Ptr<EntityMib::Card> const& value) {
  attributeIs(fruEntMib_, value, kFruEntMibId, &NotifieeConst::onFruEntMib);
}

void FruPluginHelper::fruUtilIs(Kiv::Ptr<Fru::FruUtil> const& value) {
  attributeIs(fruUtil_, value, kFruUtilId, &NotifieeConst::onFruUtil);
}

Kiv::String8 FruPluginHelper::labelFromIntfName(Kiv::String8 name, int maxLanes, bool swizzled) {
  // The qualification is needed: a bare call would find this member function first and recurse.
  return Xcvr::labelFromIntfName(name, maxLanes, swizzled);
}

// The flag is ignored, so notifiees are called for either value. The number 0 matches none of this
// class's attributes, which start at 0x102.
void FruPluginHelper::zeroReferencesIs(bool /*zero*/) {
  constexpr Kiv::AttributeId kNoAttribute = 0;
  notify(kNoAttribute, &NotifieeConst::onZeroReferences);
}

// An empty result means that this class has no name for the number, and the base class is asked
// instead.
Kiv::String8 FruPluginHelper::attributeString(Kiv::AttributeId attribute) const {
  std::string_view const own = attributeName(kTypeName, attribute);
  return own.empty() ? Entity::attributeString(attribute) : Kiv::String8(own);
}

}  // namespace Xcvr
