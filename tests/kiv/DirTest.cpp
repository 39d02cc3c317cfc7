/*
 * Checks how a directory finds its children and what keeps a parent alive.
 */
#include <gtest/gtest.h>

#include "kiv/Dir.h"

namespace {

TEST(Dir, OnlyAPathIsSplitAtSlashes) {
  auto const root = Kiv::make<Kiv::Dir>("root");
  auto const slashed = root->entityIs(Kiv::make<Kiv::Dir>("a/b"));
  auto const nested =
      root->entityIs(Kiv::make<Kiv::Dir>("a"))->entityIs(Kiv::make<Kiv::Entity>("b"));

  // Plain text is one name, slash included; only an EntityUriPath goes from a on to b.
  EXPECT_EQ(root->entity<Kiv::Dir>("a/b"), slashed);
  EXPECT_EQ(root->entity(Kiv::EntityUriPath("a/b")), nested);
  EXPECT_FALSE(root->entity(Kiv::EntityUriPath("a/b/c")));
  EXPECT_FALSE(root->entity(Kiv::EntityUriPath("x/b")));
}

TEST(Dir, AChildDoesNotKeepItsParentAlive) {
  auto root = Kiv::make<Kiv::Dir>("root");
  auto const child = root->entityIs(Kiv::make<Kiv::Entity>("child"));
  EXPECT_EQ(child->parent(), root);
  root = nullptr;
  // The way back is no counted reference, so it reads as null.
  EXPECT_FALSE(child->parent());
}

}  // namespace
