/*
 * Checks how an attribution report queries an HTTP endpoint about the install and turns the answer
 * into analytics events and properties. Launch() sets up the report, starts the query on a routine
 * host and steps frames until it has ended, while local servers answer and a recording sink and a
 * fake SDK collect the results. The stored flags and the class's static state outlive a single
 * launch, so tests reset one or both to play a fresh install or a restart. The other tests cover
 * building the query address, parsing answers and mapping ad actions, with no connection made.
 */
#include "hub/analytics/TrackingIOAdReport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/FrameTime.h"
#include "engine/Log.h"
#include "engine/RoutineHost.h"
#include "engine/RoutineScheduler.h"
#include "hub/RecordingAnalytics.h"
#include "hub/analytics/AnalyticsFixture.h"
#include "hub/analytics/LoopbackHttpServer.h"

namespace siege::hub {
namespace {

using testing::LoopbackHttpServer;
using Items = std::vector<std::string>;
using Properties = std::vector<RecordingAnalytics::Property>;

// The space, ampersand and slash force percent-encoding in the query, and give the log check a raw
// and an encoded form to look for.
constexpr const char* kDeviceId = "dev id&1/x";

// Writes every call into one list as text, so a comparison also checks the order between different
// methods.
class FakeTrackingIo : public ITrackingIo {
 public:
  void SetDebug(bool on) override { calls.push_back(std::string("debug ") + (on ? "on" : "off")); }
  void Init(const std::string& key, const std::string& channel) override {
    calls.push_back("init " + key + " " + channel);
  }
  void Register(const std::string& a) override { calls.push_back("register " + a); }
  void Login(const std::string& a) override { calls.push_back("login " + a); }
  void CustomEvent(const std::string& name) override { calls.push_back(name); }
  std::string DeviceId() override { return kDeviceId; }
  std::vector<std::string> calls;
};

class TrackingIOAdReportTest : public testing::AnalyticsFixture {
 protected:
  TrackingIOAdReportTest() : scheduler(time), host(scheduler) {
    QXHub::Init({sink});
    TrackingIOAdReport::SetRequestTimeout(std::chrono::milliseconds(200));
  }

