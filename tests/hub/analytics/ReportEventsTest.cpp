/*
 * Follows reports from their fields to the recorded event: fields and extras become "name:value"
 * texts, a step before sending adds the ad position found for the card, and the hub delivers the
 * list under the report's key. The managers built on this are covered too: they turn ad events,
 * currency and upgrade changes and play time into events or user properties. Card lookup, property
 * reader and ad manager are shared by the whole process, so the fixture clears them after each
 * test.
 */
#include "hub/analytics/ReportEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "hub/GetItems.h"
#include "hub/RecordingAnalytics.h"
#include "hub/ads/AdEventDefine.h"
#include "hub/analytics/AnalyticsFixture.h"
#include "hub/analytics/ReportManagers.h"

namespace siege::hub {
namespace {

using Items = std::vector<std::string>;
using Properties = std::vector<RecordingAnalytics::Property>;
namespace RE = ReportEvents;

class ReportEventsTest : public testing::AnalyticsFixture {
 protected:
  // Card "7" is the only one with a known place, so any other id exercises the fallback.
  ReportEventsTest() {
    QXHub::Init({sink});
    AdStatData::SetCardLookup([](const std::string& id) -> std::optional<AdStatData::CardPlace> {
      if (id == "7") return AdStatData::CardPlace{"商店-免费", "神奇宝箱"};
      return std::nullopt;
    });
  }
  // The property reader may refer to a test's local variables, so it must not survive the test.
  // Resetting the manager lets the next test call its Init afresh.
  ~ReportEventsTest() override {
    AdStatData::SetCardLookup(nullptr);
    AdReportManagerExt::SetPropertyReader(nullptr);
    AdReportManager::ResetForTests();
  }

  // The items of the only event sent under key.
  Items Only(const std::string& key) {
    EXPECT_EQ(sink->events.size(), 1u);
    if (sink->events.size() != 1u) return {};
    EXPECT_EQ(sink->events[0].eventId, key);
    Items items = sink->events[0].info.value_or(Items{});
    sink->events.clear();
    return items;
  }

  // Initialised before the constructor body runs, which passes it to the hub.
  std::shared_ptr<RecordingAnalytics> sink = std::make_shared<RecordingAnalytics>();
};

// The position texts follow ecpm although the test never adds them: the step before sending
// appends them as extras, so they come after the extras already there.
TEST_F(ReportEventsTest, FieldsGoOutOwnFirstThenTheBasesThenTheExtras) {
  RE::AdShownComplete complete;
  complete.ad_type = "Rewarded";
  complete.code_id = "slot-0";
  complete.result = "Success";
  complete.cardId = "7";
  complete.AppendExtra("ecpm", "1");
  complete.Report();
  EXPECT_EQ(Only("ad_show_end"), (Items{"ad_type:Rewarded", "code_id:slot-0", "result:Success", "cardId:7",
                                        "ecpm:1", "ad_position_type:商店-免费", "ad_position:神奇宝箱"}));

  RE::AdButtonClick click;
  click.cardId = "7";
  click.Report();
  EXPECT_EQ(Only("ad_button_click"),
            (Items{"cardId:7", "ad_position_type:商店-免费", "ad_position:神奇宝箱"}));

  // Fields that were never set still go out with an empty value. An unknown card gives no
  // ad_position_type, only its id as the position.
  RE::AdFail fail;  // no card: the raw id as the position
  fail.ad_type = "RewardedVideo";
  fail.cardId = "no such card";
  fail.Report();
  EXPECT_EQ(Only("ad_fail"), (Items{"ad_type:RewardedVideo", "code_id:", "ad_code:", "cardId:no such card",
                                    "ad_position:no such card"}));

  // A report not tied to an ad gets no position, and a negative amount keeps its sign.
  CostItems cost;
  cost.item_type = "钻石";
  cost.item_num = -50;
  cost.method = "通用资源补充弹窗";
  cost.item_left = 30;
  cost.Report();
  EXPECT_EQ(Only("cost_items"),
            (Items{"item_type:钻石", "item_num:-50", "method:通用资源补充弹窗", "item_left:30"}));

  RE::play_session session;
  // 2^40 is 1099511627776, which a 32-bit field could not hold.
  session.duration = int64_t{1} << 40;       // 64-bit
  session.AppendExtra("duration", "again");  // a field and an extra of one name: both go
  session.AppendExtra("x", "1");
  // Extras are unique by name, so this overwrites "again" and stays ahead of x. The field duration
  // is not an extra and is left as it was.
  session.AppendExtra("duration", "replaced in place");
  session.Report();
  EXPECT_EQ(Only("play_session"), (Items{"duration:1099511627776", "duration:replaced in place", "x:1"}));
}

// Overrides the step without calling the base class, which Report must detect, as a real report
// written this way would silently lose the base's work.
class SkipsBase : public StatData {
 public:
  SkipsBase() : StatData("skips") {}
  int befores = 0;

