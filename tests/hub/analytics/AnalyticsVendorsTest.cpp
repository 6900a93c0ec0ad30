/*
 * Checks the DataRangers and Sensors adaptors at the point where they hand data on. A recording
 * SDK receives what Sensors sends and a recording bridge receives the Java calls of DataRangers,
 * so calls, arguments and order can be compared exactly. The desktop implementations are checked
 * through the lines they write. Both adaptors need a config entry to start, and Sensors keeps
 * properties set earlier until then. The last test covers the event file across two openings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/Log.h"
#include "hub/analytics/AnalyticsDataRangers.h"
#include "hub/analytics/AnalyticsFixture.h"
#include "hub/analytics/AnalyticsSensors.h"
#include "hub/analytics/QXHubAnalytics.h"

namespace siege::hub {
namespace {

using testing::AnalyticsFixture;
using json = nlohmann::ordered_json;

// Records what the adaptor asks of the SensorsData SDK.
struct SensorsCalls {
  std::string server;
  bool debug = false;
  int autoTrack = 0, network = 0;
  // One list for every kind of call, so that their order relative to each other can be checked.
  std::vector<std::pair<std::string, json>> calls;  // (call, properties)
};

class RecordingSensorsSdk : public ISensorsSdk {
 public:
  explicit RecordingSensorsSdk(SensorsCalls& c) : c_(c) {}
  void RegisterSuperProperties(const Properties& p) override { c_.calls.emplace_back("super", p); }
  void ProfileSet(const Properties& p) override { c_.calls.emplace_back("profile", p); }
  // Installation carries no properties, so the pair gets a null json.
  void TrackInstallation() override { c_.calls.emplace_back("install", json()); }
  void Track(const std::string& id, const Properties& p) override { c_.calls.emplace_back("track " + id, p); }

 private:
  // A reference: the SensorsCalls must outlive this object, which the factory hands over to the
  // adaptor.
  SensorsCalls& c_;
};

// The factory copies its arguments into calls and returns an SDK that records into the same
// object. It captures calls by reference, so the adaptor must not outlive it.
std::shared_ptr<AnalyticsSensors> RecordedSensors(SensorsCalls& calls) {
  return std::make_shared<AnalyticsSensors>([&calls](const std::string& server, bool debug, int a, int n) {
    calls.server = server;
    calls.debug = debug;
    calls.autoTrack = a;
    calls.network = n;
    return std::make_unique<RecordingSensorsSdk>(calls);
  });
}

using AnalyticsVendorsTest = AnalyticsFixture;

// A text is split at its first colon, so "ry_clicktime:2026-12-26 20:42:51" keeps the colons of
// the time in its value. A text without a colon is dropped, while an empty name or an empty value
// is kept.
TEST(AnalyticsSensorsParse, InfoTextsBecomeProperties) {
  struct Case {
    std::vector<std::string> info;
    json expected;
  } cases[] = {
      {{"ry_clicktime:2026-12-26 20:42:51"}, {{"ry_clicktime", "2026-12-26 20:42:51"}}},
      {{"no colon", "a:1", ":anonymous", "empty:"}, {{"a", "1"}, {"", "anonymous"}, {"empty", ""}}},
      {{"a:1", "b:2", "a:3"}, {{"a", "3"}, {"b", "2"}}},  // a later name wins, in its first place
      {{}, json::object()},
  };
  // ordered_json keeps insertion order and compares by it, so a replaced name that moved to the
  // end would fail here.
  for (const Case& c : cases) EXPECT_EQ(AnalyticsSensors::ParseInfo(c.info), c.expected) << c.expected.dump();
}

// Properties set before Init are kept and handed over by it, whereas an event sent before Init is
// dropped with an error.
TEST_F(AnalyticsVendorsTest, SensorsStartsWithItsEntryAndHandsOverWhatWasSetBefore) {
  SensorsCalls calls;
  auto sensors = RecordedSensors(calls);
  sensors->UpdateCommonProperty("AppName", "early");
  sensors->UpdateUserProperty("level", "1");
  engine::LogCapture log;
  sensors->CustomEvent("too_early", std::vector<std::string>{});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "_analyticsWrapper = null!"));
  EXPECT_TRUE(calls.calls.empty());

  AnalyticsConfig::ConfigItem entry{AnalyticsVendor::Sensors, "https://sensors.example/sa"};
  entry.debug = true;
  sensors->Init(&entry);
  EXPECT_EQ(calls.server, "https://sensors.example/sa");
  EXPECT_TRUE(calls.debug);
  EXPECT_EQ(calls.autoTrack, 255);
  EXPECT_EQ(calls.network, 255);
  // Init passes on the common dictionary, then the user dictionary, and tracks the installation
  // last. Exactly three calls also means that the early event was not queued.
  ASSERT_EQ(calls.calls.size(), 3u);
  EXPECT_EQ(calls.calls[0], std::make_pair(std::string("super"), json{{"AppName", "early"}}));
  EXPECT_EQ(calls.calls[1], std::make_pair(std::string("profile"), json{{"level", "1"}}));
  EXPECT_EQ(calls.calls[2].first, "install");

  // Each later update hands over the whole dictionary again.
  calls.calls.clear();
  // The user property of the same name is still "1": the two dictionaries are separate, and this
  // update sends only the common one.
  sensors->UpdateCommonProperty("level", "2");
  sensors->CustomEvent("get_items", std::vector<std::string>{"item_num:5"});
  // An absent info is an error and the event is lost, unlike an empty list, which is a valid info
  // without items. Only the update and get_items reach the SDK.
  sensors->CustomEvent("dropped", std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "info = null!"));
  ASSERT_EQ(calls.calls.size(), 2u);
  EXPECT_EQ(calls.calls[0].second, (json{{"AppName", "early"}, {"level", "2"}}));
  EXPECT_EQ(calls.calls[1], std::make_pair(std::string("track get_items"), json{{"item_num", "5"}}));

  // Without an entry there is no server to start with, so Init throws instead of running with
  // defaults.
  EXPECT_THROW(RecordedSensors(calls)->Init(nullptr), std::invalid_argument);
}

TEST_F(AnalyticsVendorsTest, TheDesktopVendorsWriteWhatTheyWouldSend) {
  // Built without a factory or bridge, both adaptors use their desktop implementations, whose
  // output the fixture's capture collects.
  QXHubAnalytics::Init({std::make_shared<AnalyticsDataRangers>(), std::make_shared<AnalyticsSensors>()},
                       &QXHubAnalytics::DesktopConfig());
  QXHubAnalytics::UpdateCommonProperty("level", "4");
  QXHubAnalytics::UpdateUserProperty("gold_left", "120");
  QXHubAnalytics::TrackCustomEvent("get_items", std::vector<std::string>{"item_type:金币", "item_num:20"});

  // The common and user property updates leave no line for this vendor, so the one line is the
  // event. Its info stays a list of texts, where Sensors splits the same texts into an object.
  const std::vector<json> dataRangers = lines.Of(AnalyticsVendor::DataRangers);
  ASSERT_EQ(dataRangers.size(), 1u) << "DataRangers takes events only";
  EXPECT_EQ(dataRangers[0].dump(),
            R"({"time":"2026-12-26 20:42:51","vendor":"DataRangers","event":"get_items",)"
            R"("properties":["item_type:金币","item_num:20"]})");
  std::vector<std::string> sensors;
  // Reduces each line to its event name and properties; time and vendor are already covered by the
  // DataRangers comparison above.
  for (const json& line : lines.Of(AnalyticsVendor::Sensors))
    sensors.push_back(line["event"].get<std::string>() + " " + line["properties"].dump());
  // Starting writes a profile line even when no user property is set, then the installation. The
  // common property gets no line of its own: level is merged into get_items, ahead of the event's
  // own items.
  EXPECT_EQ(sensors, (std::vector<std::string>{
                         R"($profile_set {})", R"($AppInstall {})", R"($profile_set {"gold_left":"120"})",
                         R"(get_items {"level":"4","item_type":"金币","item_num":"20"})"}));
}

// The arguments as text: "s" strings, booleans, ints, [string arrays].
std::string Describe(std::span<const bridge::Arg> args) {
  std::string out;
  for (const bridge::Arg& a : args) {
    if (!out.empty()) out += ", ";
    if (auto* s = std::get_if<std::string>(&a)) out += "\"" + *s + "\"";
    if (auto* b = std::get_if<bool>(&a)) out += *b ? "true" : "false";
    if (auto* i = std::get_if<std::int32_t>(&a)) out += std::to_string(*i);
    if (auto* v = std::get_if<std::vector<std::string>>(&a)) out += json(*v).dump();
    if (std::holds_alternative<bridge::Proxy>(a)) out += "proxy";
  }
  return out;
}

// Records the calls made on the Java side.
class RecordingBridge : public bridge::IBridge {
 public:
  bridge::Object NewObject(std::string_view cls) override {
    calls.push_back("new " + std::string(cls));
    // Any handle will do, since the instance calls below ignore the object they are given.
    return bridge::Object{7};
  }
  void CallVoid(bridge::Object, std::string_view m, std::span<const bridge::Arg>) override {
    calls.push_back("void " + std::string(m));
  }
  std::string CallString(bridge::Object, std::string_view m, std::span<const bridge::Arg>) override {
    calls.push_back("string " + std::string(m));
    return "";
  }
  void CallStaticVoid(std::string_view cls, std::string_view m, std::span<const bridge::Arg> args) override {
    // The JNI signature is part of the record, so a changed argument type fails the comparison
    // even when class and method names stay the same.
    calls.push_back("static " + std::string(cls) + "." + std::string(m) + bridge::JniSignature(args, false));
    lastArgs = Describe(args);
  }
  std::vector<std::string> calls;
  // Holds the arguments of the latest static call only, so it has to be checked before the next
  // one.
  std::string lastArgs;
};

// Init and CustomEvent go out as static calls. The refused Init adds no static call, and the two
// property updates at the end add no call at all, which the full list at the end proves.
TEST_F(AnalyticsVendorsTest, DataRangersFollowsTheWrappersJavaContract) {
  auto bridge = std::make_shared<RecordingBridge>();
  AnalyticsDataRangers dataRangers(bridge);
  EXPECT_THROW(dataRangers.Init(nullptr), std::invalid_argument);
  AnalyticsConfig::ConfigItem entry{AnalyticsVendor::DataRangers, "app-1", "taptap", "Siege"};
  dataRangers.Init(&entry);
  // The last two strings of the entry arrive swapped: "Siege" comes before "taptap".
  EXPECT_EQ(bridge->lastArgs, R"("app-1", "Siege", "taptap", false)");
  dataRangers.CustomEvent("ad_show", std::vector<std::string>{"a:1", "no colon"});
  // Texts are passed on unparsed, so one without a colon survives here although Sensors would drop
  // it.
  EXPECT_EQ(bridge->lastArgs, R"("ad_show", ["a:1","no colon"])");
  dataRangers.UpdateCommonProperty("k", "v");
  dataRangers.UpdateUserProperty("k", "v");
  EXPECT_EQ(bridge->calls, (std::vector<std::string>{
                               "new com.tessalind.hub.datarangers.SdkWrapper",
                               "static com.tessalind.hub.datarangers.SdkWrapper.Init"
                               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V",
                               "static com.tessalind.hub.datarangers.SdkWrapper.CustomEvent"
                               "(Ljava/lang/String;[Ljava/lang/String;)V",
                           }));
}

TEST_F(AnalyticsVendorsTest, TheDesktopWrapperRefusesWhatTheJavaSideWouldRefuse) {
  DesktopDataRangers desktop;
  // Well formed on purpose, so that only the missing Init can be the reason for the refusal.
  const bridge::Arg event[] = {std::string("e"), std::vector<std::string>{}};
  EXPECT_THROW(desktop.NewObject("com.other.Sdk"), std::runtime_error);
  EXPECT_THROW(desktop.CallStaticVoid(DataRangersAndroid::kClassName, "CustomEvent", event),
               std::runtime_error)
      << "before Init";
  // The last argument is an int where Init takes a boolean. The value 0 would do as false, but the
  // type alone makes the call fail.
  const bridge::Arg badInit[] = {std::string("a"), std::string("b"), std::string("c"), std::int32_t{0}};
  EXPECT_THROW(desktop.CallStaticVoid(DataRangersAndroid::kClassName, "Init", badInit), std::runtime_error);
  // A method name the wrapper does not know is an error too, not a silent no-op.
  EXPECT_THROW(desktop.CallStaticVoid(DataRangersAndroid::kClassName, "Flush", {}), std::runtime_error);
  EXPECT_TRUE(lines.Lines().empty());
}

TEST_F(AnalyticsVendorsTest, TheFileGetsOneObjectALineAndIsAppendedTo) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "analytics-file-test";
  // The file is appended to, so lines left by an interrupted earlier run would end up in the
  // comparison.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / AnalyticsEventFile::kFileName;
  // The duration is 60 in the first run and 61 in the second, so both lines must be present and in
  // order; an Open that truncated would leave only the 61.
  for (int run = 0; run < 2; ++run) {  // two runs of the game
    ASSERT_TRUE(AnalyticsEventFile::Open(file));
    AnalyticsEventFile::Write(AnalyticsVendor::Sensors, "play_session",
                              json{{"duration", std::to_string(60 + run)}});
    AnalyticsEventFile::Close();
  }
  std::ifstream in(file);
  std::vector<std::string> read;
  for (std::string line; std::getline(in, line);) read.push_back(line);
  EXPECT_EQ(
      read,
      (std::vector<std::string>{
          R"({"time":"2026-12-26 20:42:51","vendor":"Sensors","event":"play_session","properties":{"duration":"60"}})",
          R"({"time":"2026-12-26 20:42:51","vendor":"Sensors","event":"play_session","properties":{"duration":"61"}})"}));

  engine::LogCapture log;
  // Open creates no folders. It reports failure by its return value and a log entry, so the game
  // can go on without a file.
  EXPECT_FALSE(AnalyticsEventFile::Open(dir / "no such folder" / "x.jsonl"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "analytics file cannot be opened"));
  AnalyticsEventFile::Write(AnalyticsVendor::Sensors, "still fine",
                            json::object());  // goes nowhere, no crash
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace siege::hub
