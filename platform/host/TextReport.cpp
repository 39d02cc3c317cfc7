/*
 * Writes a report as indented text: the journal's steps with their logs, then slots, temperature
 * sensors and diagnostics tests as they stand when it runs. Control passes down from slot to xcvr
 * to lane to sensor, each handing its text to one shared line writer. The diagnostics tests come
 * from a recursive walk that flattens the directory tree into a list.
 */
#include <initializer_list>
#include <ostream>
#include <string>

#include "host/Bytes.h"
#include "host/Report.h"

namespace Host {
namespace {

std::string joined(std::vector<Kiv::String8> const& texts, char separator) {
  std::string result;
  for (Kiv::String8 const& text : texts) {
    result.append(text.view()).push_back(separator);
  }
  // Drops the separator after the last text. With no texts, size() - 1 wraps to the largest
  // size_t, which substr clips to the length, so the result is empty.
  return result.substr(0, result.size() - 1);
}

class TextReport {
 public:
  explicit TextReport(std::ostream& out) : out_(out) {}

  void print(Journal const& journal, Device const& device, Card const& card) const {
    line(0, {"Events"});
    for (Journal::Step const& step : journal.steps()) {
      line(1, {step.title});
      for (std::string const& message : step.log) {
        line(2, {message});
      }
    }

    heading(device.allStatus->ready() ? "Slots" : "Slots (not ready)");
    for (auto const& slot : card.mibEntry->xcvrSlot()) {
      printEntry(1, *slot, {", ", slot->slotType(), slot->xcvr() ? "" : ", empty"});
      if (slot->xcvr()) {
        printXcvr(*slot->xcvr());
      }
    }

    heading("Temperature sensors");
    for (auto const& sensor : device.tempConfig->tempSensor().sorted()) {
      line(1, {sensor->name()});
    }

    heading("Diagnostics tests");
    for (auto const& [dir, script] : listDiagTests(*device.diagsDir)) {
      line(1, {joined(dir, '/'), ": ", script->description()});
      line(2, {joined(script->argv(), ' ')});
    }
  }

 private:
  using Texts = std::initializer_list<std::string_view>;

  // Two spaces per depth, so depth 3 indents by six. printable() gets the joined text alone,
  // without the indent and the newline.
  void line(std::size_t depth, Texts texts) const {
    out_ << std::string(2 * depth, ' ') << printable(Kiv::String8::concat(texts)) << '\n';
  }

  void heading(std::string_view title) const { out_ << '\n' << title << '\n'; }

  // The details are views, possibly into temporaries of the caller's expression, so they must be
  // used before this returns and not be stored.
  void printEntry(std::size_t depth, EntityMib::PhysicalEntity const& entry, Texts details) const {
    line(depth, {"[", valueToStrep(entry.physicalIndex()), "] ", entry.description(),
                 Kiv::String8::concat(details)});
  }

  void printXcvr(EntityMib::Xcvr const& xcvr) const {
    printEntry(2, xcvr, {xcvr.hotSwappable() ? ", hot-swappable" : ", fixed"});
    line(3, {"manufacturer \"", xcvr.manufacturer(), "\", model \"", xcvr.model(), "\""});
    line(3, {"part \"", xcvr.partNumber(), "\", revision \"", xcvr.revision(), "\", serial \"",
             xcvr.serialNumber(), "\""});
    printSensors(3, xcvr);
    for (auto const& lane : xcvr.lane()) {
      printEntry(3, *lane, {});
      printSensors(4, *lane);
    }
  }

  void printSensors(std::size_t depth, EntityMib::SensorParent const& parent) const {
    for (auto const& sensor : parent.sensor()) {
      printEntry(depth, *sensor, {", label \"", sensor->label(), "\""});
    }
  }

  std::ostream& out_;
};

}  // namespace

std::vector<DiagTest> listDiagTests(Diags::Dir const& dir, std::vector<Kiv::String8> const& path) {
  std::vector<DiagTest> tests;
  for (auto const& script : dir.test().sorted()) {
    tests.push_back({path, script});
  }
  for (auto const& subdir : dir.subdir().sorted()) {
    // Each subdirectory gets its own copy, so siblings do not see each other's names: from {a},
    // subdirectory b gives {a, b}, which is printed as a/b.
    std::vector<Kiv::String8> subpath = path;
    subpath.push_back(subdir->name());
    std::vector<DiagTest> const below = listDiagTests(*subdir, subpath);
    tests.insert(tests.end(), below.begin(), below.end());
  }
  return tests;
}

void printText(std::ostream& out, Journal const& journal, Device const& device, Card const& card) {
  TextReport(out).print(journal, device, card);
}

}  // namespace Host
