#include "kiv/Loader.h"

#include <dlfcn.h>

#include <exception>
#include <map>
#include <utility>

#include "kiv/Errors.h"
#include "kiv/Immortal.h"

namespace Kiv {
namespace {

struct LoaderState {
  // Where the load call under way takes an exception; null outside one.
  std::exception_ptr* failure = nullptr;
  // An initialiser runs once, so a second attempt would otherwise seem to succeed.
  std::map<void*, std::exception_ptr> failedLibraries;
};

// Notes the exception that is being handled against the library that holds the sequence. Opening
// it once more gives its handle, and keeps it open as Library does with one that has failed.
void rememberFailure(void (*sequence)()) noexcept {
  Dl_info library{};
  if (!dladdr(reinterpret_cast<void*>(sequence), &library)) {
    return;
  }
  if (void* const handle = dlopen(library.dli_fname, RTLD_LAZY | RTLD_NOLOAD)) {
    try {
      immortal<LoaderState>().failedLibraries.emplace(handle, std::current_exception());
    } catch (...) {
      reportCurrentException("remembering a failed load");
    }
  }
}

}  // namespace

LoadSequence::LoadSequence(void (*sequence)()) {
  try {
    sequence();
  } catch (...) {
    if (std::exception_ptr* const failure = immortal<LoaderState>().failure) {
      *failure = std::current_exception();
    } else {
      rememberFailure(sequence);
      reportCurrentException("loading a library");
    }
  }
}

Library::Library(std::string const& path) : handle_(nullptr, &dlclose) {
  auto& state = immortal<LoaderState>();
  std::exception_ptr failure;
  std::exception_ptr* const outer = std::exchange(state.failure, &failure);
  void* const handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  state.failure = outer;
  if (!handle) {
    throw NotFoundException(dlerror());
  }

  if (failure) {
    state.failedLibraries.emplace(handle, failure);
  }
  // A library that failed stays open: the exception, and what it did register, may point into it.
  if (auto const failed = state.failedLibraries.find(handle);
      failed != state.failedLibraries.end()) {
    std::rethrow_exception(failed->second);
  }
  handle_.reset(handle);
}

}  // namespace Kiv
