// A program of its own, because it replaces the allocator with one that can be made to fail.
#include <cstdlib>
#include <new>
#include <optional>

#include "support/CardTest.h"

namespace {

// No limit while it is empty.
std::optional<int> allocationsLeft;

}  // namespace

void* operator new(std::size_t size, std::nothrow_t const& /*tag*/) noexcept {
  bool const refused = allocationsLeft && --*allocationsLeft < 0;
  return refused ? nullptr : std::malloc(size == 0 ? 1 : size);
}

void* operator new(std::size_t size) {
  void* const block = operator new(size, std::nothrow);
  return block ? block : throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t /*size*/) noexcept { std::free(block); }

namespace {

using OutOfMemory = CardTest;

TEST_F(OutOfMemory, AtAnyPointOfATeardownEveryErrorIsReportedAndEveryReactorSwitchedOff) {
  int errors = 0;
  Kiv::errorSinkIs([&](auto /*error*/) { ++errors; });
  bool ranOut = true;
  for (int allowed = 0; ranOut; ++allowed) {
    SCOPED_TRACE(allowed);
    reset();
    populate();
    auto const held = reactor(kQsfp);
    auto const watcher = Kiv::make<PluginWatcher>(plugin);
    watcher->then = [] { throw 1; };
    errors = 0;

    allocationsLeft = allowed;
    plugin = nullptr;
    ranOut = *std::exchange(allocationsLeft, std::nullopt) < 0;

    EXPECT_EQ(errors, 6);
    EXPECT_THAT(status(kQsfp)->notifiees(), testing::IsEmpty());
    EXPECT_TRUE(ranOut || allowed > 0) << "The allocator was not replaced.";
  }
}

}  // namespace