 protected:
  void BeforeReport() override { ++befores; }
};

class NoKey : public StatData {
 public:
  NoKey() : StatData("") {}
};

TEST_F(ReportEventsTest, ProgrammingErrorsAndAnalyticsOff) {
  // The empty key is refused by the constructor, so such a report never gets as far as Report.
  EXPECT_THROW({ NoKey k; }, std::logic_error);
  SkipsBase skips;
  try {
    skips.Report();
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "必须调用父类的BeforeReport");
  }
  // The check comes before sending, so the faulty report leaves no event behind.
  EXPECT_TRUE(sink->events.empty());

  QXHub::ResetForTests();
  engine::LogCapture log;
  RE::AdButtonClick click;
  click.cardId = "7";
  // With the hub reset, Report logs a message and returns normally; callers need not ask first
  // whether analytics is on.
  click.Report();
  EXPECT_TRUE(log.Contains("没有开启埋点上报"));
  // The before-report step still ran.
  EXPECT_EQ(click.Items(), (Items{"cardId:7", "ad_position_type:商店-免费", "ad_position:神奇宝箱"}));
}

TEST_F(ReportEventsTest, MonetisationExtras) {
  struct Case {
    const char* ecpm;
    const char* platform;
    Items extras;
  } cases[] = {
      {"1234", "1", {"code_id:code-9", "ecpm:12.34", "ad_platform:PANGLE", "earnings:0.01234"}},
      {"not a number", "9", {"code_id:code-9", "ecpm:0", "ad_platform:9", "earnings:0"}},
      {"", "", {"code_id:code-9", "ecpm:0", "ad_platform:", "earnings:0"}},
      {"-5", "8", {"code_id:code-9", "ecpm:-5", "ad_platform:SIGMOB", "earnings:0"}},
  };
  for (const Case& c : cases) {
    // The reader refers to the current case, so it is replaced on every round.
    AdReportManagerExt::SetPropertyReader(
        [&c](const std::string& adId, const std::string& name) -> std::string {
          EXPECT_EQ(adId, "ad-1");
          if (name == "ecpm") return c.ecpm;
          if (name == "adnPlatform") return c.platform;
          return name == "codeId" ? "code-9" : "?";
        });
    RE::AdShown shown;
    AdReportManagerExt::AddMonetizeData(shown, "ad-1");
    Items items = shown.Items();
    // Items is read without Report, so no position has been appended and the last four texts are
    // the monetisation extras.
    EXPECT_EQ(Items(items.end() - 4, items.end()), c.extras) << c.ecpm;
  }
}

TEST_F(ReportEventsTest, TheAdReportManagerTurnsAdEventsIntoReports) {
  AdReportManagerExt::SetPropertyReader(
      [](const std::string&, const std::string& name) { return std::string(name == "ecpm" ? "200" : ""); });
  AdReportManager::Instance().Init();
  // A second subscription would send every report twice, which Only would notice.
  AdReportManager::Instance().Init();  // once only
  clock.SetUnixMillis(kNowMillis);
  AdEventDefine::RaiseRewardedVideoShownEvent(std::string("r0"), std::string("7"));
  // An ecpm of "200" gives 2 and earnings of 0.002. code_id and ad_platform appear twice because
  // the report has fields of these names and the monetisation data adds extras with the same
  // names.
  EXPECT_EQ(Only("ad_show"),
            (Items{"ad_type:Reward", "code_id:r0", "ad_platform:", "cardId:7", "code_id:", "ecpm:2",
                   "ad_platform:", "earnings:0.002", "ad_position_type:商店-免费", "ad_position:神奇宝箱"}));
  AdEventDefine::RaiseRewardedVideoClosedEvent(std::string("r0"), std::string("7"));
  EXPECT_TRUE(sink->events.empty()) << "closed before its reward: no ad_show_end";

  // For a rewarded video the reward counts as completion, not the closing; an interstitial has no
  // reward, so there the closing counts.
  AdEventDefine::RaiseRewardedVideoGotRewardEvent(std::string("r0"), std::string("7"));
  EXPECT_EQ(Only("ad_show_end")[0], "ad_type:Rewarded");
  // Moves 51.25 seconds to 52.75, which tells the second ad's time from the first.
  clock.AdvanceMillis(1500);
  AdEventDefine::RaiseInterstitialClosedEvent(std::string("i0"));
  EXPECT_EQ(Only("ad_show_end"),
            (Items{"ad_type:Interstitial", "code_id:i0", "result:Success", "cardId:", "ad_position:"}));
  // Only completed ads count: the shown event and the close without reward add nothing. first_ad
  // is sent once, while last_ad and ad_total follow each completion.
  EXPECT_EQ(sink->userProperties, (Properties{{"first_ad", "2026-12-26 20:42:51.25"},
                                              {"last_ad", "2026-12-26 20:42:51.25"},
                                              {"ad_total", "1"},
                                              {"last_ad", "2026-12-26 20:42:52.75"},
                                              {"ad_total", "2"}}));

  AdEventDefine::RaiseRewardedVideoFailedToPlayEvent(std::string("r0"), std::string("timeout"),
                                                     std::string("7"));
  // Index 2 is ad_code, after ad_type and code_id. The text joins the stage, the error and the
  // extra value.
  EXPECT_EQ(Only("ad_fail")[2], "ad_code:播放失败: timeout. extra: 7");
  AdEventDefine::RaiseRewardedVideoFailedToLoadEvent(std::string("r0"), std::string("no fill"));
  EXPECT_EQ(Only("ad_fail")[2], "ad_code:载入失败: no fill");
  for (const char* kind : {"Banner", "Splash", "Fullscreen"}) {
    if (std::string(kind) == "Banner") AdEventDefine::RaiseBannerShownEvent(std::string("b"));
    if (std::string(kind) == "Splash") AdEventDefine::RaiseSplashShowEvent(std::string("b"));
    if (std::string(kind) == "Fullscreen") AdEventDefine::RaiseFullscreenVideoShownEvent(std::string("b"));
    EXPECT_EQ(Only("ad_show")[0], std::string("ad_type:") + kind);
  }
}

TEST_F(ReportEventsTest, UserInfoProperties) {
  // Text that is no date must not be kept as the registration time, so Init puts the current time
  // in its place.
  store.SetString(UserInfoReportManager::kRegisterTimeKey, "yesterday-ish");
  UserInfoReportManager::Init();
  EXPECT_EQ(sink->commonProperties, (Properties{{"AppName", "Quellmoor"}, {"platform_type", "android"}}));
  EXPECT_EQ(UserInfoReportManager::RegisterTime(), "2026-12-26 20:42:51") << "an unreadable date is replaced";
  // An hour passes so that a wrongly replaced time would read 21:42:51.
  clock.AdvanceMillis(3600 * 1000);
  UserInfoReportManager::Init();
  EXPECT_EQ(UserInfoReportManager::RegisterTime(), "2026-12-26 20:42:51") << "a readable one stays";

  // Init sends user properties of its own, which would otherwise head the list compared below.
  sink->userProperties.clear();
  UserInfoReportManager::CurrencyReport(0, 120);
  UserInfoReportManager::CurrencyReport(1, 8);
  UserInfoReportManager::CurrencyReport(2, 999);  // dan score: no property of its own
  // The boolean picks the kind of upgrade: false reports a level and the method 升级, true a star
  // and 觉醒. The hero's id becomes part of the property name.
  UserInfoReportManager::UpdateHeroReport(301, 5, false, "关羽");
  UserInfoReportManager::UpdateHeroReport(301, 2, true, "关羽");
  // The first argument does not match the number in the property name: 1 gives soldier2, 3 gives
  // build3 and 4 gives build2.
  UserInfoReportManager::MilitaryUpdateReport(1, 4, false, "骑兵");
  UserInfoReportManager::MilitaryUpdateReport(3, 2, true, "箭塔");
  UserInfoReportManager::MilitaryUpdateReport(4, 6, false, "骑兵营");
  EXPECT_EQ(sink->userProperties, (Properties{{"gold_left", "120"},
                                              {"gem_left", "8"},
                                              {"hero301_level", "5"},
                                              {"hero301_star", "2"},
                                              {"soldier2_level", "4"},
                                              {"build3_star", "2"},
                                              {"build2_level", "6"}}));
  // One event for each of the five upgrades; the currency reports set properties only.
  ASSERT_EQ(sink->events.size(), 5u);
  EXPECT_EQ(*sink->events[1].info,
            (Items{"role_level:2", "role_type:英雄", "method:觉醒", "role_name:关羽"}));
  EXPECT_EQ(*sink->events[3].info,
            (Items{"role_level:2", "role_type:建筑", "method:觉醒", "role_name:箭塔"}));
  EXPECT_EQ(*sink->events[2].info,
            (Items{"role_level:4", "role_type:士兵", "method:升级", "role_name:骑兵"}));
}

TEST_F(ReportEventsTest, PlayTimeIsReportedEachMinuteAndWhenFocusIsLost) {
  engine::Engine world;
  // Starts from the services in force and swaps only store and clock, so the rest stays as it was.
  engine::Services s = engine::Services::Current();
  s.store = &store;
  s.wallClock = &clock;
  engine::ScopedServices withClock(s);
  clock.SetUnixSeconds(1000);
  UserTimeReport* report = engine::GameObject::Create("UserTimeReport")->AddComponent<UserTimeReport>();
  Items durations;
  // Moves the new durations into one running list and empties the sink, so a late or doubled
  // report shows up in the next comparison.
  const auto sessions = [&] {
    for (const auto& e : sink->events) durations.push_back(e.info->at(0));
    sink->events.clear();
  };
  // 150 s in front, a second at a time.
  for (int second = 0; second < 150; ++second) {
    clock.AdvanceMillis(1000);
    world.RunFrames(60);
  }
  sessions();
  EXPECT_EQ(durations, (Items{"duration:60", "duration:60"}));
  world.Events().Raise<bool>(UserTimeReport::kFocusEvent, false);
  sessions();
  EXPECT_EQ(durations.back(), "duration:30");
  // Time away is not play time.
  clock.AdvanceMillis(600 * 1000);
  // Frames keep running in the background, but no minute may be reported for the 600 seconds away.
  world.RunFrames(120);
  world.Events().Raise<bool>(UserTimeReport::kFocusEvent, true);
  clock.AdvanceMillis(10 * 1000);
  // Called directly instead of through the event; the session began anew when focus returned, so
  // it reports 10 seconds and not 610.
  report->OnApplicationFocus(false);
  sessions();
  EXPECT_EQ(durations, (Items{"duration:60", "duration:60", "duration:30", "duration:10"}));

  // Closing the game in front ends the session too.
  report->OnApplicationFocus(true);
  clock.AdvanceMillis(7 * 1000);
  // Destroyed without losing focus first, so the destruction itself has to report the open 7
  // seconds.
  world.Destroy(report->GetGameObject());
  world.RunFrames(1);
  sessions();
  EXPECT_EQ(durations.back(), "duration:7");
  // Five in all: neither the time away nor the destruction added a further report.
  EXPECT_EQ(durations.size(), 5u);
}

}  // namespace
}  // namespace siege::hub
