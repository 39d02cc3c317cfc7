// A growing hash map whose members carry their own chain link and compute their own key.
//
// The map holds one counted reference to each member, and a member is in at most one map. Members
// are ordered by their key's bit-reversed hash, whose top bits are the bucket. Growing therefore
// never changes the order, and a walk survives any insertion or removal. A member whose key has
// changed since it was entered is found by no key, but is still walked and can be removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kiv/Ptr.h"

namespace Kiv {

std::uint32_t bitReverse(std::uint32_t bits);

class HashMapGeneric {
 public:
  // A member's place in the order. The serial number tells equal hashes apart.
  struct Place {
    std::uint32_t reversedHash = 0;
    std::uint64_t serial = 0;
    auto operator<=>(Place const&) const = default;
  };

  // The field that a member reserves for the map.
  struct ChainLink {
    Ptr<PtrInterface> next;
    Place place;
  };

  HashMapGeneric(HashMapGeneric const&) = delete;
  HashMapGeneric& operator=(HashMapGeneric const&) = delete;

  std::size_t size() const { return size_; }
  std::size_t buckets() const { return buckets_.size(); }

  // Unlinks this very object, whatever its key is by now. False when it is not a member.
  bool deleteMember(PtrInterface& member);
  void emptyAllBuckets();

 protected:
  using LinkOf = ChainLink& (*)(PtrInterface& member);

  HashMapGeneric(unsigned bucketBits, LinkOf linkOf);
  ~HashMapGeneric() { emptyAllBuckets(); }

  void newMemberG(PtrInterface& member, std::uint32_t hash);
  std::uint64_t lastSerial() const { return lastSerial_; }
  // The first member after a place, or null.
  PtrInterface* findNextG(Place const& place) const;
  // The head of the chain in which members with this hash lie, or null.
  PtrInterface* chain(std::uint32_t reversedHash) const {
    return buckets_[bucketOf(reversedHash)].ptr();
  }

 private:
  std::size_t bucketOf(std::uint32_t reversedHash) const;
  PtrInterface* findNextBucket(std::size_t bucket) const;
  // The reference in a chain that leads to this place.
  Ptr<PtrInterface>& referenceAt(Place const& place);
  void link(Ptr<PtrInterface> member);
  Ptr<PtrInterface> unlink(Ptr<PtrInterface>& reference);
  void grow();

  LinkOf linkOf_;
  unsigned bucketBits_;
  std::vector<Ptr<PtrInterface>> buckets_;
  std::size_t size_ = 0;
  std::uint64_t lastSerial_ = 0;
};

// Holds objects of type T. Member is the class that gives them `fwkKey()` and `chainLink()`.
template <class T, class Key, class Member>
class HashMap : public HashMapGeneric {
 public:
  // Does not keep its member alive, and steps on from one that has been removed or destroyed.
  // Passes over members entered after it was made, so a walk always ends.
  class Iterator {
   public:
    explicit Iterator(HashMap const& map) : map_(map), lastSerial_(map.lastSerial()) { advance(); }

    explicit operator bool() const { return ptr() != nullptr; }
    T* ptr() const { return member_.ptr(); }

    void advance() {
      while (PtrInterface* const next = map_.findNextG(place_)) {
        place_ = linkOf(*next).place;
        if (place_.serial <= lastSerial_) {
          member_.ptrIs(static_cast<T*>(next));
          return;
        }
      }
      member_.ptrIs(nullptr);
    }

   private:
    HashMap const& map_;
    std::uint64_t lastSerial_;
    Link<T> member_;
    Place place_;
  };

  // Starts with 2^bucketBits buckets.
  explicit HashMap(unsigned bucketBits) : HashMapGeneric(bucketBits, &linkOf) {}

  Iterator iterator() const { return Iterator(*this); }

  // Empty when no member has the key.
  Ptr<T> operator[](Key const& key) const {
    std::uint32_t const reversedHash = bitReverse(key.hash());
    for (PtrInterface* next = chain(reversedHash); next; next = linkOf(*next).next.ptr()) {
      auto* const member = static_cast<T*>(next);
      if (linkOf(*member).place.reversedHash == reversedHash && member->fwkKey() == key) {
        return member;
      }
    }
    return nullptr;
  }

  void newMember(T& member) { newMemberG(member, member.fwkKey().hash()); }

 private:
  static ChainLink& linkOf(PtrInterface& member) {
    return static_cast<Member&>(member).chainLink();
  }
};

}  // namespace Kiv
