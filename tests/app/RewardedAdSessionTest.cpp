#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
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
  // A saved game that won level 1 once and took the free double claim
  // (120 gold doubled).
  void FirstWinWithTheFreeClaim(const std::string& data) {
    ASSERT_EQ(Tool(data, "set PlayerFirstExpeditionFight int 1"), 0);
    ASSERT_EQ(Tool(data, "--enc set GameLevel 5"), 0);
    ASSERT_EQ(Play(data, "3500 tap-text 双倍领取\n3620 tap-text 领取\n3700 quit\n"), 0)
        << ReadAll(dir / "err");
    ASSERT_EQ(Get(data, "goldNumberData"), "{\"key\":\"goldNumberData\",\"type\":\"int\",\"value\":240}\n");
  }

  fs::path dir;
  int runs = 0;
};

TEST_F(RewardedAdSessionTest, AnAdWatchedToItsEndMultipliesTheClaim) {
  FirstWinWithTheFreeClaim("watched");
  const fs::path ad = dir / "ad.json";
  // The ad's countdown is 20 s of unscaled time (1200 frames) while the game stands still.
  ASSERT_EQ(Play("watched", "3500 tap-text 双倍领取\n3560 dump " + ad.string() +
                                "\n4760 tap-text 关闭广告\n4800 tap-text 领取\n4900 quit\n"),
            0)
      << ReadAll(dir / "err");
  EXPECT_NE(ReadAll(ad).find("关闭广告"), std::string::npos) << "the simulated ad is on the screen";
  EXPECT_EQ(Get("watched", "goldNumberData"),
            "{\"key\":\"goldNumberData\",\"type\":\"int\",\"value\":480}\n");
}

TEST_F(RewardedAdSessionTest, AnAdClosedEarlyLeavesThePlainClaimAndANotice) {
  FirstWinWithTheFreeClaim("early");
  const fs::path notice = dir / "notice.json";
  ASSERT_EQ(Play("early", "3500 tap-text 双倍领取\n3700 tap-text 关闭广告\n3715 dump " + notice.string() +
                              "\n4100 tap-text 普通领取\n4200 quit\n"),
            0)
      << ReadAll(dir / "err");
  EXPECT_NE(ReadAll(notice).find("广告未看完，无法获得奖励"), std::string::npos);
  EXPECT_EQ(Get("early", "goldNumberData"), "{\"key\":\"goldNumberData\",\"type\":\"int\",\"value\":360}\n");
}

}  // namespace
