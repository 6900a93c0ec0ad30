#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Items = std::vector<std::string>;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// One analytics line as the list-form vendor got it: its time (seconds of
// the line's own date text), the event and its "name:value" items in order.
struct Sent {
  int64_t time = 0;
  std::string event;
  Items items;
};

int64_t Seconds(const std::string& dateText) {
  std::tm tm{};
  std::istringstream in(dateText);
  in >> std::get_time(&tm, "%Y-%m-%d %H:%M:%S");
  return in.fail() ? -1 : static_cast<int64_t>(timegm(&tm));
}

std::vector<Sent> ListVendorLines(const fs::path& file) {
  std::vector<Sent> out;
  std::istringstream in(ReadAll(file));
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json j = nlohmann::json::parse(line);
    if (j.at("vendor") != "DataRangers") continue;
    out.push_back({Seconds(j.at("time").get<std::string>()), j.at("event").get<std::string>(),
                   j.at("properties").get<Items>()});
  }
  return out;
}

// Scripted sessions of the bot's level 1 at a fixed seed (the same battle
// every run: its result screen is up from frame 3400 on). The player is past
// the early levels, so the result screen offers the multiple claim: free the
// first time, for a rewarded ad after that.
class RewardedAdSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("siege_rewarded_ad_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  int Shell(const std::string& cmd) {
    const int status = std::system(
        (cmd + " >>'" + (dir / "out").string() + "' 2>>'" + (dir / "err").string() + "' </dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int Tool(const std::string& data, const std::string& args) {
    return Shell("'" SIEGE_BINARY_DIR "/app/siege-tool' prefs --data-dir '" + (dir / data).string() + "' " +
                 args);
  }
  int Play(const std::string& data, const std::string& script) {
    const fs::path file = dir / (data + "-" + std::to_string(runs++) + ".txt");
    std::ofstream(file) << script;
    return Shell(
        "SIEGE_AUDIO=off '" SIEGE_BINARY_DIR "/app/siege' --headless --bot --level 1 --seed 7 --data-dir '" +
        (dir / data).string() + "' --assets '" SIEGE_SOURCE_DIR "/assets' --script '" + file.string() + "'");
  }
  std::string Get(const std::string& data, const std::string& key) {
    const fs::path out = dir / "get.json";
    std::system(("'" SIEGE_BINARY_DIR "/app/siege-tool' prefs --data-dir '" + (dir / data).string() +
                 "' get " + key + " >'" + out.string() + "' 2>/dev/null")
                    .c_str());
    return ReadAll(out);
  }
  static std::string IntPref(const std::string& key, int value) {
    return "{\"key\":\"" + key + "\",\"type\":\"int\",\"value\":" + std::to_string(value) + "}\n";
  }
  void PastTheEarlyLevels(const std::string& data) {
    ASSERT_EQ(Tool(data, "set PlayerFirstExpeditionFight int 1"), 0);
    ASSERT_EQ(Tool(data, "--enc set GameLevel 5"), 0);
  }
  // What the first win with its free double claim leaves (120 gold doubled,
  // the free claim used): FirstWinTakesTheFreeDoubleClaim plays it and
  // checks the same two values.
  void AfterTheFirstWin(const std::string& data) {
    PastTheEarlyLevels(data);
    ASSERT_EQ(Tool(data, "set goldNumberData int 240"), 0);
    ASSERT_EQ(Tool(data, "set IsFirstManyTimeReward int 1"), 0);
  }
  static const Sent* Find(const std::vector<Sent>& sent, const std::string& event) {
    auto it = std::find_if(sent.begin(), sent.end(), [&](const Sent& s) { return s.event == event; });
    return it == sent.end() ? nullptr : &*it;
  }
  static long Position(const std::vector<Sent>& sent, const std::string& event) {
    const Sent* s = Find(sent, event);
    return s ? s - sent.data() : -1;
  }

  fs::path dir;
  int runs = 0;
};

TEST_F(RewardedAdSessionTest, FirstWinTakesTheFreeDoubleClaim) {
  PastTheEarlyLevels("first");
  ASSERT_EQ(Play("first", "3500 tap-text 双倍领取\n3620 tap-text 领取\n3700 quit\n"), 0)
      << ReadAll(dir / "err");
  EXPECT_EQ(Get("first", "goldNumberData"), IntPref("goldNumberData", 240));
  EXPECT_EQ(Get("first", "IsFirstManyTimeReward"), IntPref("IsFirstManyTimeReward", 1));
}

TEST_F(RewardedAdSessionTest, AnAdWatchedToItsEndMultipliesTheClaimAndIsReported) {
  AfterTheFirstWin("watched");
  const fs::path ad = dir / "ad.json";
  // The ad's countdown is 20 s of unscaled time (1200 frames) while the game stands still.
  ASSERT_EQ(Play("watched", "3500 tap-text 双倍领取\n3560 dump " + ad.string() +
                                "\n4760 tap-text 关闭广告\n4800 tap-text 领取\n4900 quit\n"),
            0)
      << ReadAll(dir / "err");
  EXPECT_NE(ReadAll(ad).find("关闭广告"), std::string::npos) << "the simulated ad is on the screen";
  EXPECT_EQ(Get("watched", "goldNumberData"), IntPref("goldNumberData", 480));

  // What the vendors would have been sent, from the data folder's file.
  const std::vector<Sent> sent = ListVendorLines(dir / "watched" / "analytics.jsonl");
  const std::string card = "cardId:普通关卡_结束2倍奖励";
  ASSERT_NE(Find(sent, "app_enter"), nullptr);
  ASSERT_NE(Find(sent, "ad_button_click"), nullptr);
  EXPECT_EQ(Find(sent, "ad_button_click")->items,
            (Items{card, "ad_position_type:普通关卡", "ad_position:结束2倍奖励"}));
  const Sent* shown = Find(sent, "ad_show");
  ASSERT_NE(shown, nullptr);
  ASSERT_GE(shown->items.size(), 4u);
  EXPECT_EQ(shown->items[0], "ad_type:Reward");
  EXPECT_EQ(shown->items[3], card);
  EXPECT_EQ(shown->items.back(), "ad_position:结束2倍奖励");
  const Sent* end = Find(sent, "ad_show_end");
  ASSERT_NE(end, nullptr);
  ASSERT_GE(end->items.size(), 4u);
  EXPECT_EQ((Items{end->items[0], end->items[2], end->items[3]}),
            (Items{"ad_type:Rewarded", "result:Success", card}));
  ASSERT_NE(Find(sent, "get_items"), nullptr);
  EXPECT_EQ(Find(sent, "get_items")->items,
            (Items{"item_type:金币", "item_num:240", "method:多倍领取", "item_left:480"}));
  EXPECT_LT(Position(sent, "ad_button_click"), Position(sent, "ad_show"));
  EXPECT_LT(Position(sent, "ad_show"), Position(sent, "ad_show_end"));
  EXPECT_LT(Position(sent, "ad_show_end"), Position(sent, "get_items"));

  // The play-time reports add up to the session, from its start to the last one.
  int64_t played = 0, last = -1;
  for (const Sent& s : sent) {
    if (s.event != "play_session") continue;
    ASSERT_EQ(s.items.size(), 1u);
    ASSERT_EQ(s.items[0].rfind("duration:", 0), 0u) << s.items[0];
    played += std::stoll(s.items[0].substr(9));
    last = s.time;
  }
  ASSERT_GE(last, 0) << "no play_session";
  const int64_t span = last - Find(sent, "app_enter")->time;
  EXPECT_GT(span, 0);
  EXPECT_LE(std::abs(played - span), 1) << "played " << played << " s of a " << span << " s session";
}

TEST_F(RewardedAdSessionTest, AnAdClosedEarlyLeavesThePlainClaimAndANotice) {
  AfterTheFirstWin("early");
  const fs::path notice = dir / "notice.json";
  ASSERT_EQ(Play("early", "3500 tap-text 双倍领取\n3700 tap-text 关闭广告\n3715 dump " + notice.string() +
                              "\n4100 tap-text 普通领取\n4200 quit\n"),
            0)
      << ReadAll(dir / "err");
  EXPECT_NE(ReadAll(notice).find("广告未看完，无法获得奖励"), std::string::npos);
  EXPECT_EQ(Get("early", "goldNumberData"), IntPref("goldNumberData", 360));
  // Shown but not watched: no end report, and only the plain reward.
  const std::vector<Sent> sent = ListVendorLines(dir / "early" / "analytics.jsonl");
  EXPECT_NE(Find(sent, "ad_show"), nullptr);
  EXPECT_EQ(Find(sent, "ad_show_end"), nullptr);
  ASSERT_NE(Find(sent, "get_items"), nullptr);
  EXPECT_EQ(Find(sent, "get_items")->items,
            (Items{"item_type:金币", "item_num:120", "method:普通领取", "item_left:360"}));
}

}  // namespace
