/*
 * Formats messages and passes them to the host's sink, or to standard error when there is none.
 * Handles own a message's record and the shared state only observes it, so once the last handle
 * lets go, logMessages leaves the message out.
 */
#include "kiv/Log.h"

#include <iostream>
#include <string>
#include <utility>

#include "kiv/Errors.h"
#include "kiv/Immortal.h"

namespace Kiv {
namespace {

struct LogState {
  LogSink sink;
  std::vector<std::weak_ptr<LogMessage const>> messages;
};

// Fills placeholders from left to right: the format "%s is %s" with the arguments a and b gives "a
// is b". Surplus arguments are ignored and surplus placeholders stay as written.
std::string render(std::string_view format, std::initializer_list<std::string_view> arguments) {
  constexpr std::string_view kPlaceholder = "%s";
  std::size_t size = format.size();
  for (std::string_view const argument : arguments) {
    size += argument.size();
  }

  std::string line;
  line.reserve(size);
  for (std::string_view const argument : arguments) {
    std::size_t const placeholder = format.find(kPlaceholder);
    if (placeholder == std::string_view::npos) {
      break;
    }
    line.append(format, 0, placeholder).append(argument);
    // Only what follows the placeholder is searched next, so a "%s" inside an argument is copied
    // as plain text.
    format.remove_prefix(placeholder + kPlaceholder.size());
  }
  line.append(format);
  return line;
}

}  // namespace

char const* const NoActionRequired = "No action is required.";

LogHandle::LogHandle(String8 name, LogSeverity severity, String8 format, String8 explanation,
                     String8 recommendedAction, double minInterval, double maxInterval,
                     std::uint8_t keyArguments)
    : message_(std::make_shared<LogMessage const>(
          LogMessage{std::move(name), severity, std::move(format), std::move(explanation),
                     std::move(recommendedAction), minInterval, maxInterval, keyArguments})) {
  immortal<LogState>().messages.push_back(message_);
}

std::vector<LogMessage> logMessages() {
  std::vector<LogMessage> messages;
  for (auto const& record : immortal<LogState>().messages) {
    if (auto const message = record.lock()) {
      messages.push_back(*message);
    }
  }
  return messages;
}

// An empty sink brings back standard error.
void logSinkIs(LogSink sink) { immortal<LogState>().sink = std::move(sink); }

void logTexts(LogHandle const& handle, std::initializer_list<std::string_view> arguments) {
  // A released handle has no record for message() to refer to.
  if (handle.isReleased()) {
    return;
  }
  LogMessage const& message = handle.message();
  try {
    std::string const line = render(message.format, arguments);
    if (LogSink const& sink = immortal<LogState>().sink) {
      sink(message, line);
    } else {
      std::cerr << message.name << ": " << line << '\n';
    }
  } catch (...) {
    reportCurrentException(message.name);
  }
}

}  // namespace Kiv
