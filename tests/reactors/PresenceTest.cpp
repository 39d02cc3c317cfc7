/*
 * Follows a transceiver from insertion to removal: which presence changes are acted on, what the
 * MIB entry holds, and what is logged. Driver or a test sets the presence on a status, and the
 * slot's reactor compares it with the presence it saved, then creates or removes the entry and its
 * sensors. The insertion message waits until the manufacturer is known, so it may come from a
 * later EEPROM read. Several tests set the module before the presence for that reason.
 */
#include "reactors/Presence.h"

#include "support/CardTest.h"

namespace {

using namespace Xcvr;
using namespace std::string_view_literals;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;

using Presence = PopulatedCardTest;

TEST_F(Presence, EachStateAndEvent) {
  // 7 is not one of the named states, and the reactor treats it as absent.
  constexpr unsigned kUnknown = 0, kAbsent = 1, kPresent = 2, kAlsoAbsent = 7;
  std::string const unknown = "xcvrStatus()->presence() != Xcvr::xcvrPresenceUnknown()";
  std::string const fixed = "xcvrStatus()->swappability() != Xcvr::XcvrStatus::fixed()";
  // The saved and the reported presence, then what must follow. An unhandled row leaves everything
  // as it was, and failedCheck names the check that stopped it, if one did.
  struct Row {
    Inventory::SlotId slot;
    unsigned saved, reported;
    bool handled;
    Lines log = {};
    std::string failedCheck = {};
  };
  // Equal values do nothing. Going back to unknown fails a check, as does absence of a built-in
  // module. From unknown or absent to absent is handled without a removal message, as nothing was
  // there, and the built-in module's insertion is not logged either.
  Row const rows[] = {
      {kSfp, kUnknown, kUnknown, false},
      {kSfp, kAbsent, kAbsent, false},
      {kSfp, kPresent, kPresent, false},
      {kSfp, kAbsent, kUnknown, false, {}, unknown},
      {kSfp, kPresent, kUnknown, false, {}, unknown},
      {kSfp, kUnknown, kPresent, true, {inserted("Ethernet1")}},
      {kSfp, kAbsent, kPresent, true, {inserted("Ethernet1")}},
      {kSfp, kPresent, kAbsent, true, {removed("Ethernet1")}},
      {kSfp, kPresent, kAlsoAbsent, true, {removed("Ethernet1")}},
      {kSfp, kUnknown, kAbsent, true},
      {kSfp, kAbsent, kAlsoAbsent, true},
      {kMbo, kUnknown, kPresent, true},
      {kMbo, kUnknown, kAbsent, false, {}, fixed},
      {kMbo, kPresent, kAbsent, false, {}, fixed},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << "slot " << row.slot << ": " << row.saved << " to " << row.reported);
    // A new card for each row, so that the saved presence starts out unknown.
    reset();
    populate();
    // Comes before the presence, so the insertion finds a manufacturer and can be logged at once.
    status(row.slot)->moduleIs(optic(1));
    // The reactor saves this state by handling it, so the rows start from a state it reached
    // itself.
    status(row.slot)->presenceIs(static_cast<XcvrPresence>(row.saved));
    // Drops the messages of the preparation and moves the clock, so the checks below see the
    // second change alone.
    recorder.takeLog();
    ++recorder.time;

    // Calls the handler directly for equal values, so these rows run it whether or not the setter
    // announces an unchanged value.
    if (row.reported == row.saved) {
      reactor(row.slot)->handlePresence();
    }
    status(row.slot)->presenceIs(static_cast<XcvrPresence>(row.reported));

    // A change that is not handled leaves the old presence saved: from present to unknown the
    // result stays present, and the entry with it.
    unsigned const after = row.handled ? row.reported : row.saved;
    bool const present = after == kPresent;
    EXPECT_EQ(reactor(row.slot)->savedPresence(), after);
    EXPECT_EQ(reactor(row.slot)->presenceLogged(), present && row.slot == kSfp);
    EXPECT_EQ(static_cast<bool>(entry(row.slot)), present);
    EXPECT_EQ(tempSensors().size(), present);
    // Compares two truth values: the time must move when the row is handled and must stay when it
    // is not.
    EXPECT_EQ(slotEntry(row.slot)->lastChangeTime() == recorder.time, row.handled);
    EXPECT_EQ(recorder.takeLog(), row.log);
    if (!row.failedCheck.empty()) {
      EXPECT_THAT(recorder.takeErrors(), ElementsAre(EndsWith("failed check: " + row.failedCheck)));
    }
  }
}

