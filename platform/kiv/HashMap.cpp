/*
 * Keeps chains sorted by reversed hash, then by serial number, each bucket covering one contiguous
 * range of reversed hashes. Insertion and removal work on the reference that leads to a member, so
 * a bucket's head needs no special case. Finding the next member takes a place, not a living
 * member.
 */
#include "kiv/HashMap.h"

#include <utility>

namespace Kiv {
namespace {

constexpr unsigned kHashBits = 32;

}  // namespace

std::uint32_t bitReverse(std::uint32_t bits) {
  std::uint32_t reversed = 0;
  for (unsigned bit = 0; bit < kHashBits; ++bit) {
    reversed = (reversed << 1) | ((bits >> bit) & 1);
  }
  return reversed;
}

HashMapGeneric::HashMapGeneric(unsigned bucketBits, LinkOf linkOf)
    : linkOf_(linkOf), bucketBits_(bucketBits), buckets_(std::size_t{1} << bucketBits) {}

bool HashMapGeneric::deleteMember(PtrInterface& member) {
  Ptr<PtrInterface>& reference = referenceAt(linkOf_(member).place);
  if (reference.ptr() != &member) {
    return false;
  }
  // Counted down first, because unlinking may drop the last reference and run the member's
  // destructor.
  --size_;
  unlink(reference);
  return true;
}

void HashMapGeneric::emptyAllBuckets() {
  for (Ptr<PtrInterface>& head : buckets_) {
    while (head) {
      --size_;
      unlink(head);
    }
  }
}

void HashMapGeneric::newMemberG(PtrInterface& member, std::uint32_t hash) {
  if (size_ >= buckets_.size()) {
    grow();
  }
  linkOf_(member).place = {bitReverse(hash), ++lastSerial_};
  link(&member);
  ++size_;
}

PtrInterface* HashMapGeneric::findNextG(Place const& place) const {
  PtrInterface* member = chain(place.reversedHash);
  while (member && linkOf_(*member).place <= place) {
    member = linkOf_(*member).next.ptr();
  }
  return member ? member : findNextBucket(bucketOf(place.reversedHash));
}

std::size_t HashMapGeneric::bucketOf(std::uint32_t reversedHash) const {
  // Takes the top bucketBits_ bits: with 3 bits, hash 5 reverses to 0xA0000000 and lands in bucket
  // 5. Widening to 64 bits keeps the shift by 32 defined when there is a single bucket.
  return std::uint64_t{reversedHash} >> (kHashBits - bucketBits_);
}

PtrInterface* HashMapGeneric::findNextBucket(std::size_t bucket) const {
  while (++bucket < buckets_.size()) {
    if (buckets_[bucket]) {
      return buckets_[bucket].ptr();
    }
  }
  return nullptr;
}

Ptr<PtrInterface>& HashMapGeneric::referenceAt(Place const& place) {
  Ptr<PtrInterface>* reference = &buckets_[bucketOf(place.reversedHash)];
  while (*reference && linkOf_(**reference).place < place) {
    reference = &linkOf_(**reference).next;
  }
  return *reference;
}

void HashMapGeneric::link(Ptr<PtrInterface> member) {
  ChainLink& chainLink = linkOf_(*member);
  chainLink.next = std::exchange(referenceAt(chainLink.place), std::move(member));
}

Ptr<PtrInterface> HashMapGeneric::unlink(Ptr<PtrInterface>& reference) {
  // Taking next out first leaves the member with no hold on the rest of the chain, so destroying
  // it does not cascade.
  Ptr<PtrInterface> next = std::move(linkOf_(*reference).next);
  return std::exchange(reference, std::move(next));
}

void HashMapGeneric::grow() {
  auto old = std::exchange(buckets_, std::vector<Ptr<PtrInterface>>(2 * buckets_.size()));
  // Must come before link(), which picks buckets by the new width: members of bucket 5 of 8 go to
  // 10 or 11 of 16.
  ++bucketBits_;
  for (Ptr<PtrInterface>& head : old) {
    while (head) {
      link(unlink(head));
    }
  }
}

}  // namespace Kiv
