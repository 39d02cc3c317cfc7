// Replaces a QSFP slot's status reactor when an SFP is swizzled into the slot or taken out again.
//
// The plug-in object owns one for each QSFP slot. The pointer back to it is uncounted: a swizzler
// that is kept beyond its plug-in fails a check when it next has to act.
#pragma once

#include <string_view>

#include "kiv/HashMap.h"
#include "models/XcvrStatus.h"
#include "reactors/Reactor.h"

namespace Xcvr {

class FruPluginHelper;

class SwizzlerStatusReactor final : public Reactor<SwizzlerStatusReactor, QsfpStatus> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::SwizzlerStatusReactor";

  // Does not act on an `sfpSwizzled` that is already set.
  static Kiv::Ptr<SwizzlerStatusReactor> SwizzlerStatusReactorIs(
      Kiv::Ptr<QsfpStatus> const& qsfpStatus, FruPluginHelper* fruPluginHelper);

  Kiv::Ptr<QsfpStatus> qsfpStatus() const { return watched(); }
  void qsfpStatusIs(Kiv::Ptr<QsfpStatus> const& status) { watchedIs(status); }

  // Null once the plug-in object is gone.
  FruPluginHelper* fruPluginHelper() const;

  void onSfpSwizzled() override { react(&SwizzlerStatusReactor::handleSfpSwizzled); }
  // Every check comes before the first change, so a slot keeps its reactor when one fails.
  void handleSfpSwizzled();

  // For the plug-in's collection.
  Kiv::Name fwkKey() const { return name(); }
  Kiv::HashMapGeneric::ChainLink& chainLink() { return chainLink_; }

 private:
  friend Reactor;

  SwizzlerStatusReactor(Kiv::Ptr<QsfpStatus> const& qsfpStatus, FruPluginHelper* fruPluginHelper);

  void handleNewNotifier() override { react(&SwizzlerStatusReactor::handleSfpSwizzled); }

  Kiv::Link<FruPluginHelper> fruPluginHelper_;
  Kiv::HashMapGeneric::ChainLink chainLink_;
};

inline constexpr auto& swizzlerStatusReactorFactory =
    SwizzlerStatusReactor::SwizzlerStatusReactorIs;

}  // namespace Xcvr