TEST_F(Presence, AnInsertionIsLoggedOnceWhenItsManufacturerIsKnown) {
  // The second round shows that a removal resets the logged state, so the next insertion is logged
  // again.
  for (int insertion = 0; insertion < 2; ++insertion) {
    Driver::insert(*status(kQsfp));
    // The placeholder, spelled like this in the entry, holds the message back until an EEPROM read
    // brings a real manufacturer.
    EXPECT_EQ(entry(kQsfp)->manufacturer(), "Unkown");
    EXPECT_THAT(recorder.takeLog(), IsEmpty());

    Driver::readEeprom(*status(kQsfp), optic(4));
    // The repeated read must not log the insertion a second time.
    Driver::readEeprom(*status(kQsfp), optic(4));
    Driver::remove(*status(kQsfp));
    EXPECT_THAT(recorder.takeLog(), ElementsAre(inserted("Ethernet3"), removed("Ethernet3")));
  }

  Driver::insert(*status(kQsfp));
  Driver::remove(*status(kQsfp));
  // A removal is logged even though the insertion before it never was.
  EXPECT_THAT(recorder.takeLog(), ElementsAre(removed("Ethernet3")));
}

TEST_F(Presence, TheEntryCarriesTheModulesIdentityOrForABuiltInOneTheCards) {
  // Checks the indexes, which do not depend on the module, and returns the identity as text.
  auto const identity = [&](Inventory::SlotId slot) {
    auto const xcvr = entry(slot);
    EXPECT_EQ(xcvr->physicalIndex(), reactor(slot)->physicalIndex());
    EXPECT_EQ(xcvr->relativeIndex().value(), 1U);
    EXPECT_EQ(xcvr->finalValue(), 1U);
    return Lines{str(xcvr->name()),         str(xcvr->entryName()),
                 str(xcvr->description()),  xcvr->hotSwappable() ? "hot" : "fixed",
                 str(xcvr->manufacturer()), str(xcvr->model()),
                 str(xcvr->partNumber()),   str(xcvr->serialNumber()),
                 str(xcvr->revision())};
  };
  plug(kCfp2, optic(1));
  plug(kMbo, optic(1));
  // The entry keeps the padding of the EEPROM text, as the two blanks after the manufacturer show.
  EXPECT_THAT(identity(kCfp2), ElementsAre("Xcvr", "Ethernet5", "Xcvr for Ethernet5", "hot",
                                           "LUMEN  ", "LO-1", "LO-1", "SN7", "A1"));
  // The module plugged into the MBO slot has an identity of its own, yet the card's is shown. The
  // RJ45 port has an entry without any plug.
  for (Inventory::SlotId const slot : {kRj45, kMbo}) {
    std::string const name = "Ethernet" + std::to_string(slot);
    EXPECT_THAT(identity(slot), ElementsAre("Xcvr", name, "Xcvr for " + name, "fixed",
                                            "Norvane Networks", "NV-1", "ASY-1", "CARD-1", "02"));
  }
}

