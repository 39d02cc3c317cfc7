// A named, counted object whose attributes can be watched.
//
// Notification is synchronous: after the value is stored, on change only, in order of
// registration. An entity does not own its parent.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "kiv/Notifiee.h"
#include "kiv/Ptr.h"
#include "kiv/String.h"

namespace Kiv {

// Names separated by "/", such as "config/all".
struct EntityUriPath {
  explicit EntityUriPath(String8 path) : text(std::move(path)) {}
  String8 text;
};

class Entity : public PtrInterface {
 public:
  class NotifieeConst;

  static constexpr std::string_view kTypeName = "Kiv::Entity";
  static constexpr AttributeId kNameId = 0x85;
  static constexpr AttributeId kParentId = 0x86;

  static KivType* _fwkType();
  KivType* fwkType() const override { return _fwkType(); }

  explicit Entity(Name name) : name_(std::move(name)) {}

  Name const& name() const { return name_; }

  Ptr<Entity> parent() const { return parent_.ptr(); }
  void parentIs(Entity* parent);

  // The child of that name; empty when there is none, or when it is not a T.
  template <class T>
  Ptr<T> entity(Name const& name) const {
    return dynamicCast<T>(child(name));
  }
  Ptr<Entity> entity(EntityUriPath const& path) const;

  std::uint32_t changeCount() const { return changeCount_; }
  ListRaw const& notifiees() const { return notifiees_; }

  // Empty for an identifier that names no attribute.
  virtual String8 attributeString(AttributeId attribute) const;
  // The host's notice that it has no more use for the entity. Destruction does not call it.
  virtual void zeroReferencesIs(bool /*zero*/) {}

 protected:
  ~Entity() override { notifieesDelAll(); }

  virtual Ptr<Entity> child(Name const& /*name*/) const { return nullptr; }

  void changeCountInc() { ++changeCount_; }

  // The body of a setter: stores a changed value, counts the change and announces it.
  template <class T, class Notifiee>
  void attributeIs(T& attribute, T const& value, AttributeId id, void (Notifiee::*callback)()) {
    if (attribute == value) {
      return;
    }
    attribute = value;
    changeCountInc();
    notify(id, callback);
  }

  // Calls the notifiees that have this callback. What one throws goes to its own
  // onNotificationException; what that throws ends the notification and goes to the caller.
  template <class Notifiee, class... Params>
  void notify(AttributeId id, void (Notifiee::*callback)(Params...), Params const&... arguments) {
    if (notifiees_.empty()) {
      return;
    }
    for (SnapshotIterator turn(*this); turn; turn.advance()) {
      if (auto* const notifiee = dynamic_cast<Notifiee*>(turn.ptr())) {
        try {
          Expect const scope(0);
          (notifiee->*callback)(arguments...);
        } catch (...) {
          notifiee->onNotificationException(id);
        }
      }
    }
  }

  // Leaves every registered notifiee watching nothing, and calls none of them.
  void notifieesDelAll() {
    for (PtrInterface::NotifieeConst* const notifiee : notifiees_) {
      notifiee->notifier_.ptrIs(nullptr);
    }
    notifiees_.clear();
  }

 private:
  friend class PtrInterface::NotifieeConst;
  friend class SnapshotIterator;

  Name name_;
  Link<Entity> parent_;
  ListRaw notifiees_;
  std::uint32_t changeCount_ = 0;
};

class Entity::NotifieeConst : public NotifieeOf<Entity, PtrInterface::NotifieeConst> {
 public:
  static constexpr std::string_view kTypeName = "Kiv::Entity::NotifieeConst";

  static KivType* _fwkType();
  KivType* fwkType() const override { return _fwkType(); }

  virtual void onParent() {}
  // Never called here: an entity's change count is kept, but not announced.
  virtual void onVersion() {}

 protected:
  using NotifieeOf::NotifieeOf;
};

}  // namespace Kiv
