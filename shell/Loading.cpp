#include "shell/Loading.h"

#include <memory>
#include <optional>
#include <string>

#include "core/PlayerPrefsKeys.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"

namespace siege::shell {

namespace {

Loading::PermissionRequest& Request() {
  static Loading::PermissionRequest request;
  return request;
}

void Ask(const std::string& permission, std::function<void(engine::PermissionResult)> answer) {
  if (Request()) return Request()(permission, std::move(answer));
  if (engine::Application* app = engine::Application::CurrentOrNull())
    return app->RequestPermission(permission, std::move(answer));
  answer(engine::PermissionResult::Granted);
}

// A stand-in request plays the phone; the desktop application has no such permission.
bool AsksPhoneState() { return Request() || engine::Application::PlatformName() == "android"; }

const char* StateName(engine::PermissionResult r) {
  switch (r) {
    case engine::PermissionResult::Granted:
      return "Granted";
    case engine::PermissionResult::Denied:
      return "Denied";
    case engine::PermissionResult::AskAgain:
      return "AskAgain";
  }
  return "Unknown";
}

}  // namespace

void Loading::SetPermissionRequest(PermissionRequest request) { Request() = std::move(request); }

void Loading::Start() {
  if (engine::ISettingsStore* store = engine::Services::Current().store)
    store->SetInt(core::PlayerPrefsKeys::OnApplicationEnterPopupSignInOnce, 1);
  StartRoutine(LoadRoutine());
}

void Loading::UpdateUI(int progress) {
  if (engine::Image* bar = image_Progress.Get()) bar->fillAmount = progress / 100.0f;
  if (engine::Text* text = text_Progress.Get()) text->text = std::to_string(progress) + "%";
}

engine::Routine Loading::LoadRoutine() {
  // The answer may come from another frame's callback; hold it in shared state
  // so a late answer after this scene is gone writes nowhere harmful.
  // Only the phone has a phone state to ask for; the desktop asks nothing and
  // logs nothing about it.
  if (AsksPhoneState()) {
    auto answer = std::make_shared<std::optional<engine::PermissionResult>>();
    Ask(kPermission, [answer](engine::PermissionResult r) { *answer = r; });
    // The answer arrives in a later frame at the earliest. A plain frame loop,
    // not WaitUntil: g++ 12 mishandles a capturing lambda temporary inside
    // co_await (the capture was released twice).
    do {
      co_await engine::NextFrame();
    } while (!answer->has_value());
    if (**answer == engine::PermissionResult::Granted) {
      engine::Log::Info("We have permission to access external storage!");
    } else {
      engine::Log::Info(std::string("Permission state: ") + StateName(**answer));
    }
  }

  // One step per drawn frame: the frame is drawn after the engine frame, so
  // each value waits for the next frame rather than this frame's end.
  progress_ = 1;
  UpdateUI(progress_);
  co_await engine::NextFrame();
  while (progress_ < 100) {
    ++progress_;
    UpdateUI(progress_);
    co_await engine::NextFrame();
  }
  engine::Log::Info("允许跳转");
  GetEngine().Scenes().LoadScene(sceneName);
}

}  // namespace siege::shell
