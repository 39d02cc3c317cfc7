/*
 * Checks that a log statement inserts its arguments as plain text and survives failing sinks. A
 * failure goes from the log sink to the error sink and, if that fails too, to standard error; the
 * emitter sees none of it.
 */
#include "support/Recorder.h"

namespace {

using testing::ElementsAre;

Kiv::LogHandle twoArguments() {
  return {"TWO", Kiv::LogSeverity::info, "a %s b %s c", "", Kiv::NoActionRequired, 0, 1, 0};
}

TEST(Log, NeverReadsAnArgumentAsAFormat) {
  Recorder recorder;
  Kiv::log(twoArguments(), Kiv::String8("%s%n"), Kiv::String8("2"));
  EXPECT_THAT(recorder.takeLog(), ElementsAre("a %s%n b 2 c"));
}

TEST(Log, ASinkThatFailsIsReportedButNotToTheEmitter) {
  Recorder recorder;
  Kiv::logSinkIs([](auto const&, auto) { throw std::runtime_error("disk full"); });
  Kiv::log(twoArguments(), Kiv::String8("1"), Kiv::String8("2"));
  EXPECT_THAT(recorder.takeErrors(), ElementsAre("TWO: disk full"));
}

TEST(Log, WhenTheErrorSinkFailsTooTheErrorGoesToStandardError) {
  Recorder const recorder;
  Kiv::logSinkIs([](auto const&, auto) { throw std::runtime_error("disk full"); });
  // Throws an int, so catching std::exception alone would not do.
  Kiv::errorSinkIs([](auto) { throw 1; });
  testing::internal::CaptureStderr();
  Kiv::log(twoArguments(), Kiv::String8("1"), Kiv::String8("2"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "TWO: disk full\n");
}

}  // namespace
