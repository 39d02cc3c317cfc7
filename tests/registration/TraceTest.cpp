/*
 * Checks when XCVR_TRACE evaluates its message, where the text goes, what the trace record carries
 * and that a disabled trace allocates nothing. Each test uses a Recorder to switch the facility
 * on; its destructor switches tracing off again.
 */
#include "registration/Trace.h"

#include <sstream>

#include "support/Recorder.h"

// Null unless the program runs under a sanitizer.
extern "C" [[gnu::weak]] int __sanitizer_install_malloc_and_free_hooks(
    void (*onMalloc)(void const volatile*, std::size_t), void (*onFree)(void const volatile*));

namespace {

// The message is built if facility and level are both on or coverage is wanted, but reaches the
// trace sink only in the first case.
TEST(Trace, IsBuiltOnlyWhenEnabledOrCovered) {
  struct Case {
    bool facility, level, coverage;
    bool built, emitted;
  };
  for (Case const& each : {Case{true, true, false, true, true},
                           {true, true, true, true, true},
                           {true, false, false, false, false},
                           {false, true, false, false, false},
                           {true, false, true, true, false},
                           {false, true, true, true, false}}) {
    SCOPED_TRACE(testing::Message() << each.facility << each.level << each.coverage);
    Recorder recorder;
    Recorder::traceLevelsAre(each.level ? 1 << 8 : 1 << 0);
    // Must follow traceLevelsAre, which enables the facility whenever any level is set and would
    // undo a false here.
    Kiv::TraceFacility::named("XcvrFru").enabledIs(each.facility);
    std::ostringstream coverage;
    Kiv::coverageStream_ = each.coverage ? &coverage : nullptr;

    int evaluations = 0;
    XCVR_TRACE(8, "count " << ++evaluations);
    // The global pointer must not outlive the local stream.
    Kiv::coverageStream_ = nullptr;

    EXPECT_EQ(evaluations, each.built);
    EXPECT_EQ(recorder.takeTraces().size(), each.emitted);
    EXPECT_EQ(coverage.view().ends_with("count 1\n"), each.coverage);
  }
}

TEST(Trace, CarriesItsContextPlaceAndOperation) {
  // Must come before the sink below, as its constructor installs a sink of its own.
  Recorder const recorder;
  std::ostringstream seen;
  Kiv::traceSinkIs([&](Kiv::TraceRecord const& trace) {
    EXPECT_EQ(trace.facility, &Kiv::TraceFacility::named("XcvrFru"));
    seen << trace.context << ' ' << trace.file << ' ' << trace.function << ' ' << trace.level << ' '
         << trace.message << ' ' << trace.line;
  });
  // The trace must stay on the very next line. The message has twelve digits of 1.0 / 3, where a
  // default stream prints six.
  int const line = __LINE__ + 1;
  XCVR_TRACE(0, 1.0 / 3 << ',' << true);
  EXPECT_EQ(seen.str(),
            "<unknown> XcvrFruPluginHelper TestBody 0 0.333333333333,1 " + std::to_string(line));
}

TEST(Trace, AllocatesNothingWhenOff) {
  if (!__sanitizer_install_malloc_and_free_hooks) {
    GTEST_SKIP() << "Counting allocations needs AddressSanitizer.";
  }
  // Static, so that the lambdas can count without a capture and still convert to plain function
  // pointers.
  static int allocations = 0;
  __sanitizer_install_malloc_and_free_hooks(
      [](void const volatile*, std::size_t) { ++allocations; }, [](void const volatile*) {});
  auto const allocationsOfATrace = [] {
    int const before = allocations;
    XCVR_TRACE(0, std::string(100, 'x'));
    return allocations - before;
  };
  {
    // Shows that the counter works: 100 characters exceed the string's internal buffer. Leaving
    // the block turns tracing off for the second measurement.
    Recorder const tracing;
    EXPECT_GT(allocationsOfATrace(), 0);
  }
  EXPECT_EQ(allocationsOfATrace(), 0);
}

}  // namespace
