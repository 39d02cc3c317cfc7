/*
 * Checks a hash map whose members carry their own key and chain link. The fixture fills it with
 * numbered keys, and the tests then look up, walk and delete. Walks are mixed with changes:
 * neither growth nor deletion may upset a walk in progress.
 */
#include <gtest/gtest.h>

#include <set>

#include "kiv/HashMap.h"
#include "kiv/String.h"

namespace {

struct Member final : Kiv::PtrInterface {
  explicit Member(Kiv::Name name) : key(std::move(name)) {}
  Kiv::Name fwkKey() const { return key; }
  Kiv::HashMapGeneric::ChainLink& chainLink() { return link; }

  Kiv::Name key;
  Kiv::HashMapGeneric::ChainLink link;
};

class HashMap : public testing::Test {
 protected:
  static Kiv::Name key(int number) { return Kiv::format("Ethernet%d", number); }

  void add(int from, int to) {
    for (int number = from; number < to; ++number) {
      map.newMember(*Kiv::make<Member>(key(number)));
    }
  }

  Kiv::HashMap<Member, Kiv::Name, Member> map{4};
};

TEST_F(HashMap, GrowsAndKeepsEveryMemberFindable) {
  EXPECT_EQ(map.buckets(), 16U);
  add(0, 1000);
  EXPECT_GE(map.buckets(), 1000U);
  for (int number = 0; number < 1000; ++number) {
    ASSERT_TRUE(map[key(number)]);
    EXPECT_EQ(map[key(number)]->key, key(number));
  }
  EXPECT_FALSE(map[key(1000)]);
}

TEST_F(HashMap, AWalkMeetsEachOriginalMemberOnceWhileTheMapGrows) {
  add(0, 10);
  std::multiset<Kiv::Name> met;
  int next = 10;
  for (auto at = map.iterator(); at; at.advance()) {
    met.insert(at.ptr()->key);
    // Seven rounds of 70 take the map from 10 to 500 members while the walk goes on; it must still
    // meet just the first 10.
    if (next < 500) {
      add(next, next + 70);
      next += 70;
    }
  }
  EXPECT_EQ(met.size(), 10U);
  for (int number = 0; number < 10; ++number) {
    EXPECT_EQ(met.count(key(number)), 1U);
  }
}

TEST_F(HashMap, CanBeEmptiedWhileWalkedWhateverTheKeysHaveBecome) {
  add(0, 100);
  // Keys may repeat: three second copies make 103 members. Deletion must also work for the member
  // renamed below, which its old key no longer finds.
  add(0, 3);
  map[key(7)]->key = "renamed";
  EXPECT_FALSE(map[key(7)]);

  int removals = 0;
  for (auto at = map.iterator(); at; at.advance()) {
    removals += map.deleteMember(*at.ptr());
    EXPECT_FALSE(at) << "The walk kept its member alive.";
  }
  EXPECT_EQ(removals, 103);
  EXPECT_EQ(map.size(), 0U);
}

TEST_F(HashMap, RemovesByIdentityAndNotByKey) {
  add(0, 1);
  EXPECT_FALSE(map.deleteMember(*Kiv::make<Member>(key(0))));

  auto const member = map[key(0)];
  EXPECT_TRUE(map.deleteMember(*member));
  add(0, 1);
  // The old member is alive but out of the map, and the new one with the same key must stay.
  EXPECT_FALSE(map.deleteMember(*member));
  EXPECT_EQ(map.size(), 1U);
}

}  // namespace
