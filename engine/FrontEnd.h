#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/AudioPlayer.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Renderer.h"
#include "engine/TweenManager.h"
#include "engine/UiSystem.h"

namespace siege::engine {

class Engine;

// Everything between the scene world and the player: window (or headless
// frame), input, sound, tweens, the interface pass. One frame:
//   window events → Input::BeginFrame → interface pointer routing →
//   Engine::Frame → tweens → permission answers → draw → present.
class FrontEnd {
 public:
  struct Options {
    bool headless = false;
    int width = 540, height = 960;
    std::string title = "Siege Lines";
    std::filesystem::path soundsDir = "assets/sounds";
  };

  // Throws std::runtime_error when the window, renderer or font cannot be had.
  FrontEnd(Engine& engine, Options options);
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  static FrontEnd* CurrentOrNull();

  // step > 0: a fixed step (headless runs); 0: measured real time, paced to
  // the target frame rate. False once a quit was asked (window closed or
  // Application::Quit).
  bool RunFrame(double step = 0);
  bool SaveScreenshot(const std::filesystem::path& path) { return renderer_->SavePng(path); }

  // Drawn after the battle sprites and before the widgets (e.g. lanes).
  std::function<void(Canvas2D&)> drawWorld;

  Renderer& GetRenderer() { return *renderer_; }
  Input& GetInput() { return input_; }
  Application& App() { return app_; }
  AudioPlayer& Audio() { return *audio_; }
  UiSystem& Ui() { return ui_; }
  Camera& WorldCamera() { return camera_; }
  TweenManager& Tweens() { return TweenManager::Default(); }

 private:
  void PumpWindowEvents();

  Engine& engine_;
  Options options_;
  Application app_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<AudioPlayer> audio_;
  Input input_;
  Camera camera_;
  UiSystem ui_;
  FrontEnd* previous_ = nullptr;
};

}  // namespace siege::engine
