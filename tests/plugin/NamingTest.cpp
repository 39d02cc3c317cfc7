/*
 * Checks how interface names are split into sort keys and how a transceiver's name is taken from
 * them. getXcvrName sorts the caller's list in place by intfNameKey, then shortens the first name,
 * so its result does not depend on the order given.
 */
#include "plugin/Naming.h"

#include <boost/tuple/tuple_comparison.hpp>
#include <boost/tuple/tuple_io.hpp>

#include "support/Recorder.h"

namespace {

using Names = std::vector<Kiv::String8>;
using testing::ElementsAre;
using testing::IsSupersetOf;

TEST(Naming, TheKeyIsATextAndThreeClampedNumbers) {
  // A number ends at its first non-digit and clamps to the signed 32-bit range, so 4294967297
  // gives 0x7fffffff. In Et/3 the only slash precedes the first digit, so 3 is read twice.
  std::pair<char const*, IntfNameKey> const cases[] = {
      {"Ethernet1", {"Ethernet", 1, 0, 0}},
      {"Ethernet03/1x/2", {"Ethernet", 3, 1, 2}},
      {"Ethernet3/1/2/9", {"Ethernet", 3, 1, 2}},
      {"Et/3", {"Et/", 3, 3, 0}},
      {"Et1/ +7/", {"Et", 1, 7, 0}},
      {"Et4294967297/-1", {"Et", 0x7fffffff, 0xffffffff, 0}},
      {"Et1/99999999999999999999999/-4294967297", {"Et", 1, 0x7fffffff, 0x80000000}},
      {"Mgmt/a", {"Mgmt/a", 0, 0, 0}},
  };
  for (auto const& [name, key] : cases) {
    EXPECT_EQ(intfNameKey(name), key) << name;
  }
}

TEST(Naming, LeavesTheNamesInTheirNaturalOrder) {
  Names names{"Ethernet10/1", "Ethernet2/10", "Ethernet2/2", "Ethernet2", "Aux99"};
  getXcvrName(names, "");
  EXPECT_THAT(names,
              ElementsAre("Aux99", "Ethernet2", "Ethernet2/2", "Ethernet2/10", "Ethernet10/1"));
}

TEST(Naming, TheTransceiverIsNamedAfterItsFirstInterface) {
  struct Case {
    Names intfs;
    char const* sliceId;
    char const* name;
  };
  // The last part is dropped, but a slice id containing Linecard keeps a name with a single slash
  // whole.
  Case cases[] = {
      {{"Ethernet10/1", "Ethernet2/1"}, "", "Ethernet2"},
      {{"Ethernet49/1/2", "Ethernet49/1/1"}, "", "Ethernet49/1"},
      {{"Ethernet3/1/2", "Ethernet3/1/1"}, "Linecard3", "Ethernet3/1"},
      {{"Ethernet3/1"}, "MyLinecard3", "Ethernet3/1"},
      {{"Ethernet3/1"}, "linecard3", "Ethernet3"},
      {{"Ethernet5"}, "", "Ethernet5"},
      {{"Ethernet5"}, "Linecard3", "Ethernet5"},
      {{}, "", ""},
  };
  for (Case& each : cases) {
    EXPECT_EQ(getXcvrName(each.intfs, each.sliceId), each.name);
  }
}

TEST(Naming, OddNamesAreTracedAndChangeNoResult) {
  Recorder recorder;
  // Xyz has no digit and Et1/2/3/4 one slash too many; each leaves a trace.
  Names names{"Xyz", "Et1/2/3/4"};
  EXPECT_EQ(getXcvrName(names, "Linecard1"), "Et1/2/3");
  EXPECT_THAT(recorder.takeTraces(),
              IsSupersetOf({"intfNameKey: firstDigitPos != Kiv::String::npos",
                            "intfNameKey: moreSlashes == Kiv::String::npos",
                            "getXcvrName: ( *it ).posOf( xcvrName ) == 0",
                            "getXcvrName: intfs[0] = Et1/2/3/4, sliceId = Linecard1, modular = 1, "
                            "xcvrName = Et1/2/3"}));
}

}  // namespace
