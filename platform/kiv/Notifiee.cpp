/*
 * Connects notifiees to the entities they watch, and walks an entity's notifiees while callbacks
 * may change them. An entity's list holds plain pointers, so join and leave keep it in step with
 * the registered flag and the watched entity. SnapshotIterator copies the list into counted
 * references, and endTurn gives them back one by one.
 */
#include "kiv/Notifiee.h"

#include "kiv/Entity.h"
#include "kiv/Errors.h"
#include "kiv/KivType.h"

namespace Kiv {

PtrInterface::NotifieeConst::~NotifieeConst() {
  if (registered_) {
    leave();
  }
}

void PtrInterface::NotifieeConst::isRegisteredNotifieeIs(bool registered) const {
  if (registered == registered_) {
    return;
  }
  if (registered) {
    join();
  } else {
    leave();
  }
  registered_ = registered;
}

void PtrInterface::NotifieeConst::onNotificationException(AttributeId /*attribute*/) {
  String8 where = "a notifiee"_s;
  try {
    where = String8::concat({fwkType()->fullName(), " for ", watchedEntityName()});
  } catch (...) {
    // Memory has run out. The callback's error is still the one to report.
  }
  reportCurrentException(where);
}

void PtrInterface::NotifieeConst::watchedEntityIs(Entity const* watched) {
  if (watched == entity()) {
    return;
  }
  // Who watches an entity is no part of its value, so a constant one can be watched too.
  auto* const next = const_cast<Entity*>(watched);
  // Must come before notifier_ changes, since leave finds the list through it; join then uses the
  // new entity.
  if (registered_) {
    leave();
  }
  notifier_.ptrIs(next);
  if (registered_) {
    join();
  }
  if (hold_ == Hold::counted) {
    countedNotifier_ = next;
  }
}

Name PtrInterface::NotifieeConst::watchedEntityName() const {
  return entity() ? entity()->name() : Name();
}

Entity* PtrInterface::NotifieeConst::entity() const {
  return static_cast<Entity*>(watchedEntity());
}

void PtrInterface::NotifieeConst::join() const {
  if (entity()) {
    entity()->notifiees_.push_back(const_cast<NotifieeConst*>(this));
  }
}

void PtrInterface::NotifieeConst::leave() const {
  if (entity()) {
    std::erase(entity()->notifiees_, this);
  }
}

SnapshotIterator::SnapshotIterator(Entity const& entity)
    : entity_(&entity), snapshot_(entity.notifiees_.begin(), entity.notifiees_.end()) {
  for (auto const& notifiee : snapshot_) {
    ++notifiee->snapshotReferences_;
  }
  if (*this && !isDue(*ptr())) {
    advance();
  }
}

SnapshotIterator::~SnapshotIterator() {
  // A walk that is broken off still gives back its remaining counts.
  while (*this) {
    endTurn();
  }
}

void SnapshotIterator::advance() {
  do {
    endTurn();
  } while (*this && !isDue(*ptr()));
}

// A notifiee needs an owner besides the walks. With two nested walks holding it, three references
// mean that one owner remains, and two mean that it is skipped.
bool SnapshotIterator::isDue(PtrInterface::NotifieeConst const& notifiee) const {
  return notifiee.registered_ && notifiee.watchedEntity() == entity_.ptr() &&
         notifiee.references() > notifiee.snapshotReferences_ && !notifiee.isBeingDestroyed();
}

void SnapshotIterator::endTurn() {
  // Counted down first, because clearing the reference may destroy the notifiee.
  --ptr()->snapshotReferences_;
  snapshot_[turn_++] = nullptr;
}

}  // namespace Kiv
