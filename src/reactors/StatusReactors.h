// The per-kind status reactors: each tells its slot reactor when a module's identification EEPROM
// has new contents. The slot reactor owns them.
#pragma once

#include <string_view>

#include "models/XcvrStatus.h"
#include "reactors/PerKindReactor.h"

namespace Xcvr {

// A plain function that needs just a name, so one definition serves the template below for every
// kind of status.
void traceEepromContents(Kiv::Name const& statusName);

// Holds the path the four kinds share. A derived class overrides the notification its kind of
// status raises and calls reactToEeprom(); react() is given the handler, and the handler passes
// the event to the slot. Self is the derived class, handed on to PerKindReactor.
template <class Self, class Status>
class EepromReactor : public PerKindReactor<Self, Status> {
 public:
  void handleActualIdEepromContents() {
    // Keeps this reactor alive until the handler returns. The slot owns it, and could drop it
    // while responding to the call below.
    Kiv::Ptr<EepromReactor> const self = this;
    traceEepromContents(this->name());
    // The slot runs this same handler when enhanced DOM values become available and when its own
    // status is replaced, so it must cope with being told more than once about one module.
    this->slot().handleIdEepromContents();
  }

 protected:
  using EepromReactor::PerKindReactor::PerKindReactor;

  void reactToEeprom() { this->react(&EepromReactor::handleActualIdEepromContents); }

 private:
  // A replaced status is treated as if it had just announced contents. Contents it already held
  // would otherwise go unreported until its next notification.
  void handleNewNotifier() override { reactToEeprom(); }
};

class SfpStatusReactor final : public EepromReactor<SfpStatusReactor, SfpStatus> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::SfpStatusReactor";
  // Set for this kind alone; the other three reactors below do not declare it.
  static constexpr bool kChecksBeforeTracing = true;

  // The parameters match the creator that XcvrStatusReactor::childIs() takes, a function of a
  // watched pointer and a slot, so the slot can pass this function as it is.
  static Kiv::Ptr<SfpStatusReactor> SfpStatusReactorIs(Kiv::Ptr<SfpStatus> const& status,
                                                       XcvrStatusReactor* slot) {
    return create(status, slot);
  }

  Kiv::Ptr<SfpStatus> sfpStatus() const { return watched(); }
  // The slot's xcvrStatusIs() does not pass its new status on to its children, so this reactor
  // keeps watching the old one until it is given another here.
  void sfpStatusIs(Kiv::Ptr<SfpStatus> const& status) { watchedIs(status); }

  void onActualIdEepromContents() override { reactToEeprom(); }

 private:
  using EepromReactor::EepromReactor;
};

class QsfpStatusReactor final : public EepromReactor<QsfpStatusReactor, QsfpStatus> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::QsfpStatusReactor";

  static Kiv::Ptr<QsfpStatusReactor> QsfpStatusReactorIs(Kiv::Ptr<QsfpStatus> const& status,
                                                         XcvrStatusReactor* slot) {
    return create(status, slot);
  }

  Kiv::Ptr<QsfpStatus> qsfpStatus() const { return watched(); }
  void qsfpStatusIs(Kiv::Ptr<QsfpStatus> const& status) { watchedIs(status); }

  void onActualIdEepromContents() override { reactToEeprom(); }

 private:
  using EepromReactor::EepromReactor;
};

// An on-board module announces no contents, only that its EEPROM has become valid.
class MboStatusReactor final : public EepromReactor<MboStatusReactor, MboStatus> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::MboStatusReactor";

  static Kiv::Ptr<MboStatusReactor> MboStatusReactorIs(Kiv::Ptr<MboStatus> const& status,
                                                       XcvrStatusReactor* slot) {
    return create(status, slot);
  }

  Kiv::Ptr<MboStatus> mboStatus() const { return watched(); }
  void mboStatusIs(Kiv::Ptr<MboStatus> const& status) { watchedIs(status); }

  // Joins the path that the other kinds enter through onActualIdEepromContents(); from here on the
  // slot sees no difference.
  void onIdEepromValid() override { reactToEeprom(); }

 private:
  using EepromReactor::EepromReactor;
};

class Cfp2StatusReactor final : public EepromReactor<Cfp2StatusReactor, Cfp2Status> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::Cfp2StatusReactor";

  static Kiv::Ptr<Cfp2StatusReactor> Cfp2StatusReactorIs(Kiv::Ptr<Cfp2Status> const& status,
                                                         XcvrStatusReactor* slot) {
    return create(status, slot);
  }

  Kiv::Ptr<Cfp2Status> cfp2Status() const { return watched(); }
  void cfp2StatusIs(Kiv::Ptr<Cfp2Status> const& status) { watchedIs(status); }

  void onActualIdEepromContents() override { reactToEeprom(); }

 private:
  using EepromReactor::EepromReactor;
};

// The factories, through which the generic interface creates these types.
inline constexpr auto& sfpStatusReactorFactory = SfpStatusReactor::SfpStatusReactorIs;
inline constexpr auto& qsfpStatusReactorFactory = QsfpStatusReactor::QsfpStatusReactorIs;
inline constexpr auto& mboStatusReactorFactory = MboStatusReactor::MboStatusReactorIs;
inline constexpr auto& cfp2StatusReactorFactory = Cfp2StatusReactor::Cfp2StatusReactorIs;

}  // namespace Xcvr
