// The per-kind diagnostics-configuration reactors: each tells its slot reactor when the override
// of a module's EEPROM changes. The configuration reactor of the same kind owns them.
#pragma once

#include <string_view>

#include "models/XcvrConfig.h"
#include "reactors/PerKindReactor.h"

namespace Xcvr {

// Both callbacks end in the slot reactor's handleIdEepromContents, so a change of the override
// contents and a change of its activation key have the same effect. Neither hands over data: the
// slot reactor reads its own status again. Construction runs neither handler, so a new reactor
// passes nothing on until its entity changes or it is re-pointed.
template <class Self, class DiagConfig>
class OverrideReactor : public PerKindReactor<Self, DiagConfig> {
 public:
  void onOverrideIdEepromContentsActivationKey() override {
    // react() takes a pointer to a member of Self, to which this base-class pointer converts, and
    // drops the call once the reactor is marked for deletion.
    this->react(&OverrideReactor::handleOverrideIdEepromContentsActivationKey);
  }
  void onOverrideIdEepromContents() override {
    this->react(&OverrideReactor::handleOverrideIdEepromContents);
  }

  // Fails a check when the slot reactor is gone. The slot reactor in turn ignores the news unless
  // its saved presence is xcvrPresent.
  void handleOverrideIdEepromContents() { this->slot().handleIdEepromContents(); }
  void handleOverrideIdEepromContentsActivationKey() { this->slot().handleIdEepromContents(); }

 protected:
  using OverrideReactor::PerKindReactor::PerKindReactor;

 private:
  // Runs when the reactor is given a different, non-null entity. With a module present the slot
  // reactor then refreshes twice in a row, and the second run reuses the entries of the first.
  void handleNewNotifier() override {
    this->react(&OverrideReactor::handleOverrideIdEepromContents);
    this->react(&OverrideReactor::handleOverrideIdEepromContentsActivationKey);
  }
};

// Passing the class itself as Self lets create() build it and react() call its handlers. The
// inherited constructor stays protected, so outside code has to use the creator.
class SfpDiagConfigReactor final : public OverrideReactor<SfpDiagConfigReactor, SfpDiagConfig> {
 public:
  // Read through Self while the base constructor traces, before this class is constructed; a
  // static constant is usable at that point.
  static constexpr std::string_view kTypeName = "Xcvr::SfpDiagConfigReactor";

  static Kiv::Ptr<SfpDiagConfigReactor> SfpDiagConfigReactorIs(
      Kiv::Ptr<SfpDiagConfig> const& config, XcvrStatusReactor* slot) {
    return create(config, slot);
  }

  Kiv::Ptr<SfpDiagConfig> sfpDiagConfig() const { return watched(); }
  // The same entity again changes nothing; null detaches the reactor without running the two
  // handlers.
  void sfpDiagConfigIs(Kiv::Ptr<SfpDiagConfig> const& config) { watchedIs(config); }

 private:
  using OverrideReactor::OverrideReactor;
};

class QsfpDiagConfigReactor final : public OverrideReactor<QsfpDiagConfigReactor, QsfpDiagConfig> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::QsfpDiagConfigReactor";

  static Kiv::Ptr<QsfpDiagConfigReactor> QsfpDiagConfigReactorIs(
      Kiv::Ptr<QsfpDiagConfig> const& config, XcvrStatusReactor* slot) {
    return create(config, slot);
  }

  Kiv::Ptr<QsfpDiagConfig> qsfpDiagConfig() const { return watched(); }
  void qsfpDiagConfigIs(Kiv::Ptr<QsfpDiagConfig> const& config) { watchedIs(config); }

 private:
  using OverrideReactor::OverrideReactor;
};

class MboDiagConfigReactor final : public OverrideReactor<MboDiagConfigReactor, MboDiagConfig> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::MboDiagConfigReactor";

  static Kiv::Ptr<MboDiagConfigReactor> MboDiagConfigReactorIs(
      Kiv::Ptr<MboDiagConfig> const& config, XcvrStatusReactor* slot) {
    return create(config, slot);
  }

  Kiv::Ptr<MboDiagConfig> mboDiagConfig() const { return watched(); }
  void mboDiagConfigIs(Kiv::Ptr<MboDiagConfig> const& config) { watchedIs(config); }

 private:
  using OverrideReactor::OverrideReactor;
};

class Cfp2DiagConfigReactor final : public OverrideReactor<Cfp2DiagConfigReactor, Cfp2DiagConfig> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::Cfp2DiagConfigReactor";

  static Kiv::Ptr<Cfp2DiagConfigReactor> Cfp2DiagConfigReactorIs(
      Kiv::Ptr<Cfp2DiagConfig> const& config, XcvrStatusReactor* slot) {
    return create(config, slot);
  }

  Kiv::Ptr<Cfp2DiagConfig> cfp2DiagConfig() const { return watched(); }
  void cfp2DiagConfigIs(Kiv::Ptr<Cfp2DiagConfig> const& config) { watchedIs(config); }

 private:
  using OverrideReactor::OverrideReactor;
};

// The factories, through which the generic interface creates these types.
inline constexpr auto& sfpDiagConfigReactorFactory = SfpDiagConfigReactor::SfpDiagConfigReactorIs;
// Bound to the function itself, so unlike a pointer it cannot be null.
inline constexpr auto& qsfpDiagConfigReactorFactory =
    QsfpDiagConfigReactor::QsfpDiagConfigReactorIs;
inline constexpr auto& mboDiagConfigReactorFactory = MboDiagConfigReactor::MboDiagConfigReactorIs;
inline constexpr auto& cfp2DiagConfigReactorFactory =
    Cfp2DiagConfigReactor::Cfp2DiagConfigReactorIs;

}  // namespace Xcvr
