// The device's log. No message is withheld while its handle holds its record, and the text of an
// argument is never read as a format.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "kiv/String.h"

namespace Kiv {

enum class LogSeverity { emergency, alert, critical, error, warning, notice, info, debug };

extern char const* const NoActionRequired;

// The framework's record of a message. The last three values would set a rate limit.
struct LogMessage {
  String8 name;
  LogSeverity severity;
  String8 format;  // With one "%s" for each argument.
  String8 explanation;
  String8 recommendedAction;
  double minInterval;
  double maxInterval;
  std::uint8_t keyArguments;
};

// Keeps its message's record alive.
class LogHandle {
 public:
  LogHandle(String8 name, LogSeverity severity, String8 format, String8 explanation,
            String8 recommendedAction, double minInterval, double maxInterval,
            std::uint8_t keyArguments);

  // Only for a handle that has not been released.
  LogMessage const& message() const { return *message_; }

  // Lets the record go, as destruction does. A message logged through the handle is then dropped.
  void release() { message_.reset(); }
  bool isReleased() const { return !message_; }

 private:
  std::shared_ptr<LogMessage const> message_;
};

// The messages that have a handle, oldest first.
std::vector<LogMessage> logMessages();

// Lines go to standard error while no sink is set. What a sink throws goes to the error sink,
// never to the emitter. A sink is a callback of the host: see Notifiee.h for what it may do.
using LogSink = std::function<void(LogMessage const& message, std::string_view line)>;
void logSinkIs(LogSink sink);

void logTexts(LogHandle const& handle, std::initializer_list<std::string_view> arguments);

void log(LogHandle const& handle, std::derived_from<String8> auto const&... arguments) {
  logTexts(handle, {arguments.view()...});
}

}  // namespace Kiv