TEST_F(Presence, TracesItsStepsInOrder) {
  // Nothing is inserted yet, so the read stops at the missing transceiver and creates no entry.
  Driver::readEeprom(*status(kSfp), Module());
  Driver::insert(*status(kSfp));
  Driver::remove(*status(kSfp));
  // Saved is 1 by now, and 7 differs from it, so the removal steps run once more and find nothing
  // to delete.
  status(kSfp)->presenceIs(static_cast<XcvrPresence>(7));
  EXPECT_THAT(
      recorder.takeTraces(),
      ElementsAre(
          "handleActualIdEepromContents: Ethernet1 handleActualIdEepromContents",
          "handleIdEepromContents: Ethernet1 handleIdEepromContents - saved: 0",
          "handleIdEepromContents: Ethernet1 handleIdEepromContents: no xcvr present",
          "handlePresence: Ethernet1 handlePresence, latest: xcvrPresent saved: 0",
          "doMaybeCreateDomSensorMibEntries: Creating Dom Sensor Mib Entries for sfp Xcvr "
          "Ethernet1",
          "doMaybeCreateDomSensorMibEntries:  domDynamicValues is false for xcvrManager for "
          "Ethernet1",
          "doMaybeCreateDomSensorEnvEntries:  Ethernet1 does not support envTemp monitoring",
          "doCopyXcvrPropertiesIntoMibEntry: Copying mibXcvr properties for Xcvr Ethernet1",
          "doMaybeLogXcvrInserted: Ethernet1 : Maybe logging TRANSCEIVER_INSERTED msg",
          "handlePresence: Ethernet1 handlePresence, latest: xcvrNotPresent saved: 2",
          "doMaybeDeleteDomSensorMibEntries: Deleting all DOM sensors and lanes for xcvr: "
          "Ethernet1",
          "doMaybeDeleteDomSensorEnvEntries: No envTemp monitoring objects to delete for: "
          "Ethernet1",
          "handlePresence: Ethernet1 handlePresence, latest: 7 saved: 1",
          "doMaybeDeleteDomSensorMibEntries: No DOM sensors or lanes to delete for xcvr: Ethernet1",
          "doMaybeDeleteDomSensorEnvEntries: No envTemp monitoring objects to delete for: "
          "Ethernet1"));
}

TEST_F(Presence, WhateverAnEepromHoldsIsKeptInTheEntryAndTrimmedInTheLog) {
  // Blanks and tabs go from both ends but not from the middle, and trailing zero bytes go too; if
  // nothing is left, n/a is logged. Carriage returns and newlines stay, as do percent signs, which
  // must not act as a format. The sv suffix keeps the zero bytes in the literals. The last text
  // differs from the placeholder by its trailing blank, so its insertion is logged.
  std::pair<std::string_view, std::string> const texts[] = {
      {" \tA  B\t ", "A  B"},    {"", "n/a"},         {" \t ", "n/a"},
      {"ACME \0\0\0"sv, "ACME"}, {"\0\0\0"sv, "n/a"}, {"\xff\xff", "\xff\xff"},
      {"%n%s%s", "%n%s%s"},      {" A\r\n", "A\r\n"}, {"Unkown ", "Unkown"},
  };
  for (auto const& [raw, logged] : texts) {
    Kiv::String8 const text(raw);
    Module module = optic(1);
    // One text fills all five fields, so each of them goes through the same cleaning.
    module.vendorInfo = {text, text, text, text, text};
    plug(kSfp, module);
    EXPECT_EQ(entry(kSfp)->manufacturer(), text);
    Driver::remove(*status(kSfp));
    EXPECT_THAT(
        recorder.takeLog(),
        ElementsAre("A transceiver for interface Ethernet1 has been inserted. manufacturer: " +
                        logged + " model: " + logged + " part number " + logged + " rev " + logged +
                        " serial number " + logged,
                    removed("Ethernet1")));
  }
  EXPECT_EQ(cleanupString(nullptr), "n/a");
}

TEST_F(Presence, TheHostMayDropThePluginWhileAMessageIsLogged) {
  // Runs in the middle of the insertion, so the reactor that is logging loses its plugin before
  // its handler returns.
  Kiv::logSinkIs([&](auto const&, auto) { plugin = nullptr; });
  plug(kQsfp, optic(4));
  EXPECT_FALSE(plugin);
  // The reactors must also have taken themselves off the status, which outlives them.
  EXPECT_THAT(status(kQsfp)->notifiees(), IsEmpty());
}

}  // namespace
