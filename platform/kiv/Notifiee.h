// Notifiees: the objects that an entity calls back when one of its attributes changes.
//
// A notifiee is a counted object that its creator owns; the list of the entity that it watches
// never does. Registration is idempotent, legal without an entity, moves along with notifierIs
// and always ends with the notifiee.
//
// A callback of the host (a notifiee, a watcher or a sink) may read, release references and throw.
// It must not start another operation of a plug-in, directly or by changing a watched model, and
// must not replace a sink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "kiv/Ptr.h"
#include "kiv/String.h"
#include "kiv/Typed.h"

namespace Kiv {

class Entity;
class SnapshotIterator;

using AttributeId = std::uint32_t;

// Would describe how a notifiee's callbacks are deferred. Here they never are.
class ActivityConfig : public Typed<ActivityConfig, PtrInterface> {
 public:
  static constexpr std::string_view kTypeName = "Kiv::ActivityConfig";
};

// Announces the exception that a scope may raise. Nothing to do here: all are handled alike.
class Expect {
 public:
  explicit Expect(int /*exceptionId*/) {}
};

class PtrInterface::NotifieeConst : public PtrInterface {
 public:
  // As a pending attribute: every attribute.
  static constexpr AttributeId kAllAttributes = static_cast<AttributeId>(-1);

  virtual Name name() const { return {}; }

  // Watches another entity, or none, and runs no callback.
  virtual void notifierIs(Ptr<PtrInterface const> const& notifier) = 0;

  bool isRegisteredNotifiee() const { return registered_; }
  // Constant, because it is the watched entity's list that changes.
  virtual void isRegisteredNotifieeIs(bool registered) const;

  virtual void onZeroReferences() {}
  // Called while the exception of a callback is being handled. The default reports it, and
  // never throws.
  virtual void onNotificationException(AttributeId attribute);

  // Deferred notification. Every callback is synchronous here, so the framework calls none of it.
  virtual void handleNotification(ActivityConfig* /*activity*/) {}
  virtual ActivityConfig* kivFwkActivity() { return nullptr; }
  virtual ActivityConfig const* kivFwkActivity() const { return nullptr; }

 protected:
  // Whether a notifiee keeps the entity that it watches alive.
  enum class Hold { counted, uncounted };

  explicit NotifieeConst(Hold hold = Hold::counted) : hold_(hold) {}
  ~NotifieeConst() override;

  PtrInterface* watchedEntity() const { return notifier_.ptrEvenIfDying(); }
  void watchedEntityIs(Entity const* entity);
  // Empty while nothing is watched.
  Name watchedEntityName() const;

  virtual void handleDefault(AttributeId /*attribute*/, bool /*allAttributes*/) {}
  AttributeId pendingAttribute() const { return pendingAttribute_; }
  void pendingAttributeIs(AttributeId attribute) { pendingAttribute_ = attribute; }

 private:
  friend class Entity;
  friend class SnapshotIterator;

  Entity* entity() const;
  void join() const;
  void leave() const;

  Link<PtrInterface> notifier_;
  Ptr<PtrInterface> countedNotifier_;
  Hold hold_;
  mutable bool registered_ = false;
  AttributeId pendingAttribute_ = 0;
  std::uint32_t snapshotReferences_ = 0;
};

// Makes Base the notifiee of one type: an entity of any other type counts as none.
template <class Watched, class Base>
class NotifieeOf : public Base {
 public:
  Watched* notifier() const { return static_cast<Watched*>(this->watchedEntity()); }

  void notifierIs(Ptr<PtrInterface const> const& notifier) override {
    this->watchedEntityIs(dynamic_cast<Watched const*>(notifier.ptr()));
  }

 protected:
  using Base::Base;
};

// An entity's notifiees, in order of registration and uncounted.
using ListRaw = std::vector<PtrInterface::NotifieeConst*>;

// Walks the notifiees that an entity had when the walk began, and keeps each alive until its turn
// is over. Skips those that have since unregistered, moved on or lost their last other owner.
class SnapshotIterator {
 public:
  explicit SnapshotIterator(Entity const& entity);
  SnapshotIterator(SnapshotIterator const&) = delete;
  SnapshotIterator& operator=(SnapshotIterator const&) = delete;
  ~SnapshotIterator();

  explicit operator bool() const { return turn_ < snapshot_.size(); }
  PtrInterface::NotifieeConst* ptr() const { return snapshot_[turn_].ptr(); }
  void advance();

 private:
  bool isDue(PtrInterface::NotifieeConst const& notifiee) const;
  void endTurn();

  Ptr<PtrInterface const> entity_;
  std::vector<Ptr<PtrInterface::NotifieeConst>> snapshot_;
  std::size_t turn_ = 0;
};

}  // namespace Kiv
