// The device's diagnostics tests, in a tree of directories. They are described here, never run.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "kiv/Dir.h"
#include "kiv/Errors.h"
#include "kiv/Typed.h"

namespace Diags {

// A position in a script's arguments, from 0 to 31. The check is made here, once, so argvIs can
// resize to any index it is given, to 32 entries at most.
class ArgIndex {
 public:
  static constexpr unsigned int max = 31;

  explicit ArgIndex(unsigned int value) : value_(value) {
    // A negative number arrives here as a large unsigned one, -1 as 4294967295, so this one
    // comparison refuses it too.
    if (value > max) {
      Kiv::throwRangeException("ArgIndex::value < 0 or > ArgIndex::max not allowed");
    }
  }

  std::size_t value() const { return value_; }

 private:
  unsigned int value_;
};

class Script : public Kiv::Entity {
 public:
  using Entity::Entity;

  Kiv::String8 const& description() const { return description_; }
  virtual void descriptionIs(Kiv::String8 description) { description_ = std::move(description); }

  std::vector<Kiv::String8> const& argv() const { return argv_; }
  void argvIs(ArgIndex index, Kiv::String8 argument) {
    // Arguments may be set in any order. Setting index 3 first makes four entries, with 0 to 2
    // empty until they are set; a later, lower index does not shorten the list.
    if (index.value() >= argv_.size()) {
      argv_.resize(index.value() + 1);
    }
    argv_[index.value()] = std::move(argument);
  }

 private:
  Kiv::String8 description_;
  std::vector<Kiv::String8> argv_;
};

// Subdirectories and tests are kept in separate collections, so one of each may have the same
// name.
class Dir final : public Kiv::Typed<Dir, Kiv::Entity> {
 public:
  static constexpr std::string_view kTypeName = "Diags::Dir";

  using Typed::Typed;

  Kiv::NamedCollection<Dir> const& subdir() const { return subdirs_; }
  Kiv::Ptr<Dir> subdirIs(Kiv::Name const& name) { return subdirs_.findOrMake(name); }

  Kiv::NamedCollection<Script> const& test() const { return tests_; }
  Kiv::Ptr<Script> testIs(Kiv::Name const& name) { return tests_.findOrMake(name); }

 private:
  Kiv::NamedCollection<Dir> subdirs_;
  Kiv::NamedCollection<Script> tests_;
};

}  // namespace Diags
