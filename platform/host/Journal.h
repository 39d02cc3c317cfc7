// What the library has logged and reported, step by step. While it lives it is the framework's
// log and error sink; errors also go to standard error as they happen.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

class Journal {
 public:
  struct Step {
    std::string title;
    std::vector<std::string> log;
  };

  Journal();
  Journal(Journal const&) = delete;
  Journal& operator=(Journal const&) = delete;
  ~Journal();

  // Runs one step. When it throws, records the error and returns false.
  bool attempt(std::string title, std::function<void()> const& step);

  std::vector<Step> const& steps() const { return steps_; }
  std::vector<std::string> const& errors() const { return errors_; }

 private:
  void recordError(std::string_view error);

  std::vector<Step> steps_;
  std::vector<std::string> errors_;
};

}  // namespace Host
