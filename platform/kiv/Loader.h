// Loading plug-in libraries, one at a time.
//
// An exception that leaves a static initialiser during dlopen ends the process. So a library's
// initialiser has the framework run its load sequence, and the load call throws what that threw.
#pragma once

#include <memory>
#include <string>

namespace Kiv {

// Runs the sequence there and then. If the library is not being loaded through Library, there is
// no caller to hand an exception to, and it goes to the error sink; a later Library throws it.
struct LoadSequence {
  explicit LoadSequence(void (*sequence)());
};

// A loaded library, closed again with this object.
class Library {
 public:
  // Throws when the file cannot be loaded or its load sequence has failed, now or earlier.
  explicit Library(std::string const& path);

 private:
  std::unique_ptr<void, int (*)(void*)> handle_;
};

}  // namespace Kiv
