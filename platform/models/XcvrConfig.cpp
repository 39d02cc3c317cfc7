/*
 * Looks up lane names without adding entries, and makes blank entities the first time that they
 * are asked for.
 */
#include "models/XcvrConfig.h"

namespace Xcvr {

Kiv::Ptr<Kiv::Entity> const& findOrMakeBlank(Kiv::Ptr<Kiv::Entity>& attribute,
                                             Kiv::Name const& name) {
  if (!attribute) {
    attribute = Kiv::make<Kiv::Entity>(name);
  }
  return attribute;
}

// Uses find because operator[] would insert an empty name and so raise the count that intfNames
// returns.
Kiv::String8 XcvrConfig::intfName(LaneId lane) const {
  auto const found = intfNames_.find(lane);
  return found == intfNames_.end() ? Kiv::String8() : found->second;
}

// For a new lane, operator[] inserts a null pointer, which findOrMakeBlank then fills in place
// through its reference.
Kiv::Ptr<Kiv::Entity> XcvrConfig::laneConfigIs(LaneId lane) {
  return findOrMakeBlank(laneConfig_[lane], Kiv::valueToStrep(lane));
}

}  // namespace Xcvr
