// xcvr-host as its user meets it: a process with arguments, two outputs and an exit code.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "support/Recorder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace std::string_literals;
using testing::HasSubstr;

struct Result {
  // 0 on success, 1 when an error came up while running, 2 when the input was refused before
  // anything ran.
  int exitCode;
  std::string out;
  std::string err;

  Json json() const { return Json::parse(out); }
};

class XcvrHost : public testing::Test {
 protected:
  XcvrHost() {
    std::string name = fs::temp_directory_path() / "xcvr-host-XXXXXX";
    dir = mkdtemp(name.data());
  }
  ~XcvrHost() override { fs::remove_all(dir); }

  // Runs in the test's own directory, where the scenario is the file "s".
  Result run(std::string const& arguments, std::string const& scenario = "",
             fs::path const& program = XCVR_HOST) const {
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the program starts.
    std::ofstream(dir / "s") << scenario;
    // The arguments stay unquoted so that the shell splits them: "--trace s" becomes two. The cd
    // comes first, so out and err land in dir, and the program's path must be absolute.
    std::string const command =
        "cd '" + dir.string() + "' && '" + program.string() + "' " + arguments + " >out 2>err";
    int const status = std::system(command.c_str());
    return {WEXITSTATUS(status), contents("out"), contents("err")};
  }

  // Reads through the stream buffer, which skips no white space and keeps null bytes. A file that
  // cannot be opened reads as empty.
  std::string contents(char const* name) const {
    std::ifstream file(dir / name);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  fs::path dir;
};

// A scenario with an SFP slot 1, a QSFP slot 2, an RJ45 slot 3, an MBO slot 4 and a module "m".
std::string scenario(std::string const& events, std::string const& module = "{}") {
  // Both parts are pasted in as raw JSON. Events are objects joined by commas, without the
  // brackets, so an empty text gives an empty list and kPlugSfp can be extended at either end.
  return R"({"slots": [{"id": 1, "type": "sfp", "lanes": ["Ethernet1"]},
                       {"id": 2, "type": "qsfp", "lanes": ["Ethernet2/1", "Ethernet2/2"]},
                       {"id": 3, "type": "RJ45", "lanes": ["Ethernet3"]},
                       {"id": 4, "type": "mbo", "lanes": ["Ethernet4"], "channels": [[0, 23]]}],
             "modules": {"m": )" +
         module + R"(}, "events": [)" + events + "]}";
}

// Counts as two events, so one appended after it is events[2]. The eeprom event is needed because
// an insertion is logged only once the module is identified.
std::string const kPlugSfp =
    R"({"do": "insert", "slot": 1}, {"do": "eeprom", "slot": 1, "module": "m"})";

TEST_F(XcvrHost, PrintsTheWholeStateAsJson) {
  Result const result = run("--json s", R"({
    "slots": [{"id": 7, "type": "sfp", "lanes": ["Ethernet7"]}],
    "modules": {"m": {"vendor": "V ", "partNumber": "P", "serialNumber": "S", "revision": "R",
                      "dom": ["temperature"], "enhancedDom": {"snr": "lane"}}},
    "events": [{"do": "insert", "slot": 7}, {"do": "eeprom", "slot": 7, "module": "m"}]})");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "");
  // Parsed values are compared, so the order of keys does not matter, but that of array elements
  // does. Indexes run down the tree: slot 3, xcvr 4, its sensor 5, lane 6, lane sensor 7. The
  // vendor "V " keeps its space in the table and loses it in the log.
  EXPECT_EQ(result.json(), Json::parse(R"({
    "ready": true,
    "log": ["A transceiver for interface Ethernet7 has been inserted. manufacturer: V model: P part number P rev R serial number S"],
    "errors": [],
    "xcvrs": ["Ethernet7"],
    "slots": [{"index": 3, "position": 7, "description": "Xcvr Slot 7", "slotType": "sfp", "xcvr": {
      "index": 4, "entryName": "Ethernet7", "description": "Xcvr for Ethernet7", "hotSwappable": true,
      "manufacturer": "V ", "model": "P", "partNumber": "P", "revision": "R", "serialNumber": "S",
      "sensors": [{"index": 5, "position": 1, "name": "DomTemperatureSensor",
                   "description": "DOM Temperature Sensor for Ethernet7", "label": "7"}],
      "lanes": [{"index": 6, "position": 0, "description": "Lane 0 for Xcvr for Ethernet7",
                 "sensors": [{"index": 7, "position": 4, "name": "DomSnrSensor",
                              "description": "DOM SNR Sensor for Ethernet7", "label": "7"}]}]}}],
    "tempSensors": ["DomTemperatureSensor7"],
    "diags": [{"dir": ["xcvr"], "description": "Test the eeprom of all xcvrs on this cell",
               "argv": ["xcvr", "--eepromTest"]},
              {"dir": ["xcvr", "Ethernet7"], "description": "Test the eeprom of the xcvr for Ethernet7",
               "argv": ["xcvr", "--eepromTest", "--port", "7"]}]})"));
}

