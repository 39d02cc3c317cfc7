// Counted objects, counted references to them (Ptr) and uncounted ones (Link).
//
// An object is born holding its creator's reference, so it survives temporary references taken in
// its constructor. Create it with Kiv::make or hand it to Ptr::adopt; either takes that one over.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "kiv/RefCount.h"

namespace Kiv {

class KivType;
class LinkBase;

class PtrInterface : public VFPtrInterface {
 public:
  class NotifieeConst;

  std::uint32_t references() const { return references_.value(); }
  void referencesInc() const { references_.increment(); }
  void referencesDec() const {
    if (references_.decrement()) {
      handleZeroRef();
    }
  }
  // Takes a reference that is never released: the object lives as long as the process.
  void referencesLeak() const { referencesInc(); }

  bool isBeingDestroyed() const { return beingDestroyed_; }

  bool kivMarkedForDeletion() const { return markedForDeletion_; }
  void kivMarkedForDeletionIs(bool marked) { markedForDeletion_ = marked; }

  bool hasNotificationActive() const { return notificationActive_; }
  virtual void hasNotificationActiveIs(bool active) { notificationActive_ = active; }

  virtual KivType* fwkType() const;

 protected:
  PtrInterface() = default;
  ~PtrInterface() override;

  // For a destructor that has made its last callback: from here on no link leads to the object.
  void linksDelAll();

 private:
  friend class LinkBase;

  void handleZeroRef() const;

  mutable RefCount references_;
  mutable bool beingDestroyed_ = false;
  bool markedForDeletion_ = false;
  bool notificationActive_ = true;
  LinkBase* links_ = nullptr;
};

template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  Ptr(T* object) : object_(object) {
    if (object_) {
      object_->referencesInc();
    }
  }
  Ptr(Ptr const& other) : Ptr(other.object_) {}
  Ptr(Ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class U>
  requires std::convertible_to<U*, T*> Ptr(Ptr<U> other)
      : object_(std::exchange(other.object_, nullptr)) {}

  ~Ptr() {
    if (object_) {
      object_->referencesDec();
    }
  }

  // The old object is released last, so its destructor already sees the new value here.
  Ptr& operator=(Ptr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  // Takes over the reference that a new object is born with.
  static Ptr adopt(T* newObject) {
    Ptr result;
    result.object_ = newObject;
    return result;
  }

  T* ptr() const { return object_; }
  T& operator*() const { return *object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

  template <class U>
  bool operator==(Ptr<U> const& other) const {
    return object_ == other.ptr();
  }

 private:
  template <class>
  friend class Ptr;

  T* object_ = nullptr;
};

template <class T, class... Args>
Ptr<T> make(Args&&... args) {
  return Ptr<T>::adopt(new T(std::forward<Args>(args)...));
}

// The object seen as a T; empty when it is of another type.
template <class T, class U>
Ptr<T> dynamicCast(Ptr<U> const& object) {
  return dynamic_cast<T*>(object.ptr());
}

// The links to one object form a chain that starts in the object, so a link allocates nothing.
class LinkBase {
 public:
  LinkBase(LinkBase const&) = delete;
  LinkBase& operator=(LinkBase const&) = delete;

 protected:
  LinkBase() = default;
  ~LinkBase() { detach(); }

  PtrInterface* target() const { return target_; }
  bool isLive() const { return target_ && !target_->isBeingDestroyed(); }

  void targetIs(PtrInterface* target) {
    detach();
    if (!target) {
      return;
    }
    target_ = target;
    next_ = std::exchange(target->links_, this);
    toThis_ = &target->links_;
    if (next_) {
      next_->toThis_ = &next_;
    }
  }

 private:
  friend class PtrInterface;

  void detach() {
    if (!std::exchange(target_, nullptr)) {
      return;
    }
    *toThis_ = next_;
    if (next_) {
      next_->toThis_ = toThis_;
    }
  }

  PtrInterface* target_ = nullptr;
  LinkBase* next_ = nullptr;
  LinkBase** toThis_ = nullptr;
};

// A pointer that does not count, and reads as null from the moment its target's destruction begins.
template <class T>
class Link : private LinkBase {
 public:
  Link() = default;
  explicit Link(T* target) { targetIs(target); }

  T* ptr() const { return isLive() ? ptrEvenIfDying() : nullptr; }
  // For a callback from the target's destructor. No reference to the result may outlast the call.
  T* ptrEvenIfDying() const { return static_cast<T*>(target()); }
  void ptrIs(T* target) { targetIs(target); }
};

}  // namespace Kiv
