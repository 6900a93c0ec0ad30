/*
 * Builds the surroundings the hero page tests run in and lets them act and look as a player would.
 * The constructor installs the test's services, clears the static caches and then creates the
 * engine and front end. A test seeds heroes and gold straight into the store, finds widgets by
 * scene path, taps them through the front end's input and steps frames. Results come back from the
 * store, the popups and the recorded analytics events. Stepping frames and moving the wall clock
 * are separate acts, so a countdown needs both.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/ValueControl.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/AssetLocator.h"
#include "engine/EncryptedValues.h"
#include "engine/Engine.h"
#include "engine/FrontEnd.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/SpritePainters.h"
#include "engine/Text.h"
#include "engine/TweenManager.h"
#include "engine/WallClock.h"
#include "engine/ui/ViewManager.h"
#include "hub/QXHub.h"
#include "hub/RecordingAnalytics.h"
#include "progression/ProgressionFixture.h"
#include "shell/AppInput.h"

namespace siege::shell::testing {

// A headless front end over an in-memory store with encrypted values, a wall
// clock the test moves, the shipped tables and recorded analytics: the hero
// and military pages are driven by taps on their widgets.
class HeroScreensTest : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 60;

  // The order matters: services, then Reset, then the hub, then the engine and the front end built
  // on it.
  HeroScreensTest() {
    engine::EnsureSodium();
    // A fixed pattern (1, 8, 15 and on), so runs do not differ by key.
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(i * 7 + 1);
    secure = std::make_unique<engine::EncryptedValues>(store, key);
    // Starts from the current services and replaces four; the others stay as they were.
    engine::Services s = engine::Services::Current();
    s.store = &store;
    s.secure = secure.get();
    s.wallClock = &clock;
    s.assets = &assets;
    scope = std::make_unique<engine::ScopedServices>(s);
    Reset();
    // Has to come after Reset, which resets the hub as well.
    hub::QXHub::Init({sink});
    engine::FrontEnd::Options o;
    o.headless = true;
    o.soundsDir = std::filesystem::path(SIEGE_SOURCE_DIR) / "assets" / "sounds";
    world = std::make_unique<engine::Engine>();
    fe = std::make_unique<engine::FrontEnd>(*world, o);
    input = std::make_unique<ScopedAppInput>(fe->GetInput());
  }
  // Takes things down in the reverse of their making, since the input wrapper refers to the front
  // end and the front end to the engine. The final Reset keeps static state from reaching the next
  // test.
  ~HeroScreensTest() override {
    fe->Tweens().KillAll();
    input.reset();
    fe.reset();
    world.reset();
    Reset();
  }

  static void Reset() {
    progression::testing::ResetProgressionCaches();
    economy::PlayerAssetsManager::ResetForTests();
    hub::QXHub::ResetForTests();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) fe->RunFrame(kStep);
  }
  // Rounds to the nearest frame: 1.1 s is 66 frames even if the division lands a hair under 66.
  // The wall clock is not advanced here.
  void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5)); }

  // A missing object is recorded as a failure but null is still returned, so callers must cope
  // with it.
  engine::GameObject* Find(const std::string& path) const {
    engine::GameObject* o = world->FindObject(path);
    EXPECT_NE(o, nullptr) << "no object " << path;
    return o;
  }
  // Taps the middle of a widget, then lets the frame run.
  void Tap(engine::GameObject* o) {
    // A fatal assertion leaves just this helper; the calling test goes on.
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->ActiveInHierarchy()) << o->Path() << " is hidden";
    const engine::RectF r = o->GetComponent<engine::RectTransform>()->CanvasBounds();
    fe->GetInput().Tap({r.x + r.w / 2, r.y + r.h / 2});
    Frames(2);
  }
  void Tap(const std::string& path) { Tap(Find(path)); }
  // Unlike Find, a missing object is a plain false, so this can check for absence.
  bool Shows(const std::string& path) const {
    engine::GameObject* o = world->FindObject(path);
    return o && o->ActiveInHierarchy();
  }
  // Gives "" for a null object or one without a label, so a wrong path shows up as a text
  // mismatch.
  static std::string TextOf(engine::GameObject* o) {
    engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "";
  }
  bool PopupShows(const char* name) const { return engine::ViewManager::Instance().IsShowing(name); }
  // The text of the tip now showing, if one is.
  std::optional<std::string> Tip() const {
    engine::ViewManager& views = engine::ViewManager::Instance();
    // No tip is nullopt, not "", which keeps it apart from a tip with empty text.
    if (!views.IsShowing("简单文字提示")) return std::nullopt;
    return views.Fetch("简单文字提示")->Label(0)->text;
  }
  int Gold() const { return economy::PlayerAssetsManager::Instance().GetFinancial(economy::Currency::Gold); }
  // Writes the stored number itself, so setting up a balance goes through no spending path.
  void SetGold(int gold) { store.SetInt("goldNumberData", gold); }
  void Own(int heroId, progression::HeroLevel level) {
    store.SetInt("HeroAO" + std::to_string(heroId), 1);
    store.SetString("HeroLevel" + std::to_string(heroId), level.ToString());
  }
  // The "method:" item of every cost_items event, in order.
  std::vector<std::string> CostMethods() const {
    std::vector<std::string> out;
    for (const auto& e : sink->events) {
      if (e.eventId != "cost_items" || !e.info) continue;
      for (const std::string& item : *e.info)
        if (item.rfind("method:", 0) == 0) out.push_back(item.substr(7));
    }
    return out;
  }
  // The "role_level" events as "method/role_type/role_level".
  std::vector<std::string> RoleLevels() const {
    std::vector<std::string> out;
    for (const auto& e : sink->events) {
      if (e.eventId != "role_level" || !e.info) continue;
      // Declared inside the loop so that an item absent from one event stays empty instead of
      // keeping the last event's value.
      std::string level, type, method;
      for (const std::string& item : *e.info) {
        // The items may come in any order; each substr offset is the length of its prefix.
        if (item.rfind("role_level:", 0) == 0) level = item.substr(11);
        if (item.rfind("role_type:", 0) == 0) type = item.substr(10);
        if (item.rfind("method:", 0) == 0) method = item.substr(7);
      }
      out.push_back(method + "/" + type + "/" + level);
    }
    return out;
  }
  // Saves the frame; every picture on it must be one the game paints.
  bool Screenshot(const std::string& name) {
    // Collects the names first, so one failure lists all the unpainted pictures, and the frame is
    // still saved.
    std::string unknown;
    for (engine::Image* image : world->FindObjectsOfType<engine::Image>())
      if (!image->sprite.empty() && !engine::SpritePainters::Default().Has(image->sprite))
        unknown += " " + image->sprite;
    EXPECT_EQ(unknown, "") << "placeholder art in " << name;
    return fe->SaveScreenshot(std::filesystem::path(SIEGE_BINARY_DIR) / "screenshots" / name);
  }

  // Members are destroyed from the bottom up: the scope goes before the clock, encrypted values
  // and store that its services point to.
  engine::MemorySettingsStore store;
  engine::InstallKey key{};
  std::unique_ptr<engine::EncryptedValues> secure;
  engine::FixedWallClock clock{1'800'000'000'000LL, 8 * 3600};
  engine::AssetLocator assets{
      engine::AssetLocator::Discover(std::filesystem::path(SIEGE_SOURCE_DIR) / "assets")};
  // Shared with the hub, so the tests can read the events it receives.
  std::shared_ptr<hub::RecordingAnalytics> sink = std::make_shared<hub::RecordingAnalytics>();
  std::unique_ptr<engine::ScopedServices> scope;
  std::unique_ptr<engine::Engine> world;
  std::unique_ptr<engine::FrontEnd> fe;
  std::unique_ptr<ScopedAppInput> input;
};

}  // namespace siege::shell::testing
