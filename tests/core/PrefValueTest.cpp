/*
 * Exercises handles that pair a key with a default over the preference store. Tests write through
 * a handle and read the store directly, or the reverse, which fixes the stored form as well as the
 * value returned. The handles take no store argument; they reach the one that the fixture's
 * services provide.
 */
#include <gtest/gtest.h>

#include "CoreServices.h"
#include "core/PrefBool.h"
#include "core/PrefFloat.h"
#include "core/PrefInt.h"
#include "core/PrefLong.h"
#include "core/PrefObj.h"
#include "core/PrefString.h"
#include "core/Utils.h"
#include "engine/Log.h"

namespace siege::core {
namespace {

class PrefValueTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so this member is set up before the test body
  // creates or uses a handle.
  testing::CoreServices services;
};

TEST_F(PrefValueTest, TypedHandlesRoundTripAndDefault) {
  PrefInt i("i", 4);
  PrefFloat f("f", 1.5f);
  PrefString s("s", "none");
  EXPECT_EQ(static_cast<int>(i), 4);
  EXPECT_EQ(f.Get(), 1.5f);
  EXPECT_EQ(s.Get(), "none");
  i.Set(-9);
  f.Set(0.25f);
  s.Set("名字");
  EXPECT_EQ(services.store.GetInt("i"), -9);
  EXPECT_EQ(services.store.GetFloat("f"), 0.25f);
  EXPECT_EQ(services.store.GetString("s"), "名字");
  int asInt = i;
  EXPECT_EQ(asInt, -9);
}

TEST_F(PrefValueTest, BoolSubKeyIsTrueOnlyForOne) {
  // The sub key is joined to the key with an underscore. With nothing stored the default false is
  // returned, and a stored 2 is false as well, so the test is for equality with 1 and not for
  // nonzero.
  PrefBool slot("广告武将位解锁", false);
  EXPECT_FALSE(slot.Get("2"));
  services.store.SetInt("广告武将位解锁_2", 2);
  EXPECT_FALSE(slot.Get("2"));
  services.store.SetInt("广告武将位解锁_2", 1);
  EXPECT_TRUE(slot.Get("2"));
  slot.Set("3", true);
  EXPECT_EQ(services.store.GetInt("广告武将位解锁_3", -1), 1);
  EXPECT_TRUE(PrefBool("missing", true).Get());
}

TEST_F(PrefValueTest, EmptySubKeyAddressesKeyAndUnderscore) {
  PrefInt family("HeroUp", 0);
  // An empty sub key still adds the underscore, so this call and a Set without a sub key write
  // different entries.
  family.Set("", 5);
  EXPECT_EQ(services.store.GetInt("HeroUp_", -1), 5);
  EXPECT_FALSE(services.store.HasKey("HeroUp"));
}

TEST_F(PrefValueTest, LongStoredAsDecimalText) {
  PrefLong deadline("MysteryCD", 5);
  EXPECT_EQ(deadline.Get(), 5);
  // The value exceeds 2147483647, the largest 32-bit int, so it would not survive in an int entry;
  // it is kept as text.
  deadline.Set(4102444800LL);  // past 2038
  EXPECT_EQ(services.store.GetString("MysteryCD"), "4102444800");
  EXPECT_EQ(deadline.Get(), 4102444800LL);
  // Text that is empty, has trailing letters or a fraction, or exceeds 64 bits gives the default 5
  // and not a partial number such as 12.
  for (const char* bad : {"", "12x", "1.5", "99999999999999999999"}) {
    services.store.SetString("MysteryCD", bad);
    EXPECT_EQ(deadline.Get(), 5) << bad;
  }
  services.store.SetInt("MysteryCD", 7);  // not text
  EXPECT_EQ(deadline.Get(), 5);
}

struct Pair {
  int a = 0, b = 0;
  bool operator==(const Pair&) const = default;
};

// Both converters can throw, so a test can reach either failure: a negative a fails on writing and
// a text without a comma fails on reading. The default {1, 1} differs from a default-built Pair,
// which makes the fallback recognisable.
PrefObj<Pair> PairPref() {
  return PrefObj<Pair>(
      "pair",
      [](const Pair& p) -> std::string {
        if (p.a < 0) throw std::runtime_error("negative");
        return std::to_string(p.a) + "," + std::to_string(p.b);
      },
      [](const std::string& text) -> Pair {
        auto comma = text.find(',');
        if (comma == std::string::npos) throw std::runtime_error("no comma");
        return Pair{std::stoi(text.substr(0, comma)), std::stoi(text.substr(comma + 1))};
      },
      Pair{1, 1});
}

TEST_F(PrefValueTest, ObjConvertsAndLogsFailures) {
  auto pref = PairPref();
  pref.Set(Pair{3, 4});
  EXPECT_EQ(services.store.GetString("pair"), "3,4");
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(pref.Get(), (Pair{3, 4}));

  services.store.SetString("pair", "garbage");
  {
    engine::LogCapture log;
    EXPECT_EQ(pref.Get(), (Pair{1, 1}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "反序列化失败：pair"));
  }
  {
    engine::LogCapture log;
    // Failures are handled differently by direction: Get logs and returns the default, while Set
    // logs and lets the exception through. Conversion comes before storing, so the old text stays.
    EXPECT_THROW(pref.Set(Pair{-1, 0}), std::runtime_error);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "序列化失败："));
    EXPECT_EQ(services.store.GetString("pair"), "garbage");  // nothing stored
  }
}

TEST_F(PrefValueTest, UtilsPrefInt) {
  Utils::PrefInt count("count", 3);
  EXPECT_EQ(count.Get(), 3);
  count.Set(8);
  EXPECT_EQ(services.store.GetInt("count"), 8);
}

}  // namespace
}  // namespace siege::core
