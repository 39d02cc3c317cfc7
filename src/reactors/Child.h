// An attribute through which a reactor owns one per-kind reactor.
#pragma once

#include <utility>

#include "kiv/Errors.h"
#include "kiv/Ptr.h"
#include "reactors/PerKindReactor.h"

namespace Xcvr {

template <class R>
class Child {
 public:
  using WatchedPtr = Kiv::Ptr<typename R::Watched>;
  using Creator = Kiv::Ptr<R> (*)(WatchedPtr const&, XcvrStatusReactor*);

  Kiv::Ptr<R> get() const { return child_; }

  // Re-points an existing child, and keeps it if it serves the same slot reactor. Otherwise a new
  // one takes its place.
  Kiv::Ptr<R> createOrReuse(Creator create, WatchedPtr const& entity, XcvrStatusReactor* served) {
    ServedSlot const slot(served);  // A sink may drop it while the child is re-pointed.
    // Held here, because the handlers that re-pointing runs may empty the attribute.
    if (Kiv::Ptr<R> const existing = child_) {
      existing->notifierIs(entity);
      if (existing->xcvrStatusReactor() == slot.ptr()) {
        if (!child_) {
          Kiv::throwRangeException("null ValidPtr");
        }
        return child_;
      }
    }
    Kiv::Ptr<R> created = create(entity, slot.ptr());
    child_ = created;
    created->hasNotificationActiveIs(true);
    return created;
  }

  // The former child, switched off; empty when there was none.
  Kiv::Ptr<R> remove() {
    Kiv::Ptr<R> removed = std::exchange(child_, nullptr);
    if (removed) {
      removed->hasNotificationActiveIs(false);
    }
    return removed;
  }

  void hasNotificationActiveIs(bool active) const {
    if (child_) {
      child_->hasNotificationActiveIs(active);
    }
  }

 private:
  Kiv::Ptr<R> child_;
};

}  // namespace Xcvr