TEST_F(XcvrHost, AnEepromsBytesSurviveJsonAndCannotReachTheTerminal) {
  std::string const hostile = scenario(kPlugSfp, R"({"vendor": "\u00ff\u0080\n\u001b[2J\u0000!"})");
  EXPECT_EQ(run("--json s", hostile).json()["slots"][0]["xcvr"]["manufacturer"],
            "\u00ff\u0080\n\x1b[2J\0!"s);

  Result const text = run("--trace s", hostile);
  // The log's text ends at the null byte, while the table's shows it as \x00 and goes on.
  EXPECT_THAT(text.out, HasSubstr(R"(manufacturer: \xff\x80\x0a\x1b[2J model: n/a)"));
  EXPECT_THAT(text.out, HasSubstr(R"(manufacturer "\xff\x80\x0a\x1b[2J\x00!")"));
}

TEST_F(XcvrHost, TracesOfEveryLevelGoToStandardError) {
  std::string const input = scenario(kPlugSfp, R"({"dom": ["rxPower"]})");
  Result const traced = run("--trace s", input);
  EXPECT_THAT(traced.err, HasSubstr("doPopulateHardware: xcvrName = Ethernet1\n"));
  EXPECT_THAT(traced.err, HasSubstr("intfName is Ethernet1 label is 1 swizzled is 0\n"));
  EXPECT_EQ(traced.out, run("s", input).out);
}

TEST_F(XcvrHost, SwizzlingTwiceOrUnswizzlingInVainChangesNothing) {
  Result const result = run("--json s", scenario(R"(
      {"do": "unswizzle", "slot": 2}, {"do": "swizzle", "slot": 2}, {"do": "insert", "slot": 2},
      {"do": "swizzle", "slot": 2}, {"do": "populate"}, {"do": "remove", "slot": 2})"));
  EXPECT_EQ(result.exitCode, 0);
  // The removal line shows that the module outlived the second swizzle and the populate. There is
  // no insertion line because no eeprom event identified it.
  EXPECT_EQ(result.json()["log"],
            Json::array({"The transceiver for interface Ethernet2 has been removed"}));
}

TEST_F(XcvrHost, AfterAnErrorInAnEventTheLaterOnesRun) {
  // Slot 3 is an RJ45 slot, which is fixed, so remove fails its check. The one log line is the
  // insertion by the events after it.
  Result const result = run("--json s", scenario(R"({"do": "remove", "slot": 3}, )" + kPlugSfp));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_THAT(result.err, HasSubstr("swappability() != Xcvr::XcvrStatus::fixed()"));
  EXPECT_EQ(result.json()["errors"].size(), 1U);
  EXPECT_EQ(result.json()["log"].size(), 1U);
}

TEST_F(XcvrHost, AfterAFailedPopulationNoEventRuns) {
  // The value 255 passes the reader, which takes 0 to 255, and fails only in the library, whose
  // limit is 23. Hence exit code 1 and not 2, and slot 1 has no xcvr because its insert is not
  // played.
  Result const result = run("--json s", R"({
    "slots": [{"id": 1, "type": "sfp", "lanes": ["Et1"]}, {"id": 2, "type": "mbo", "channels": [[255, 0]]}],
    "events": [{"do": "insert", "slot": 1}]})");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "xcvr-host: populate: ChannelId::value < 0 or > 23 not allowed\n");
  EXPECT_EQ(result.json()["ready"], false);
  EXPECT_EQ(result.json()["slots"][0]["xcvr"], nullptr);
}

TEST_F(XcvrHost, WithoutTheLibraryItSaysSoAndStillPrintsTheState) {
  // A copy of the program is laid out like the build tree, with links to two of its libraries and
  // without the third. This relies on the program looking for libraries relative to its own place,
  // and on it starting without libXcvrFru.so.
  fs::path const built = XCVR_HOST;
  fs::create_directories(dir / "bin");
  fs::create_directories(dir / "lib");
  fs::copy(built, dir / "bin");
  for (char const* const standIn : {"libKiv.so", "libDeviceModels.so"}) {
    fs::create_symlink(built.parent_path() / "../lib" / standIn, dir / "lib" / standIn);
  }
  Result const result = run("--json s", scenario(""), dir / "bin" / built.filename());
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_THAT(result.err, HasSubstr("libXcvrFru.so"));
  EXPECT_EQ(result.json()["ready"], false);
}

TEST_F(XcvrHost, PrintsTheSchemaAndItsHelp) {
  Json const schema = run("--schema").json();
  ASSERT_EQ(schema.size(), 15U);
  // Only the last type is compared in full, with its attribute list cut down to entry 12. The
  // positions are part of the expectation, so a new type or attribute may shift them.
  Json plugin = schema.back();
  EXPECT_EQ(plugin["attributes"][11]["kind"], 0x22);
  plugin["attributes"] = plugin["attributes"][12];
  EXPECT_EQ(plugin, Json::parse(R"({
    "name": "Xcvr::FruPluginHelper", "base": "Kiv::Entity", "parameters": [["name", "Kiv::Name"]],
    "attributes": {"name": "doPopulateHardware", "type": "Kiv::Builtin<void*>", "id": 270,
                   "flags": [131073, 1024], "kind": 8, "parameters": []}})"));

  Result const help = run("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.out, HasSubstr("--schema"));
}

TEST_F(XcvrHost, BadInputGetsOneLineThatSaysWhereAndRunsNothing) {
  // Members may close the brace and open another object, which is how the case of the id defined
  // twice gets two slots.
  auto const slot = [](std::string const& members) { return R"({"slots": [{)" + members + "}]}"; };
  struct Case {
    std::string scenario;
    std::string error;
    // With tracing on, a run that got as far as the library would add lines to standard error and
    // break the count of one.
    std::string arguments = "--trace s";
  };
  // Some numbers sit just past a limit: 4294967296 is one above the largest 32-bit value and 256
  // one above the largest byte. The 100,000 nested arrays must be parsed without exhausting the
  // stack and then be refused because they are not an object.
  Case const cases[] = {
      {"", "no scenario is given", "--json"},
      {"", "unknown option --fast", "--fast s"},
      {"", "a second scenario", "s s"},
      {"", "--schema takes no other argument", "--schema s"},
      {"", "gone: No such file", "gone"},
      {"", ".: Is a directory", "."},
      {"{\"slots\": [\n\xff", "s: not JSON: parse error at line 2"},
      {"{\"slots\": []}\0junk"s, "not JSON"},
      {slot(R"("id": 1e999)"), "not JSON"},
      {std::string(100'000, '[') + std::string(100'000, ']'), "s: expected an object"},
      {"{}", "s: slots: missing"},
      {R"({"slots": [], "a\nb": 1})", R"(a\x0ab: unknown key)"},
      {R"({"slots": [], "card": {"model": 4}})", "card.model: expected a text"},
      {R"({"slots": [], "card": {"model": "\u0100"}})", "card.model: a character above U+00FF"},
      {slot(R"("type": "sfp")"), "slots[0].id: missing"},
      {slot(R"("id": 1)"), "slots[0].type: missing"},
      {slot(R"("id": -1, "type": "sfp")"), "slots[0].id: expected a whole number"},
      {slot(R"("id": 4294967296, "type": "sfp")"), "from 0 to 4294967295"},
      {slot(R"("id": 1, "type": "sfp", "lanes": null)"), "slots[0].lanes: expected an array"},
      {slot(R"("id": 1, "type": "mbo", "channels": [[1]])"), "channels[0]: expected two"},
      {slot(R"("id": 1, "type": "mbo", "channels": [[1, 256]])"),
       "channels[0][1]: expected a whole"},
      {slot(R"("id": 1, "type": "sfp"}, {"id": 1, "type": "sfp")"),
       "slots[1].id: slot 1 is defined twice"},
      {scenario("", R"({"laneCount": 256})"), "modules.m.laneCount: expected a whole number"},
      {scenario("", R"({"dom": ["snr"]})"), R"(modules.m.dom[0]: unknown DOM name "snr")"},
      {scenario("", R"({"enhancedDom": {"snr": "port"}})"), R"(unknown placement "port")"},
      {scenario(R"({"slot": 1})"), "events[0].do: missing"},
      {scenario(kPlugSfp + R"(, {"do": "eject", "slot": 1})"),
       R"(events[2].do: unknown event "eject")"},
      {scenario(R"({"do": "insert"})"), "events[0].slot: missing"},
      {scenario(R"({"do": "insert", "slot": 9})"), "there is no slot 9"},
      {scenario(R"({"do": "populate", "slot": 1})"), "events[0].slot: unknown key"},
      {scenario(R"({"do": "eeprom", "slot": 1, "module": "x"})"), R"(no module is named "x")"},
      {scenario(R"({"do": "eeprom", "slot": 3, "module": "m"})"), "slot 3 is an RJ45 slot"},
      {scenario(R"({"do": "unswizzle", "slot": 1})"), "not a QSFP slot"},
  };
  for (Case const& each : cases) {
    SCOPED_TRACE(each.error);
    Result const result = run(each.arguments, each.scenario);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, HasSubstr(each.error));
    // A newline taken from the input, as in the key a\nb, must come out escaped, or there would be
    // two.
    EXPECT_EQ(std::ranges::count(result.err, '\n'), 1);
  }
}

}  // namespace
