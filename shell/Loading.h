#pragma once

#include <functional>
#include <string>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Text.h"

namespace siege::shell {

// The first scene's behaviour: marks the sign-in popup as due, asks for the
// phone-state permission (on the phone only), fills the bar 1..100 one step
// per frame, then loads sceneName.
class Loading : public engine::Component {
 public:
  static constexpr const char* kPermission = "android.permission.READ_PHONE_STATE";
  using PermissionRequest = std::function<void(const std::string& permission,
                                               std::function<void(engine::PermissionResult)> answer)>;

  engine::Handle<engine::Image> image_Progress;
  engine::Handle<engine::Text> text_Progress;
  // Every other way home loads "merge"; the lower-case name here keeps the
  // load exact even where scene names are matched case-sensitively.
  std::string sceneName = "merge";

  void Start() override;
  void UpdateUI(int progress);

  int Progress() const { return progress_; }

  // Where the permission is asked: the phone's application, or a test's
  // stand-in (which plays the phone). Empty restores the application; the
  // desktop's asks nothing.
  static void SetPermissionRequest(PermissionRequest request);

 private:
  engine::Routine LoadRoutine();
  int progress_ = 0;
};

}  // namespace siege::shell
