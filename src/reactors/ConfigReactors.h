// The per-kind configuration reactors: each keeps a reactor on the diagnostics configuration that
// a slot's configuration names. The slot reactor owns them.
#pragma once

#include <string_view>

#include "models/XcvrConfig.h"
#include "reactors/Child.h"
#include "reactors/DiagConfigReactors.h"
#include "reactors/PerKindReactor.h"

namespace Xcvr {

// Follows one configuration and keeps its child on the diagnostics configuration found there. A
// change of diagConfig and a new configuration to watch both lead to handleDiagConfig, which goes
// through diagConfigReactorIs to Child, where the old child is re-pointed or a new one made. Self
// is the final class, which adds its type name, a creating function and accessors.
template <class Self, class Config, class DiagReactor>
class ConfigReactor : public PerKindReactor<Self, Config> {
  using DiagConfigPtr = Kiv::Ptr<typename Config::DiagConfig>;

 public:
  Kiv::Ptr<DiagReactor> diagConfigReactor() const { return diagConfigReactor_.get(); }
  Kiv::Ptr<DiagReactor> diagConfigReactorIs(DiagConfigPtr const& config, XcvrStatusReactor* slot) {
    // Handlers that run while the child is re-pointed may drop the last other reference to this
    // reactor. self keeps it, and so the Child member in use, until the call returns.
    Kiv::Ptr<ConfigReactor> const self = this;
    return diagConfigReactor_.createOrReuse(&newDiagConfigReactor, config, slot);
  }
  static Kiv::Ptr<DiagReactor> newDiagConfigReactor(DiagConfigPtr const& config,
                                                    XcvrStatusReactor* slot) {
    return DiagReactor::create(config, slot);
  }
  Kiv::Ptr<DiagReactor> diagConfigReactorDel() { return diagConfigReactor_.remove(); }

  void onDiagConfig() override { this->react(&ConfigReactor::handleDiagConfig); }

  // When the configuration names none, an existing child stays on the one that it watches.
  void handleDiagConfig() {
    Config const* const config = this->notifier();
    if (config && config->diagConfig()) {
      // The slot reactor is passed on as a plain pointer, so it is held for the length of the
      // call.
      auto const held = this->slot().hold();
      diagConfigReactorIs(config->diagConfig(), this->xcvrStatusReactor());
    }
  }

 protected:
  using ConfigReactor::PerKindReactor::PerKindReactor;

  ~ConfigReactor() override {
    // The derived part is already gone, so the qualified name fixes which function runs. The child
    // is then removed explicitly, because dropping the pointer alone would not switch off a child
    // that is still held elsewhere.
    ConfigReactor::kivDoZombieReactors(true);
    diagConfigReactorDel();
  }

 private:
  // A new configuration may name another diagnostics configuration, so this runs the same handler.
  // With none to watch, the child is left as it is.
  void handleNewNotifier() override { this->react(&ConfigReactor::handleDiagConfig); }
  // Switches the child on and off together with this reactor; without a child it does nothing.
  void switchChildren(bool active) override { diagConfigReactor_.hasNotificationActiveIs(active); }

  Child<DiagReactor> diagConfigReactor_;
};

// The inherited constructors stay protected, so outside code gets a reactor from
// SfpConfigReactorIs.
class SfpConfigReactor final
    : public ConfigReactor<SfpConfigReactor, SfpConfig, SfpDiagConfigReactor> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::SfpConfigReactor";

  static Kiv::Ptr<SfpConfigReactor> SfpConfigReactorIs(Kiv::Ptr<SfpConfig> const& config,
                                                       XcvrStatusReactor* slot) {
    return create(config, slot);
  }

  Kiv::Ptr<SfpConfig> sfpConfig() const { return watched(); }
  void sfpConfigIs(Kiv::Ptr<SfpConfig> const& config) { watchedIs(config); }

 private:
  using ConfigReactor::ConfigReactor;
};

// The template arguments must match: QsfpDiagConfigReactor has to accept the DiagConfig type of
// QsfpConfig, or newDiagConfigReactor does not compile.
class QsfpConfigReactor final
    : public ConfigReactor<QsfpConfigReactor, QsfpConfig, QsfpDiagConfigReactor> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::QsfpConfigReactor";

  static Kiv::Ptr<QsfpConfigReactor> QsfpConfigReactorIs(Kiv::Ptr<QsfpConfig> const& config,
                                                         XcvrStatusReactor* slot) {
    return create(config, slot);
  }

  Kiv::Ptr<QsfpConfig> qsfpConfig() const { return watched(); }
  void qsfpConfigIs(Kiv::Ptr<QsfpConfig> const& config) { watchedIs(config); }

 private:
  using ConfigReactor::ConfigReactor;
};

class MboConfigReactor final
    : public ConfigReactor<MboConfigReactor, MboConfig, MboDiagConfigReactor> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::MboConfigReactor";

  static Kiv::Ptr<MboConfigReactor> MboConfigReactorIs(Kiv::Ptr<MboConfig> const& config,
                                                       XcvrStatusReactor* slot) {
    return create(config, slot);
  }

  Kiv::Ptr<MboConfig> mboConfig() const { return watched(); }
  void mboConfigIs(Kiv::Ptr<MboConfig> const& config) { watchedIs(config); }

 private:
  using ConfigReactor::ConfigReactor;
};

// A further kind would need the same parts as this one: a type name, a creating function, a pair
// of accessors and a factory below.
class Cfp2ConfigReactor final
    : public ConfigReactor<Cfp2ConfigReactor, Cfp2Config, Cfp2DiagConfigReactor> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::Cfp2ConfigReactor";

  static Kiv::Ptr<Cfp2ConfigReactor> Cfp2ConfigReactorIs(Kiv::Ptr<Cfp2Config> const& config,
                                                         XcvrStatusReactor* slot) {
    return create(config, slot);
  }

  Kiv::Ptr<Cfp2Config> cfp2Config() const { return watched(); }
  void cfp2ConfigIs(Kiv::Ptr<Cfp2Config> const& config) { watchedIs(config); }

 private:
  using ConfigReactor::ConfigReactor;
};

// The factories, through which the generic interface creates these types.
inline constexpr auto& sfpConfigReactorFactory = SfpConfigReactor::SfpConfigReactorIs;
// A reference to the static function and not a wrapper, so both names have the same address and
// signature.
inline constexpr auto& qsfpConfigReactorFactory = QsfpConfigReactor::QsfpConfigReactorIs;
inline constexpr auto& mboConfigReactorFactory = MboConfigReactor::MboConfigReactorIs;
inline constexpr auto& cfp2ConfigReactorFactory = Cfp2ConfigReactor::Cfp2ConfigReactorIs;

}  // namespace Xcvr
