/*
 * Checks counted pointers and the links that watch an object without owning it. Object takes
 * references to itself while being built and destroyed, and reports its destruction through a
 * callback, so the tests can see when it happens and how often.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>

#include "kiv/Ptr.h"

namespace {

struct Object final : Kiv::PtrInterface {
  explicit Object(std::function<void()> whenDestroyed = [] {})
      : onDestroyed(std::move(whenDestroyed)) {
    // The count rises and falls back here before any owner exists, and this must not destroy the
    // object.
    Kiv::Ptr<Object> const temporary = this;
  }
  ~Object() override {
    Kiv::Ptr<Object> const temporary = this;
    onDestroyed();
  }

  std::function<void()> onDestroyed;
};

TEST(Ptr, AnObjectSurvivesReferencesTakenByItsOwnConstructorAndDestructor) {
  int destructions = 0;
  auto object = Kiv::make<Object>([&] { ++destructions; });
  EXPECT_EQ(destructions, 0);
  EXPECT_EQ(object->references(), 1U);
  object = nullptr;
  EXPECT_EQ(destructions, 1);
}

TEST(Ptr, StoresItsNewValueBeforeItReleasesTheOldOne) {
  Kiv::Ptr<Object> holder;
  Object* seenByDestructor = nullptr;
  holder = Kiv::make<Object>([&] { seenByDestructor = holder.ptr(); });
  holder = Kiv::make<Object>();
  EXPECT_EQ(seenByDestructor, holder.ptr());
}

TEST(Ptr, CountsAtomicallyWhenAskedTo) {
  auto const object = Kiv::make<Object>();
  auto const copyOften = [&] {
    for (int i = 0; i < 200'000; ++i) {
      Kiv::Ptr<Object> const copy = object;
    }
  };
  // Switched on before the second thread starts and off after the jthread has joined at the end of
  // the block. Lost updates could leave a count other than 1.
  Kiv::VFPtrInterface::enableThreadSafePointers = true;
  {
    std::jthread const other(copyOften);
    copyOften();
  }
  Kiv::VFPtrInterface::enableThreadSafePointers = false;
  EXPECT_EQ(object->references(), 1U);
}

TEST(Link, ReadsAsNullOnceItsTargetIsGone) {
  auto target = Kiv::make<Object>();
  auto const other = Kiv::make<Object>();
  Kiv::Link<Object> const first(target.ptr());
  // Of four links to one target, one dies and one moves away; the remaining two must still be
  // reached.
  std::optional<Kiv::Link<Object>> diesEarly(std::in_place, target.ptr());
  Kiv::Link<Object> moves(target.ptr());
  Kiv::Link<Object> const last(target.ptr());
  diesEarly.reset();
  moves.ptrIs(other.ptr());
  EXPECT_EQ(first.ptr(), target.ptr());

  target = nullptr;
  EXPECT_EQ(first.ptr(), nullptr);
  EXPECT_EQ(last.ptr(), nullptr);
  EXPECT_EQ(moves.ptr(), other.ptr());
}

}  // namespace
