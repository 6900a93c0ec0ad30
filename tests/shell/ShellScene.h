/*
 * Runs a complete headless front end, with UI input and tweens, for tests that tap, wait and take
 * screenshots. The members build each other in declaration order: store and key, encrypted values,
 * installed services, engine, front end, app input. That order must be kept, since later members
 * hold references to earlier ones. Tests create widgets with the two helpers at the end and then
 * advance the scene through Frames, which the other stepping methods also use.
 */
#pragma once

#include <filesystem>

#include "core/ValueControl.h"
#include "engine/AssetLocator.h"
#include "engine/Canvas.h"
#include "engine/EncryptedValues.h"
#include "engine/Engine.h"
#include "engine/FrontEnd.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/WallClock.h"
#include "shell/AppInput.h"

namespace siege::shell::testing {

// A headless front end over a fresh in-memory store (with encrypted
// progress), a fixed wall clock, seeded random numbers and the packaged
// assets, stepped at 60 frames a second, with the app input installed for
// the shell's behaviours.
struct ShellScene {
  static constexpr double kStep = 1.0 / 60;

  engine::MemorySettingsStore store;
  // Filled by a lambda called in place, so that sodium is initialised and the key complete before
  // secure, the next member, is constructed from it.
  engine::InstallKey key = [] {
    engine::EnsureSodium();
    engine::InstallKey k{};
    for (size_t i = 0; i < k.size(); ++i) k[i] = static_cast<unsigned char>(i * 7 + 1);
    return k;
  }();
  engine::EncryptedValues secure{store, key};
  engine::FixedWallClock wallClock{1'700'000'000'000LL, 8 * 3600};
  engine::Random random{7};
  engine::AssetLocator assets =
      engine::AssetLocator::Discover(std::filesystem::path(SIEGE_SOURCE_DIR) / "assets");
  // Starts from the services currently installed and replaces five of them, so others that are
  // already set stay in force. The addresses are of members declared above, which are constructed
  // by now.
  engine::ScopedServices services{[this] {
    engine::Services s = engine::Services::Current();
    s.store = &store;
    s.secure = &secure;
    s.wallClock = &wallClock;
    s.random = &random;
    s.assets = &assets;
    return s;
  }()};
  engine::Engine engine;
  engine::FrontEnd fe{engine, [] {
                        engine::FrontEnd::Options o;
                        o.headless = true;
                        o.soundsDir = std::filesystem::path(SIEGE_SOURCE_DIR) / "assets" / "sounds";
                        return o;
                      }()};
  // Refers to the front end's input, so it has to come after fe; being the last member, it is also
  // the first to be destroyed.
  ScopedAppInput input{fe.GetInput()};

  ShellScene() { core::ValueControl::ResetForTests(); }
  ~ShellScene() {
    // Tweens are dropped while the engine and its objects still exist, since the members are
    // destroyed only after this body.
    fe.Tweens().KillAll();
    core::ValueControl::ResetForTests();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) fe.RunFrame(kStep);
  }
  // Rounds to the nearest whole frame: 0.5 s is 30 frames and 1.2 s is 72. Anything shorter than
  // half a frame runs none.
  void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5)); }
  // One frame is run for the tap itself. An animation or delay that it starts needs further Frames
  // or Seconds.
  void Tap(engine::Vec2 p) {
    fe.GetInput().Tap(p);
    Frames(1);
  }
  void Back() {
    fe.GetInput().KeyDown(engine::Key::Escape);
    fe.GetInput().KeyUp(engine::Key::Escape);
    Frames(1);
  }
  // The result of the save is passed on, so a test can assert that the image was written under the
  // build directory.
  bool Screenshot(const char* name) {
    return fe.SaveScreenshot(std::filesystem::path(SIEGE_BINARY_DIR) / "screenshots" / name);
  }
};

// A full-screen canvas to put widgets on.
inline engine::GameObject* Canvas(ShellScene& s) {
  engine::GameObject* c = s.engine.CreateObject("Canvas");
  c->AddComponent<engine::RectTransform>()->Stretch();
  c->AddComponent<engine::Canvas>();
  return c;
}

// A widget centred at pos under parent.
inline engine::GameObject* Widget(ShellScene& s, engine::GameObject* parent, const char* name,
                                  engine::Vec2 pos = {}, engine::Vec2 size = {200, 200}) {
  engine::GameObject* o = s.engine.CreateObject(name, parent);
  o->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, pos, size);
  return o;
}

}  // namespace siege::shell::testing
