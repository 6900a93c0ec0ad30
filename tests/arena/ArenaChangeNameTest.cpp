/*
 * Checks the rules for the player's arena name, from cleaning up typed text to storing it. The
 * normalising rules are tested as plain functions; the other tests go through the fixture's store
 * and compare what is read with what is kept there. A first read creates a guest name, the first
 * accepted change is free, and later ones wait for an ad before ApplyPaidName stores them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "arena/ArenaChangeNameManager.h"
#include "arena/ArenaFixture.h"

namespace siege::arena {
namespace {

using Outcome = ArenaChangeNameManager::Outcome;

// Adds nothing to ArenaTest; it gives these tests a suite name of their own.
class ArenaNameTest : public testing::ArenaTest {};

TEST(ArenaNameRules, NamesAreTrimmedCappedInCharactersAndPlain) {
  struct Case {
    const char* name;
    std::string typed;
    std::optional<std::string> stored;  // nothing: refused as blank
  };
  const std::string twentyCjk = "一二三四五六七八九十壹贰叁肆伍陆柒捌玖拾";
  // Trimming must also follow the cut: the 16th character of "abcdefghijklmno xyz" is the space,
  // so 15 letters remain. In the control character case the b is joined on separately, because
  // "\x7fb" would be read as one longer hex escape.
  const Case cases[] = {
      {"plain", "Liu Bei", "Liu Bei"},
      {"spaces around", "  关羽  ", "关羽"},
      {"ideographic and no-break spaces", "\u3000张飞\u00a0", "张飞"},
      {"only spaces", "   ", std::nullopt},
      {"only ideographic spaces", "\u3000\u3000", std::nullopt},
      {"empty", "", std::nullopt},
      {"20 CJK characters keep 16", twentyCjk, "一二三四五六七八九十壹贰叁肆伍陆"},
      {"emoji count as one character each", "🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉", "🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉"},
      {"markup stays as typed", "<color=#FF0000>x", "<color=#FF0000>x"},
      {"line breaks and tabs inside become spaces", "a\tb\nc", "a b c"},
      {"control characters dropped", std::string("a\x01\x7f") + "b", "ab"},
      {"bytes that are not UTF-8 dropped", "ab\xff\xc3", "ab"},
      {"a cut before a space drops it", "abcdefghijklmno xyz", "abcdefghijklmno"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ArenaChangeNameManager::NormaliseName(c.typed), c.stored);
    if (c.stored) {
      EXPECT_LE(ArenaChangeNameManager::CountChars(*c.stored), ArenaChangeNameManager::kMaxNameChars);
    }
  }
  // Each of these characters takes three bytes in UTF-8, so the two counts show that the limit
  // works on characters: the 16 kept above are 48 bytes.
  EXPECT_EQ(ArenaChangeNameManager::CountChars(twentyCjk), 20u);
  EXPECT_EQ(twentyCjk.size(), 60u);
}

TEST_F(ArenaNameTest, FirstReadMakesOneGuestName) {
  const std::string name = ArenaManager::GetPlayerName();
  ASSERT_EQ(name.rfind("游客", 0), 0u) << name;
  // size() is in bytes here, which is what substr needs to skip the whole prefix.
  const std::string digits = name.substr(std::string("游客").size());
  ASSERT_EQ(digits.size(), 6u);
  // Six digits from 100000 up, so the number has no leading zero.
  EXPECT_GE(std::stoi(digits), 100000);
  // A second read must give the same name, so the guest name is stored when it is made and not
  // drawn again.
  EXPECT_EQ(ArenaManager::GetPlayerName(), name);
  EXPECT_EQ(store_.GetString(ArenaManager::PlayerNameRecord), name);
}

// Reading also repairs: the cleaned name is written back to the store. One that is blank after
// trimming is replaced by a guest name.
TEST_F(ArenaNameTest, AHandEditedNameIsReadInTheRulesForm) {
  store_.SetString(ArenaManager::PlayerNameRecord, "  一二三四五六七八九十壹贰叁肆伍陆柒捌  ");
  EXPECT_EQ(ArenaManager::GetPlayerName(), "一二三四五六七八九十壹贰叁肆伍陆");
  EXPECT_EQ(store_.GetString(ArenaManager::PlayerNameRecord), "一二三四五六七八九十壹贰叁肆伍陆");
  store_.SetString(ArenaManager::PlayerNameRecord, " \t ");
  EXPECT_EQ(ArenaManager::GetPlayerName().rfind("游客", 0), 0u);
}

// The steps build on one another. The three refusals must not use up the free change, or the
// fourth step would ask for an ad; the fifth leaves 玄德 stored because NeedsAd changes nothing yet.
TEST_F(ArenaNameTest, ConfirmRefusesThenTheFreeChangeThenAds) {
  ArenaManager::SetPlayerName("曹孟德");
  struct Step {
    const char* name;
    std::string typed;
    Outcome outcome;
    const char* tip;
    const char* storedAfter;
  };
  const Step steps[] = {
      {"three spaces", "   ", Outcome::Refused, ArenaChangeNameManager::TipEmpty, "曹孟德"},
      {"the current name, spaced", " 曹孟德 ", Outcome::Refused, ArenaChangeNameManager::TipUnchanged,
       "曹孟德"},
      {"a seed leaderboard name", "赵子龙", Outcome::Refused, ArenaChangeNameManager::TipTaken, "曹孟德"},
      {"the free change", "  玄德  ", Outcome::Changed, "", "玄德"},
      {"a later change waits for its ad", "云长", Outcome::NeedsAd, "", "玄德"},
  };
  EXPECT_TRUE(ArenaChangeNameManager::IsFirstChangeName());
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const ArenaChangeNameManager::Result r = ArenaChangeNameManager::Confirm(s.typed);
    EXPECT_EQ(r.outcome, s.outcome);
    EXPECT_EQ(r.tip, s.tip);
    EXPECT_EQ(ArenaManager::GetPlayerName(), s.storedAfter);
  }
  EXPECT_FALSE(ArenaChangeNameManager::IsFirstChangeName());
  // The stored flag runs opposite to the method's name: 1 means the free change has been used.
  EXPECT_EQ(store_.GetInt(ArenaChangeNameManager::IsFirstChangeNameKey), 1);
  // After the ad the name is checked again, then stored.
  EXPECT_EQ(ArenaChangeNameManager::ApplyPaidName("赵子龙").outcome, Outcome::Refused);
  EXPECT_EQ(ArenaChangeNameManager::ApplyPaidName("云长").outcome, Outcome::Changed);
  EXPECT_EQ(ArenaManager::GetPlayerName(), "云长");
}

TEST_F(ArenaNameTest, TypingANewNameDuringTheFreeChangeEndsTheInputStep) {
  ArenaManager::SetPlayerName("曹孟德");
  // This is the current name once trimmed, and the next is blank, so neither counts as typing a
  // new one.
  ArenaChangeNameManager::FirstChangeGuideEvent("  曹孟德 ");
  ArenaChangeNameManager::FirstChangeGuideEvent("   ");
  EXPECT_FALSE(ArenaChangeNameManager::IsFirstInputEnd());
  ArenaChangeNameManager::FirstChangeGuideEvent("孙仲谋");
  EXPECT_TRUE(ArenaChangeNameManager::IsFirstInputEnd());
  EXPECT_EQ(store_.GetInt(ArenaChangeNameManager::IsFirstInputEndKey), 1);
  EXPECT_EQ(ArenaManager::GetPlayerName(), "曹孟德");  // not confirmed
}

}  // namespace
}  // namespace siege::arena
