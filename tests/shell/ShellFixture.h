/*
 * Gives each shell test a fresh world and clears the static state that would otherwise leak from
 * one test into the next. The constructor installs the services first, then resets the statics,
 * then builds the engine, the application and the input. The destructor takes these down in the
 * opposite order while the services are still installed. In between a test moves time only through
 * Frame or Frames, and key presses wait for the next of them.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/ValueControl.h"
#include "engine/Application.h"
#include "engine/AssetLocator.h"
#include "engine/EncryptedValues.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/WallClock.h"
#include "hub/QXHub.h"
#include "shell/AppInput.h"
#include "shell/Loading.h"
#include "shell/LoadingUI.h"
#include "shell/MergeMain.h"

namespace siege::shell::testing {

// A headless world: in-memory store, seeded random, fixed wall clock, an
// engine, a headless application and an input fed by the test.
class ShellFixture : public ::testing::Test {
 protected:
  // Sodium is initialised before the encrypted store is built on it. The key follows a fixed
  // pattern, so it is the same in each run. The scope comes before the resets and the engine,
  // which then run with this test's services installed.
  ShellFixture() {
    engine::EnsureSodium();
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(i * 5 + 3);
    secure = std::make_unique<engine::EncryptedValues>(store, key);
    engine::Services s;
    s.store = &store;
    s.secure = secure.get();
    s.wallClock = &wallClock;
    s.random = &random;
    s.assets = &assets;
    scope = std::make_unique<engine::ScopedServices>(s);
    core::ValueControl::ResetForTests();
    hub::QXHub::ResetAdsForTests();
    MergeMain::ResetForTests();
    Loading::SetPermissionRequest({});
    LoadingUI::page = 0;
    world = std::make_unique<engine::Engine>();
    app = std::make_unique<engine::Application>(true);
    appInput = std::make_unique<ScopedAppInput>(input);
  }
  // Input, world and application go explicitly, while scope still holds the services. The resets
  // after them also run with the services in place.
  ~ShellFixture() override {
    appInput.reset();
    world.reset();
    app.reset();
    Loading::SetPermissionRequest({});
    hub::QXHub::ResetAdsForTests();
    core::ValueControl::ResetForTests();
  }

  // One frame as the app runs it: input, the frame, then permission answers.
  void Frame(double step = 1.0 / 60.0) {
    input.BeginFrame();
    world->Frame(step);
    app->DeliverCallbacks();
  }
  void Frames(int n, double step = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) Frame(step);
  }
  // Down and up are both queued at once and nothing reacts yet; the caller has to run a Frame.
  void PressBack() {
    input.KeyDown(engine::Key::Escape);
    input.KeyUp(engine::Key::Escape);
  }

  engine::MemorySettingsStore store;
  engine::InstallKey key{};
  std::unique_ptr<engine::EncryptedValues> secure;
  engine::FixedWallClock wallClock{1'700'000'000'000LL, 8 * 3600};
  engine::Random random{42};
  engine::AssetLocator assets =
      engine::AssetLocator::Discover(std::filesystem::path(SIEGE_SOURCE_DIR) / "assets");
  // Declared after the services it points to. Members are destroyed in reverse order, so the scope
  // ends before the store, clock, random and assets do.
  std::unique_ptr<engine::ScopedServices> scope;
  std::unique_ptr<engine::Engine> world;
  std::unique_ptr<engine::Application> app;
  engine::Input input;
  std::unique_ptr<ScopedAppInput> appInput;
};

}  // namespace siege::shell::testing
