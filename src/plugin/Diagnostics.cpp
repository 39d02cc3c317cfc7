// The EEPROM tests of a card and of each of its slots.
#include "plugin/Diagnostics.h"

#include <cstdarg>
#include <utility>

#include "plugin/FruPluginHelper.h"
#include "plugin/Required.h"

Kiv::Ptr<Diags::Script> createDiagTest(Kiv::Ptr<Diags::Dir> const& dir, Kiv::String8 description,
                                       Kiv::String8 name, unsigned int argc, ...) {
  Kiv::Ptr<Diags::Script> script =
      Xcvr::required(dir, "the diagnostics directory")->testIs(std::move(name));
  script->descriptionIs(std::move(description));

  std::va_list arguments;
  va_start(arguments, argc);
  try {
    // The position in the list becomes the argument's index: for a slot's test, 0 is the program,
    // 1 the test option, 2 `--port` and 3 the number. `argc` must not exceed the count of
    // arguments passed, as nothing else marks their end.
    for (unsigned int i = 0; i < argc; ++i) {
      Kiv::String8 argument = va_arg(arguments, char const*);
      script->argvIs(Diags::ArgIndex(i), std::move(argument));
    }
  } catch (...) {
    // Each `va_start` needs its `va_end` in the same function, so the list is also closed on the
    // way out of an error.
    va_end(arguments);
    throw;
  }
  va_end(arguments);
  return script;
}

namespace Xcvr {
namespace {

constexpr Kiv::String8 kTestName = "eeprom"_s;
// Plain C strings, because they pass through the variadic call, which reads each argument as `char
// const*`.
constexpr char const* kProgram = "xcvr";
constexpr char const* kEepromTest = "--eepromTest";

}  // namespace

// Without a slice id the test gets two arguments; with one it gets four, the last two being
// `--sliceId` and the id.
void FruPluginHelper::doCreateTopLevelDiags(Kiv::Ptr<Diags::Dir> const& xcvrDiagsDir,
                                            Kiv::String8 sliceId) {
  required(xcvrDiagsDir, "xcvrDiagsDir");
  Kiv::String8 const description = "Test the eeprom of all xcvrs on this cell"_s;
  if (sliceId.empty()) {
    createDiagTest(xcvrDiagsDir, description, kTestName, 2, kProgram, kEepromTest);
  } else {
    createDiagTest(xcvrDiagsDir, description, kTestName, 4, kProgram, kEepromTest, "--sliceId",
                   sliceId.charPtr());
  }
}

void FruPluginHelper::doCreateIndividualDiags(Kiv::Ptr<Diags::Dir> const& xcvrDiagsDir,
                                              Kiv::Ptr<Inventory::Xcvr::Slot> const& inv,
                                              Kiv::String8 xcvrName) {
  required(xcvrDiagsDir, "xcvrDiagsDir");
  required(inv, "the inventory slot inv");
  // A subdirectory for each transceiver name lets the slots' tests share one test name without
  // meeting each other or the card's test.
  Kiv::Ptr<Diags::Dir> const slotDir = xcvrDiagsDir->subdirIs(xcvrName);
  Kiv::String8 const description =
      Kiv::format("Test the eeprom of the xcvr for %s", xcvrName.charPtr());
  // Held in a local so that the characters behind `charPtr` outlive the call. Slot id 5 gives the
  // arguments `--port` and `5`.
  Kiv::String8 const port = Kiv::format("%u", inv->slotId());
  createDiagTest(slotDir, description, kTestName, 4, kProgram, kEepromTest, "--port",
                 port.charPtr());
}

}  // namespace Xcvr
