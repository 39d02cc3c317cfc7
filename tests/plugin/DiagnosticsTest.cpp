/*
 * Checks the eeprom diagnostic tests that the plug-in registers for a card and for its slots, as a
 * description and an argument list. One test goes through a whole population; the others call
 * createDiagTest or a doCreate method directly and read the result from device.diagsDir.
 */
#include "plugin/Diagnostics.h"

#include "support/CardTest.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Diagnostics = CardTest;

TEST_F(Diagnostics, ACardAndEachOfItsSlotsGetAnEepromTest) {
  populate();
  auto const dir = device.diagsDir->subdir()["xcvr"];
  EXPECT_EQ(dir->test()["eeprom"]->description(), "Test the eeprom of all xcvrs on this cell");
  EXPECT_THAT(dir->test()["eeprom"]->argv(), ElementsAre("xcvr", "--eepromTest"));
  EXPECT_EQ(dir->subdir().size(), 5U);

  auto const slotTest = dir->subdir()["Ethernet3"]->test()["eeprom"];
  EXPECT_EQ(slotTest->description(), "Test the eeprom of the xcvr for Ethernet3");
  EXPECT_THAT(slotTest->argv(), ElementsAre("xcvr", "--eepromTest", "--port", "3"));
}

TEST_F(Diagnostics, ASliceIdIsPassedOnAndSurplusArgumentsStay) {
  // The second round passes no slice id yet expects the same four arguments: the existing test is
  // reused, and what the shorter list does not overwrite stays.
  for (char const* const sliceId : {"Linecard3", ""}) {
    plugin->doCreateTopLevelDiags(device.diagsDir, sliceId);
    EXPECT_THAT(device.diagsDir->test()["eeprom"]->argv(),
                ElementsAre("xcvr", "--eepromTest", "--sliceId", "Linecard3"));
  }
}

TEST_F(Diagnostics, ANullArgumentIsEmptyAndAThirtyThirdIsARangeError) {
  char const* const none = nullptr;
  EXPECT_THAT(createDiagTest(device.diagsDir, "", "two", 2, none, "b")->argv(),
              ElementsAre("", "b"));

  std::array<char const*, 33> arguments;
  arguments.fill("a");
  auto const create = [&](auto... each) {
    createDiagTest(device.diagsDir, "", "many", 33, each...);
  };
  // The first 32 arguments are stored before the 33rd raises the error, so the test remains in the
  // directory with 32 of them.
  EXPECT_THAT([&] { std::apply(create, arguments); },
              Raises<Kiv::RangeException>("ArgIndex::value < 0 or > ArgIndex::max not allowed"));
  EXPECT_EQ(device.diagsDir->test()["many"]->argv().size(), 32U);
}

TEST_F(Diagnostics, AMissingDirectoryOrSlotIsNamedAndNothingIsMade) {
  // The slot comes from the inventory, so it exists without a population.
  auto const slot = card->slotDir->slot().at(kSfp);
  EXPECT_THAT([&] { plugin->doCreateTopLevelDiags(nullptr, ""); },
              Raises("xcvrDiagsDir is missing"));
  EXPECT_THAT([&] { plugin->doCreateIndividualDiags(nullptr, slot, "Et1"); },
              Raises("xcvrDiagsDir is missing"));
  EXPECT_THAT([&] { plugin->doCreateIndividualDiags(device.diagsDir, nullptr, "Et1"); },
              Raises("the inventory slot inv is missing"));
  EXPECT_THAT(namesIn(device.diagsDir->subdir()), IsEmpty());
}

}  // namespace
