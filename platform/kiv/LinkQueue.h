// A queue of counted objects that is only ever appended to.
#pragma once

#include <vector>

#include "kiv/Ptr.h"

namespace Kiv {

// Queue is the class that derives from this one.
template <class Queue, class Index, class T>
class LinkQueue {
 public:
  class IteratorConst {
   public:
    explicit IteratorConst(Queue const& queue) : queue_(queue) {}

    explicit operator bool() const { return index_ < queue_.members_.size(); }
    T const* operator->() const { return queue_.members_[index_].ptr(); }
    void advance() { ++index_; }

   private:
    LinkQueue const& queue_;
    Index index_ = 0;
  };

  void enq(Ptr<T> const& member) { members_.push_back(member); }

 private:
  std::vector<Ptr<T>> members_;
};

}  // namespace Kiv
