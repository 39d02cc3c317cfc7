// The slot reactor's presence state machine, its refresh and the two log messages.
#include "reactors/Presence.h"

#include <string_view>

#include "kiv/Clock.h"
#include "kiv/Errors.h"
#include "reactors/MibEntry.h"
#include "reactors/XcvrStatusReactor.h"
#include "registration/LogHandles.h"
#include "registration/Trace.h"

using namespace Kiv::Literals;

Kiv::String8 cleanupString(char const* text) {
  constexpr std::string_view kPadding = " \t";
  std::string_view const padded = text ? text : "";
  std::size_t const first = padded.find_first_not_of(kPadding);
  // Without this return, substr would throw for a start of npos.
  if (first == std::string_view::npos) {
    return "n/a"_s;
  }
  // For two blanks, FOO BAR and one blank, first is 2 and the last kept position 8, so 8 - 2 + 1 =
  // 7 characters remain.
  return Kiv::String8(padded.substr(first, padded.find_last_not_of(kPadding) - first + 1));
}

namespace Xcvr {
namespace {

constexpr EntityMib::ParentIndex kXcvrRelativeIndex{1};

// What the transceiver model reports, spelled so, until a module's EEPROM has been read.
constexpr std::string_view kUnknownManufacturer = "Unkown";

bool isHotSwappable(XcvrStatus const& status) { return status.swappability() != XcvrStatus::fixed; }

// Unknown counts as neither present nor absent, so it does not set off the clearing up of an
// unfinished insertion.
bool isAbsent(XcvrPresence presence) {
  return presence != xcvrPresent && presence != xcvrPresenceUnknown;
}

}  // namespace

void XcvrStatusReactor::handlePresence() {
  Kiv::Ptr<XcvrStatusReactor> const self = this;
  XcvrPresence const presence = checkedStatus().presence();
  XCVR_TRACE(0,
             xcvrName_ << " handlePresence, latest: " << presence << " saved: " << savedPresence_);
  // When an insertion throws, the saved presence keeps its old value. If the module is then
  // pulled, the new presence equals the saved one, and only this flag makes the removal run and
  // clear the partial entries.
  bool const mustClearUp = insertionUnfinished_ && isAbsent(presence);
  if (presence == savedPresence_ && !mustClearUp) {
    return;
  }
  if (!xcvrSlotMibEntry_) {
    // Not thrown: that would fail the construction, and the swizzler would lose the slot.
    Kiv::reportFailedCheck(Kiv::String8::concat({kTypeName, " for ", name()}),
                           "xcvrSlotMibEntry()");
    return;
  }
  // Stands after the comparison, so unknown passes quietly while the saved value is unknown too; a
  // change to unknown fails the check.
  Kiv::check(presence != xcvrPresenceUnknown,
             "xcvrStatus()->presence() != Xcvr::xcvrPresenceUnknown()");

  if (presence == xcvrPresent) {
    // Set before the work starts and reset after it, so it stays true when handleInsertion throws.
    insertionUnfinished_ = true;
    handleInsertion();
  } else {
    handleRemoval();
  }
  insertionUnfinished_ = false;

  // Saved last, so that a change which an error cut short still counts as one the next time.
  savedPresenceIs(checkedStatus().presence());
  xcvrSlotMibEntry_->lastChangeTimeIs(Kiv::now());
}

void XcvrStatusReactor::handleInsertion() {
  // An entry left by an unfinished insertion is used again.
  if (!xcvrSlotMibEntry_->xcvr()) {
    xcvrSlotMibEntry_->xcvrIs(physicalIndex_, kXcvrRelativeIndex, "Xcvr"_s);
  }
  Kiv::Ptr<EntityMib::Xcvr> const entry = checkedXcvrEntry();
  entry->hotSwappableIs(isHotSwappable(checkedStatus()));
  entry->entryNameIs(xcvrName_);
  refresh();
  entry->finalValueIs(kEntryComplete);
}

void XcvrStatusReactor::handleRemoval() {
  Kiv::check(isHotSwappable(checkedStatus()),
             "xcvrStatus()->swappability() != Xcvr::XcvrStatus::fixed()");
  // Sensors and lanes are deleted while their transceiver entry still exists; xcvrDel follows.
  doMaybeDeleteDomSensorMibEntries(xcvrSlotMibEntry_->xcvr());
  doMaybeDeleteDomSensorEnvEntries();
  xcvrSlotMibEntry_->xcvrDel();
  presenceLoggedIs(false);
  // Clearing up after an insertion that never got as far as a saved presence logs no removal.
  if (savedPresence_ == xcvrPresent) {
    Kiv::log(FRU_TRANSCEIVER_REMOVED(), xcvrName_);
  }
}

void XcvrStatusReactor::handleIdEepromContents() {
  Kiv::Ptr<XcvrStatusReactor> const self = this;
  XCVR_TRACE(0, xcvrName_ << " handleIdEepromContents - saved: " << savedPresence_);
  // Tests the saved presence, not the current one: until an insertion has finished,
  // handleInsertion does the refresh itself.
  if (savedPresence_ != xcvrPresent) {
    XCVR_TRACE(0, xcvrName_ << " handleIdEepromContents: no xcvr present");
    return;
  }
  refresh();
}

// The properties are copied before the logging step, which builds its message from the entry. The
// steps can be repeated: entries are created when missing, and presenceLogged_ holds back a second
// message.
void XcvrStatusReactor::refresh() {
  doMaybeCreateDomSensorMibEntries();
  doMaybeCreateDomSensorEnvEntries();
  doCopyXcvrPropertiesIntoMibEntry();
  doMaybeLogXcvrInserted();
}

void XcvrStatusReactor::doMaybeLogXcvrInserted() {
  Kiv::Ptr<XcvrStatusReactor> const self = this;
  Kiv::Ptr<EntityMib::Xcvr> const entry = checkedXcvrEntry();
  if (!isHotSwappable(checkedStatus())) {
    return;
  }
  XCVR_TRACE(0, name() << " : Maybe logging TRANSCEIVER_INSERTED msg");
  // While the manufacturer is still unknown the message is put off; a later EEPROM change comes
  // back here through refresh().
  if (entry->manufacturer() == kUnknownManufacturer || presenceLogged_) {
    return;
  }
  auto const cleaned = [](Kiv::String8 const& text) { return cleanupString(text.charPtr()); };
  Kiv::log(FRU_TRANSCEIVER_INSERTED(), xcvrName_, cleaned(entry->manufacturer()),
           cleaned(entry->model()), cleaned(entry->partNumber()), cleaned(entry->revision()),
           cleaned(entry->serialNumber()));
  presenceLoggedIs(true);
}

}  // namespace Xcvr
