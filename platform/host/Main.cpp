// xcvr-host: a stand-in for the process that brings up a card. docs/host.md describes its use.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Bytes.h"
#include "host/Journal.h"
#include "host/Report.h"
#include "host/Scenario.h"
#include "kiv/Loader.h"
#include "kiv/Trace.h"

namespace Host {
namespace {

// kLibraryError also covers failures of the program itself, such as standard output that cannot be
// written.
enum ExitCode { kEverythingRan = 0, kLibraryError = 1, kBadInput = 2 };

constexpr std::string_view kUsage =
    R"(xcvr-host [--json] [--trace] SCENARIO    populate the card, play its events, print the result
xcvr-host --schema                       print what the library registered, as JSON
xcvr-host --help

  --json    print the result as JSON
  --trace   write the library's traces to standard error

SCENARIO is a JSON file: see docs/host.md, and examples/ for two to start from.
Exits with 0 when everything ran, 1 when the library did not load or reported an error, and 2 for
bad arguments or a bad scenario.
)";

// After parsing, at least one of help, schema and scenario is set, and run tests them in that
// order.
struct Options {
  bool help = false;
  bool schema = false;
  bool json = false;
  bool trace = false;
  std::optional<std::string> scenario;
};

[[noreturn]] void rejectArguments(std::string const& problem) {
  throw BadInput(printable(problem) + " (see xcvr-host --help)");
}

// Combinations are checked once the loop is over, so the order of the arguments does not matter.
// An unknown option is refused even beside --help.
Options parseArguments(std::vector<std::string> const& arguments) {
  Options options;
  for (std::string const& argument : arguments) {
    if (argument == "--help") {
      options.help = true;
    } else if (argument == "--schema") {
      options.schema = true;
    } else if (argument == "--json") {
      options.json = true;
    } else if (argument == "--trace") {
      options.trace = true;
    } else if (argument.starts_with('-')) {
      // A scenario file whose name starts with a dash has to be given as ./-name.
      rejectArguments("unknown option " + argument);
    } else if (options.scenario) {
      rejectArguments("a second scenario, " + argument);
    } else {
      options.scenario = argument;
    }
  }
  if (options.schema && arguments.size() > 1 && !options.help) {
    rejectArguments("--schema takes no other argument");
  }
  if (!options.scenario && !options.schema && !options.help) {
    rejectArguments("no scenario is given");
  }
  return options;
}

// It lies in lib/, beside the bin/ that holds this program.
Kiv::Library loadLibrary() {
  std::filesystem::path const program = std::filesystem::read_symlink("/proc/self/exe");
  // From /opt/x/bin/xcvr-host the two parent steps give /opt/x, and so /opt/x/lib/libXcvrFru.so.
  // The working directory plays no part.
  return Kiv::Library(program.parent_path().parent_path() / "lib" / "libXcvrFru.so");
}

void traceToStandardError() {
  Kiv::TraceFacility& facility = Kiv::TraceFacility::named("XcvrFru");
  facility.enabledIs(true);
  facility.levelsIs(Kiv::TraceFacility::Levels().set());
  Kiv::traceSinkIs([](Kiv::TraceRecord const& trace) {
    std::cerr << Kiv::String8::concat({trace.function, ": ", printable(trace.message), "\n"});
  });
}

// Loads the library and populates once, then plays the events in order. A failed load or
// population ends the play, but a failed slot event is only recorded and the next one still runs.
void play(std::vector<Event> const& events, Device const& device, Card const& card,
          Journal& journal) {
  // Declared before the plug-in so that it is destroyed after it, since the plug-in object comes
  // from the library.
  std::optional<Kiv::Library> library;
  std::optional<Plugin> plugin;
  auto const populate = [&] { return journal.attempt("populate", [&] { plugin->populate(); }); };

  bool const loaded = journal.attempt("load", [&] {
    library = loadLibrary();
    plugin.emplace(device, card);
  });
  if (!loaded || !populate()) {
    return;
  }
  for (Event const& event : events) {
    if (event.drive) {
      journal.attempt(event.title, [&] { event.drive(*statusOf(device, card, event.slot)); });
    } else if (!populate()) {
      return;
    }
  }
}

void runScenario(Options const& options, Journal& journal) {
  // Read first, so that a bad scenario stops the program before the library is loaded.
  Scenario const scenario = readScenario(*options.scenario);
  if (options.trace) {
    traceToStandardError();
  }
  // The device and card outlive play, whose plug-in and library objects are gone when it returns,
  // so the report shows what remains in the models after that.
  Device const device;
  Card const card(scenario.card);
  play(scenario.events, device, card, journal);
  (options.json ? printJson : printText)(std::cout, journal, device, card);
}

ExitCode run(Options const& options) {
  Journal journal;
  if (options.help) {
    std::cout << kUsage;
  } else if (options.schema) {
    // The Library object is dropped when the step ends. After a failed load the schema is still
    // printed, and the recorded error shows in the exit code.
    journal.attempt("load", loadLibrary);
    printSchema(std::cout);
  } else {
    runScenario(options, journal);
  }
  // Output is buffered, so a full disk may show only on this flush; without the test the program
  // could still exit with 0.
  if (!std::cout.flush()) {
    throw std::runtime_error("cannot write to standard output");
  }
  return journal.errors().empty() ? kEverythingRan : kLibraryError;
}

}  // namespace
}  // namespace Host

int main(int argc, char** argv) {
  try {
    return Host::run(Host::parseArguments({argv + 1, argv + argc}));
  } catch (Host::BadInput const& error) {
    // A BadInput text went through printable where it was made; the texts of other exceptions did
    // not, so they do so below.
    std::cerr << "xcvr-host: " << error.what() << '\n';
    return Host::kBadInput;
  } catch (std::exception const& error) {
    std::cerr << "xcvr-host: " << Host::printable(error.what()) << '\n';
    return Host::kLibraryError;
  }
}
