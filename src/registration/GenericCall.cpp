/*
 * Checks the number of arguments in a generic call and words the errors, each beginning with the
 * callee's name.
 */
#include "registration/GenericCall.h"

#include "kiv/Errors.h"

namespace Xcvr {

void checkArgumentCount(GenericCall const& call, std::size_t expected) {
  if (call.arguments.size() != expected) {
    throw Kiv::TypeException(
        Kiv::String8::concat({call.callee, Kiv::format(": expected %zu argument(s), got %zu",
                                                       expected, call.arguments.size())}));
  }
}

// Indexes count from zero but messages from one: index 0 reads "argument 1".
Kiv::String8 describeArgument(GenericCall const& call, std::size_t index) {
  return Kiv::String8::concat({call.callee, Kiv::format(": argument %zu", index + 1)});
}

}  // namespace Xcvr
