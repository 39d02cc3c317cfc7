// What the twelve per-kind reactors share. Each passes on to a slot reactor the news that only
// the entities of one transceiver kind announce.
//
// The slot reactor owns it, directly or through a configuration reactor. The pointer back is
// uncounted: a reactor that is kept beyond its slot reactor fails a check when it needs it.
#pragma once

#include <string_view>

#include "kiv/Errors.h"
#include "kiv/Typed.h"
#include "reactors/Reactor.h"

namespace Xcvr {

class XcvrStatusReactor;

// The back pointer. It is no template, so that only its source file needs the slot reactor's class.
class ServedSlot {
 public:
  explicit ServedSlot(XcvrStatusReactor* slot);

  // Null once the slot reactor is gone.
  XcvrStatusReactor* ptr() const;
  // Fails a check if it is gone, and otherwise keeps it alive while the result is held: a log or
  // trace sink is the host's code, and may drop the slot.
  [[nodiscard]] Kiv::Ptr<Kiv::PtrInterface> hold() const;
  void handleIdEepromContents() const;

 private:
  Kiv::Link<XcvrStatusReactor> slot_;
};

void traceInitialized(std::string_view className, Kiv::Name const& watchedName);

template <class Self, class Watched>
class PerKindReactor : public Reactor<Self, Watched> {
 public:
  // The static creator, under a name that templates can use.
  static Kiv::Ptr<Self> create(Kiv::Ptr<Watched> const& entity, XcvrStatusReactor* slot) {
    return Reactor<Self, Watched>::create(entity, slot);
  }

  XcvrStatusReactor* xcvrStatusReactor() const { return slot_.ptr(); }

  bool initialized() const { return initialized_; }
  void initializedIs(bool initialized) { initialized_ = initialized; }

  // A class hides this constant to have handleInitialized check first.
  static constexpr bool kChecksBeforeTracing = false;

  void handleInitialized() {
    Kiv::Ptr<PerKindReactor> const self = this;
    if constexpr (Self::kChecksBeforeTracing) {
      checkUninitialized();
    }
    traceInitialized(Kiv::shortTypeName(Self::kTypeName), this->watchedEntityName());
    checkUninitialized();
    initializedIs(true);
  }

 protected:
  PerKindReactor(Kiv::Ptr<Watched> const& entity, XcvrStatusReactor* slot)
      : Reactor<Self, Watched>(entity), slot_(slot) {
    handleInitialized();
  }

  ServedSlot const& slot() const { return slot_; }

 private:
  friend Reactor<Self, Watched>;

  void checkUninitialized() const { Kiv::check(!initialized_, "!initialized()"); }

  ServedSlot slot_;
  bool initialized_ = false;
};

}  // namespace Xcvr
