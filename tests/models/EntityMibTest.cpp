/*
 * Checks that physical indexes belong to places, not objects, and that child entries stay sorted.
 * The helper factory gives an index for a parent, a kind and a position; the entries then store
 * it.
 */
#include <gmock/gmock.h>

#include <set>

#include "models/EntityMib.h"

namespace {

using namespace EntityMib;

PhysicalIndex indexFor(Kiv::Ptr<PhysicalEntity> const& parent, char const* kind, unsigned place) {
  return helperFactory()->physicalIndex(parent, kind, place, "");
}

Kiv::Ptr<Card> newCard(unsigned number) {
  return Kiv::make<Card>(indexFor(nullptr, "card", number), ParentIndex(number), "Card");
}

TEST(EntityMib, EachPlaceHasAnIndexOfItsOwn) {
  auto const card = newCard(1);
  auto const other = newCard(2);
  std::set const indexes{card->physicalIndex(),         other->physicalIndex(),
                         indexFor(card, "port", 1),     indexFor(card, "port", 2),
                         indexFor(card, "xcvrslot", 1), indexFor(other, "port", 1)};
  EXPECT_EQ(indexes.size(), 6U);
  // The set is sorted, so its first element is the smallest; zero must not be among them.
  EXPECT_GE(indexes.begin()->value(), 1U);
}

TEST(EntityMib, AnEntryThatIsMadeAgainGetsItsChildrensIndexesBack) {
  auto const card = newCard(1);
  auto const slot = card->xcvrSlotIs(indexFor(card, "xcvrslot", 7), ParentIndex(7), "XcvrSlot");
  auto const sensorIndex = [&] {
    // Deleting first makes each call build a new xcvr, so equal results mean that the index
    // follows the place.
    slot->xcvrDel();
    return indexFor(slot->xcvrIs(indexFor(slot, "xcvr", 7), ParentIndex(1), "Xcvr"), "sensor", 1);
  };
  EXPECT_EQ(sensorIndex(), sensorIndex());
}

TEST(EntityMib, ChildrenStayInOrderAndAreMadeOnce) {
  auto const lane = Kiv::make<Lane>(PhysicalIndex(1), ParentIndex(0), "Lane");
  std::uint32_t physical = 10;
  // Places 5, 1, 9 and 3 get indexes 10 to 13; the second 5 finds its sensor, and 14 is dropped.
  // With place 3 deleted, the order by place gives 11, 10, 12.
  for (std::uint32_t const place : {5U, 1U, 9U, 3U, 5U}) {
    lane->sensorIs(PhysicalIndex(physical++), ParentIndex(place), "Sensor");
  }
  EXPECT_FALSE(lane->sensorDel(ParentIndex(2)));
  EXPECT_TRUE(lane->sensorDel(ParentIndex(3)));

  std::vector<std::uint32_t> indexes;
  for (auto const& sensor : lane->sensor()) {
    indexes.push_back(sensor->physicalIndex().value());
  }
  EXPECT_THAT(indexes, testing::ElementsAre(11, 10, 12));
}

}  // namespace