  // Starts the report against endpoint and runs frames until its query ended.
  void Launch(const std::string& endpoint) {
    AnalyticsConfig::ConfigItem entry{AnalyticsVendor::TrackingIO, "key 1", "taptap"};
    entry.extra = {{"other", "x"}, {TrackingIOAdReport::kEndpointExtra, endpoint}};
    report.Init(entry);
    // The flag may already be set from an earlier launch, so the check is that ReportSensor leaves
    // it unchanged, not that it is false.
    const bool answeredBefore = TrackingIOAdReport::Reported();
    TrackingIOAdReport::ReportSensor(host);
    EXPECT_EQ(TrackingIOAdReport::Reported(), answeredBefore) << "not before an answer was read";
    // Bounded by the request time-out; the cap only stops a broken build.
    for (int i = 0; i < 20000 && TrackingIOAdReport::QueryPending(); ++i) {
      time.BeginFrame(1.0 / 60);
      scheduler.ResumeDue();
      // The request runs in real time while the frames only step game time, so each frame waits a
      // millisecond. 20000 frames therefore leave at least 20 s against a time-out of 200 ms.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed ASSERT returns from Launch only; the calling test carries on.
    ASSERT_FALSE(TrackingIOAdReport::QueryPending());
  }

  std::vector<std::string> EventIds() const {
    std::vector<std::string> ids;
    for (const auto& e : sink->events) ids.push_back(e.eventId);
    return ids;
  }

  std::shared_ptr<RecordingAnalytics> sink = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<FakeTrackingIo> sdk = std::make_shared<FakeTrackingIo>();
  TrackingIOAdReport report{sdk};
  // Declaration order matters: the scheduler is built on the time and the host on the scheduler.
  engine::FrameTime time;
  engine::RoutineScheduler scheduler;
  engine::RoutineHost host;
  engine::LogCapture log;
};

// The channel "abc" must not come through: for an organic result the event carries 自然量 instead.
const char* kOrganic = R"({"info":{"result":"organic","channel":"abc"}})";
// Covers the conversions in one answer: the number 7 becomes text, the unknown "extra" and "code"
// are left out, and clicktime 1735689600123 is in milliseconds, giving 2025-01-01 00:00:00 UTC
// with the last 123 ms dropped.
const char* kFull =
    R"({"info":{"result":"attributed","spreadname":"春节","channel":"toutiao","ua":"Mozilla",)"
    R"("uip":"10.0.0.1","planid":"p1","groupid":7,"creativeid":"c1","clicktime":1735689600123,)"
    R"("extra":"ignored"},"code":0})";
const Items kOrganicItems{"result:organic", "ry_channel:自然量"};
const Items kFullItems{
    "result:attributed", "ry_spreadname:春节", "ry_channel:toutiao", "ry_clicktime:2025-01-01 00:00:00",
    "ry_ua:Mozilla",     "ry_uip:10.0.0.1",    "ry_planid:p1",       "ry_groupid:7",
    "ry_creativeid:c1"};

// The body decides, not the HTTP status: a 500 with a readable answer is reported, while a 200
// with garbage is not and leaves the query open for a later launch.
TEST_F(TrackingIOAdReportTest, AnswersOfTheServer) {
  struct Case {
    const char* name;
    LoopbackHttpServer::Answer answer;
    Items callback;  // empty: no "reyun_callback"
    bool reported;
    const char* logged;
  } cases[] = {
      {"organic", {200, kOrganic}, kOrganicItems, true, "attributionquery:\nReceived: {"},
      {"full", {200, kFull}, kFullItems, true, "Received: "},
      {"HTTP error with a readable body", {500, kOrganic}, kOrganicItems, true, "Received: "},
      {"HTTP error with another body", {503, R"({"error":"busy"})"}, {}, false, "cannot be read (HTTP 503)"},
      {"garbage", {200, "not json {"}, {}, false, "cannot be read (HTTP 200)"},
      {"info of the wrong type", {200, R"({"info":["organic"]})"}, {}, false, "cannot be read"},
      {"slow answer", {200, kOrganic, true}, {}, false, "attributionquery: Error: "},
      {"answer echoing the device id",
       {200, R"({"info":{"result":"organic","ua":"dev id&1/x dev%20id%261%2Fx"}})"},
       kOrganicItems,
       true,
       R"(Received: {"info":{"result":"organic","ua":"<device id> <device id>"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has to look like a first launch: the store holds the flags that survive a restart,
    // and ResetForTests clears the static state. The time-out is set again after that reset so the
    // slow case still ends quickly.
    store.DeleteAll();
    sink->events.clear();
    sink->userProperties.clear();
    log.Clear();
    TrackingIOAdReport::ResetForTests();
    TrackingIOAdReport::SetRequestTimeout(std::chrono::milliseconds(200));
    LoopbackHttpServer server(c.answer);
    Launch(server.Endpoint());

    ASSERT_EQ(server.Requests().size(), 1u);
    // The whole request line is compared: the key's space becomes %20, and the one device id fills
    // all three of idfa, imei and oaid.
    EXPECT_EQ(server.Requests()[0],
              "GET /tkio/attributionquery?appkey=key%201&os=android&idfa=dev%20id%261%2Fx"
              "&imei=dev%20id%261%2Fx&oaid=dev%20id%261%2Fx HTTP/1.1");
    EXPECT_EQ(TrackingIOAdReport::Reported(), c.reported);
    EXPECT_TRUE(log.Contains(c.logged));
    if (c.callback.empty()) {
      // The activation event goes out whatever the server says; only the callback depends on a
      // readable answer.
      EXPECT_EQ(EventIds(), Items{"reyun_activation"});
    } else {
      // This must stop the test on a mismatch, since the next line reads the second event.
      ASSERT_EQ(EventIds(), (Items{"reyun_activation", "reyun_callback"}));
      EXPECT_EQ(*sink->events[1].info, c.callback);
    }
    // Searching for just the start of the id, raw and encoded, in each record also catches a log
    // line that holds only part of it.
    for (const auto& record : log.Records()) {
      EXPECT_EQ(record.text.find("dev id"), std::string::npos) << record.text;
      EXPECT_EQ(record.text.find("dev%20id"), std::string::npos) << record.text;
    }
  }
}

TEST_F(TrackingIOAdReportTest, AFullAnswerSetsTheUserPropertiesInOrder) {
  LoopbackHttpServer server({200, kFull});
  Launch(server.Endpoint());
  // The order differs from the callback event, with the click time ahead of the channel, and
  // result, ua and uip appear only in the event.
  EXPECT_EQ(sink->userProperties, (Properties{{"reyun_id", kDeviceId},
                                              {"ry_clicktime", "2025-01-01 00:00:00"},
                                              {"ry_channel", "toutiao"},
                                              {"ry_spreadname", "春节"},
                                              {"ry_planid", "p1"},
                                              {"ry_groupid", "7"},
                                              {"ry_creativeid", "c1"}}));
  EXPECT_EQ(sink->commonProperties, (Properties{{"reyun_id", kDeviceId}}));
  // The activation is the first event and carries the device id as its single item.
  EXPECT_EQ(*sink->events[0].info, Items{std::string("reyun_id:") + kDeviceId});
  EXPECT_EQ(sdk->calls, (Items{"debug off", "init key 1 taptap", "register tessalindDefaultUser",
                               "login tessalindDefaultUser"}));
}

TEST_F(TrackingIOAdReportTest, ARefusedConnectionIsTriedAgainAtTheNextLaunchWithoutASecondActivation) {
  {
    // The inner block ends the refusing port before the second launch opens its own server.
    testing::RefusingPort closed;
    Launch(closed.Endpoint());
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "attributionquery: Error: "));
  EXPECT_FALSE(TrackingIOAdReport::Reported());

  // Clears the static state but not the store, as a restart would; the stored flag is what keeps
  // the activation from going out twice.
  TrackingIOAdReport::ResetForTests();  // the next launch
  LoopbackHttpServer server({200, kOrganic});
  Launch(server.Endpoint());
  EXPECT_TRUE(TrackingIOAdReport::Reported());
  // Two events over both launches: one activation from the first and one callback from the second.
  EXPECT_EQ(EventIds(), (Items{"reyun_activation", "reyun_callback"}));

  TrackingIOAdReport::ResetForTests();  // answered: later launches ask nothing
  Launch(server.Endpoint());
  // The server is still listening, so a further query would have raised this count to two.
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(EventIds().size(), 2u);
}

TEST_F(TrackingIOAdReportTest, NoEndpointOrAnUnsafeOneSendsNoQuery) {
  for (const char* endpoint : {"", "http://attribution.example", "ftp://127.0.0.1"}) {
    SCOPED_TRACE(endpoint);
    store.DeleteAll();
    Launch(endpoint);
    EXPECT_FALSE(TrackingIOAdReport::Reported());
    // The activation does not wait for a usable endpoint: it is marked as sent although no query
    // left.
    EXPECT_EQ(store.GetInt(TrackingIOAdReport::ActivationSentKey, 0), 1);
  }
  // The log is not cleared inside the loop, so the messages of all three endpoints can be checked
  // here.
  EXPECT_TRUE(log.Contains("no attribution endpoint set, no query sent"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "must be https"));
}

// An empty result means the endpoint was refused. Plain http passes only for this machine, and the
// host must match as a whole: 127.0.0.1.evil.example merely begins with the loopback address. A
// port or a lone trailing slash is accepted, a path is not.
TEST(TrackingIOQueryUrl, OnlyHttpsOrThisMachineCarriesTheDeviceId) {
  struct Case {
    const char* endpoint;
    bool sent;
  } cases[] = {
      {"https://attribution.example", true},
      {"https://attribution.example:8443/", true},
      {"http://127.0.0.1:9", true},
      {"http://localhost", true},
      {"http://[::1]:80", true},
      {"http://attribution.example", false},
      {"http://127.0.0.1.evil.example", false},
      {"https://a.example/path", false},
      {"attribution.example", false},
      {"", false},
  };
  for (const Case& c : cases) {
    const std::string url = TrackingIOAdReport::QueryUrl(c.endpoint, "k", "id");
    EXPECT_EQ(!url.empty(), c.sent) << c.endpoint;
  }
  // The endpoint's trailing slash does not double up with the path, and the & and = inside the key
  // are escaped, so they cannot start a parameter of their own.
  EXPECT_EQ(
      TrackingIOAdReport::QueryUrl("https://a.example/", "k&y=1", "i d"),
      "https://a.example/tkio/attributionquery?appkey=k%26y%3D1&os=android&idfa=i%20d&imei=i%20d&oaid=i%20d");
}

// A missing or non-text result rejects the whole answer, while a bad clicktime only becomes 0.
// 9007199254740993 is 2^53 + 1, which a double cannot hold, so the value must stay an integer all
// the way; 18446744073709551615 is beyond int64_t and gives 0.
TEST(AttributionAnswerParse, ReadsDefensively) {
  struct Case {
    const char* text;
    bool read;
    int64_t clicktime;
  } cases[] = {
      {R"({"info":{"result":"x","clicktime":0}})", true, 0},
      {R"({"info":{"result":"x","clicktime":"86400000"}})", true, 86400000},
      {R"({"info":{"result":"x","clicktime":9007199254740993}})", true, 9007199254740993},
      {R"({"info":{"result":"x","clicktime":"soon"}})", true, 0},
      {R"({"info":{"result":"x","clicktime":18446744073709551615}})", true, 0},
      {R"({"info":{"result":7}})", false, 0},
      {R"({"info":{}})", false, 0},
      {R"([1,2])", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    auto a = AttributionAnswer::Parse(c.text);
    ASSERT_EQ(a.has_value(), c.read) << c.text;
    if (a) {
      EXPECT_EQ(a->clicktime, c.clicktime) << c.text;
    }
  }
}

TEST_F(TrackingIOAdReportTest, AdActionsBecomeTrackingIoEvents) {
  report.ReportAd(ReportAction::Click, "TouTiao", "a", true);
  report.ReportAd(ReportAction::Shown, "TouTiao", "a", true);
  report.ReportAd(ReportAction::Complete, "TouTiao", "a", false);
  // 9 stands for an action outside the known ones: it must send no event and leave a log line
  // naming the number.
  report.ReportAd(static_cast<ReportAction>(9), "TouTiao", "a", true);
  EXPECT_EQ(sdk->calls, (Items{"event_1", "event_2", "event_3"}));
  EXPECT_TRUE(log.Contains("不支持的action:9"));
}

}  // namespace
}  // namespace siege::hub
