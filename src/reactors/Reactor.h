// The pattern of all the library's reactors: creation, re-pointing, switching and teardown.
//
// A reactor holds the entity that it watches and is owned through Kiv::Ptr. Self is the final
// class. It supplies the handlers, and if it has children it creates them in its own constructor
// and, after kivDoZombieReactors(true), deletes them in its own destructor.
//
// A trace or log sink may drop the reactor's last owner, so a public operation that uses the
// reactor after a trace or a message holds it, as `self`.
#pragma once

#include <utility>

#include "kiv/Entity.h"
#include "registration/Registered.h"

namespace Xcvr {

template <class Self, class WatchedType>
class Reactor : public Registered<Self, typename WatchedType::Notifiee> {
  using Notifiee = typename WatchedType::Notifiee;

 public:
  using Watched = WatchedType;

  Kiv::Ptr<Watched> watched() const { return this->notifier(); }
  void watchedIs(Kiv::Ptr<Watched> const& entity) { notifierIs(entity); }

  Kiv::Name name() const override { return this->watchedEntityName(); }

  // Re-points the reactor, and brings it up to date with its new entity.
  void notifierIs(Kiv::Ptr<Kiv::PtrInterface const> const& notifier) override {
    auto const* const next = dynamic_cast<Watched const*>(notifier.ptr());
    if (next == this->notifier()) {
      return;
    }
    Kiv::Ptr<Reactor> const self = this;
    Notifiee::notifierIs(next);
    if (next) {
      handleNewNotifier();
    }
    this->isRegisteredNotifieeIs(true);
  }

  // Switching off unregisters the reactor; switching on registers it again if it was registered.
  void hasNotificationActiveIs(bool active) override {
    if (active == this->hasNotificationActive()) {
      return;
    }
    Notifiee::hasNotificationActiveIs(active);
    if (!active) {
      wasRegistered_ = this->isRegisteredNotifiee();
      this->isRegisteredNotifieeIs(false);
    } else if (wasRegistered_) {
      this->isRegisteredNotifieeIs(true);
    }
    switchChildren(active);
  }

  // A reactor that is marked for deletion runs no handler. Its children are only switched.
  virtual void kivDoZombieReactors(bool on) {
    if (on == this->kivMarkedForDeletion()) {
      return;
    }
    if (this->notifier()) {
      hasNotificationActiveIs(!on);
    }
    this->kivMarkedForDeletionIs(on);
  }

  void handleNotification(Kiv::ActivityConfig* /*activity*/) override {
    Kiv::AttributeId const attribute = this->pendingAttribute();
    this->pendingAttributeIs(0);
    this->handleDefault(attribute, attribute == Notifiee::kAllAttributes);
  }
  Kiv::ActivityConfig* kivFwkActivity() override { return nullptr; }
  Kiv::ActivityConfig const* kivFwkActivity() const override { return nullptr; }

 protected:
  // Runs no handler.
  explicit Reactor(Kiv::Ptr<Watched> const& entity) {
    Notifiee::notifierIs(entity);
    Notifiee::isRegisteredNotifieeIs(true);
  }
  ~Reactor() override { Reactor::kivDoZombieReactors(true); }

  // The body of a static creator.
  template <class... Args>
  static Kiv::Ptr<Self> create(Args&&... arguments) {
    auto reactor = Kiv::Ptr<Self>::adopt(new Self(std::forward<Args>(arguments)...));
    reactor->hasNotificationActiveIs(true);
    return reactor;
  }

  // The body of a callback.
  void react(void (Self::*handler)()) {
    if (!this->kivMarkedForDeletion()) {
      (static_cast<Self*>(this)->*handler)();
    }
  }

 private:
  // Passes each handler that re-pointing runs to react().
  virtual void handleNewNotifier() = 0;
  virtual void switchChildren(bool /*active*/) {}

  bool wasRegistered_ = false;
};

}  // namespace Xcvr
