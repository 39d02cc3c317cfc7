/*
 * Checks searching, cutting, comparing and formatting of strings that may hold any byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "kiv/String.h"

namespace {

using namespace std::string_view_literals;
using Kiv::String8;

TEST(String, SearchesGiveAPositionOrTheLargest32BitValue) {
  String8 const name = " Et3/1/2 ";
  EXPECT_EQ(name.pos("/"), 4U);
  EXPECT_EQ(name.pos("/", 5), 6U);
  EXPECT_EQ(name.lastPos("/"), 6U);
  EXPECT_EQ(name.posOf("123"), 3U);
  EXPECT_EQ(name.lastPosOf("13"), 5U);
  EXPECT_EQ(name.posOfNot(" E"), 2U);
  EXPECT_EQ(name.lastPosOfNot(" "), 7U);
  EXPECT_EQ(name.pos("x"), 0xffffffffU);
  EXPECT_EQ(name.posOf("\xff"), Kiv::String::npos);
}

TEST(String, ASubstringIsClippedTerminatedAndOutlivesItsSource) {
  // The source is a temporary and gone after this line, so the tail must stay valid and terminated
  // without it.
  String8 const tail = String8("Ethernet49").substr(8, 100);
  EXPECT_STREQ(tail.charPtr(), "49");
  EXPECT_STREQ(String8("Ethernet49").substr(0, 3).charPtr(), "Eth");
  EXPECT_EQ(tail.substr(2), "");
  EXPECT_EQ(tail.substr(Kiv::String::npos), "");
}

TEST(String, HoldsAndComparesAnyByte) {
  String8 const padded("A\0\0"sv);
  EXPECT_EQ((padded + "B").view(), "A\0\0B"sv);
  EXPECT_NE(padded, String8("A"));
  // Bytes compare as unsigned, so 0xff comes after z even where char is signed.
  EXPECT_LT(String8("z"), String8("\xff"));
}

TEST(String, FormatHasNoLengthLimit) {
  // With the two brackets, the first three lengths give 127, 128 and 129 characters, either side
  // of 128.
  for (std::size_t const length : {125U, 126U, 127U, 100'000U}) {
    std::string const text(length, 'x');
    EXPECT_EQ(Kiv::format("<%s>", text.c_str()).view(), "<" + text + ">");
  }
}

}  // namespace
