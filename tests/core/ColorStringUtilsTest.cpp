/*
 * Checks the rich-text markup built around strings and the quality colours read from a settings
 * file. GetColorString, Bold and GetStrikeString work on text alone, while GetQualityColorString
 * also looks its colour up through QualityColors, which needs services with an assets folder
 * installed.
 */
#include "core/ColorStringUtils.h"

#include <gtest/gtest.h>

#include "CoreServices.h"
#include "core/QualityColors.h"
#include "engine/Log.h"

namespace siege::core {
namespace {

TEST(ColorStringUtils, Markup) {
  EXPECT_EQ(ColorStringUtils::GetColorString("胜利", "FF0000"), "<color=#FF0000>胜利</color>");
  // Each channel becomes two upper-case hex digits, so 0x0a reads 0A; the alpha of 0x10 is left
  // out.
  EXPECT_EQ(ColorStringUtils::GetColorString("x", engine::Color(0x0a, 0xbc, 0xff, 0x10)),
            "<color=#0ABCFF>x</color>");
  EXPECT_EQ(ColorStringUtils::Bold("b"), "<b>b</b>");
}

TEST(ColorStringUtils, SetColorStringReplacesWhatTheStringHeldInItsOwnRoom) {
  std::string text = "a longer text the string held before, past any short-string room";
  // The old text is longer than either result, so the string has room for both. An unchanged
  // capacity shows that the existing buffer was written in place rather than replaced.
  const std::size_t room = text.capacity();
  ColorStringUtils::SetColorString(text, "重伤", "FF4B4B");
  EXPECT_EQ(text, ColorStringUtils::GetColorString("重伤", "FF4B4B"));
  EXPECT_EQ(text, "<color=#FF4B4B>重伤</color>");
  EXPECT_EQ(text.capacity(), room);
  ColorStringUtils::SetColorString(text, "", "FFE402");
  EXPECT_EQ(text, "<color=#FFE402></color>");
}

TEST(ColorStringUtils, StrikeFollowsEveryCodePoint) {
  // UTF-8 for U+0336, the combining stroke that is drawn over the character before it, which is
  // why it follows each one.
  const std::string stroke = "\xCC\xB6";
  EXPECT_EQ(ColorStringUtils::GetStrikeString(""), "");
  EXPECT_EQ(ColorStringUtils::GetStrikeString("ab"), "a" + stroke + "b" + stroke);
  EXPECT_EQ(ColorStringUtils::GetStrikeString("金币"), "金" + stroke + "币" + stroke);
  // These four bytes are one code point and get one stroke after the whole group; a stroke between
  // them would break the encoding.
  EXPECT_EQ(ColorStringUtils::GetStrikeString("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80" + stroke);
  // A stray continuation byte is one character, not the start of a longer one.
  EXPECT_EQ(ColorStringUtils::GetStrikeString("\xE9z"), "\xE9" + stroke + "z" + stroke);
}

TEST(QualityColors, ShippedColoursAndWhiteOutOfRange) {
  testing::CoreServices services(std::filesystem::path(SIEGE_SOURCE_DIR) / "assets");
  ASSERT_EQ(QualityColors::Get().colors.size(), 6u);
  // Valid indexes run from 0 to 5, so -1 and 6 are the nearest values outside.
  EXPECT_EQ(QualityColors::GetColor(-1), engine::colors::White);
  EXPECT_EQ(QualityColors::GetColor(6), engine::colors::White);
  EXPECT_EQ(ColorStringUtils::GetQualityColorString("名", 99), "<color=#FFFFFF>名</color>");
  // Each rarity has its own colour.
  for (int a = 0; a < 6; ++a)
    for (int b = a + 1; b < 6; ++b) EXPECT_NE(QualityColors::GetColor(a), QualityColors::GetColor(b));
}

TEST(QualityColors, ReadAnewAndBrokenFileGivesWhite) {
  testing::TempDir dir;
  dir.Write("settings/QualityColors.json", R"({"colors": ["#112233", "#445566"]})");
  testing::CoreServices services(dir.path);
  EXPECT_EQ(ColorStringUtils::GetQualityColorString("x", 1), "<color=#445566>x</color>");
  // The file changes while the same services stay installed, and the next lookup must already give
  // the new colour, so the colours can't be cached for good.
  dir.Write("settings/QualityColors.json", R"({"colors": ["#778899"]})");
  EXPECT_EQ(ColorStringUtils::GetQualityColorString("x", 0), "<color=#778899>x</color>");
  // A colour that does not parse gives white and an error in the log instead of an exception, so
  // callers can still draw their text.
  dir.Write("settings/QualityColors.json", R"({"colors": ["blue"]})");
  engine::LogCapture log;
  EXPECT_EQ(QualityColors::GetColor(0), engine::colors::White);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "QualityColors.json"));
}

}  // namespace
}  // namespace siege::core
