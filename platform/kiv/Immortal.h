// Storage for the framework's process-wide state.
#pragma once

namespace Kiv {

// The one T of the process, made at first use. It is never destroyed, so the static constructors
// and destructors of every library may use it, in whatever order they run.
template <class T>
T& immortal() {
  static T* const instance = new T();
  return *instance;
}

}  // namespace Kiv
