#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::engine {
class Image;
class Text;
}  // namespace siege::engine

namespace siege::economy {

// The home page's sign-in button: its picture and text follow the days signed
// (a hint at the day-7 heroes before and during the first week).
class SignInButtonManager : public engine::Component {
 public:
  static constexpr const char* kFirstDay = "明日送貂蝉";
  static constexpr const char* kFirstWeek = "七日送吕布";
  static constexpr const char* kNormal = "签到";

  engine::Handle<engine::Image> image_SignIn;
  engine::Handle<engine::Text> text_SignIn;
  std::string sprite_DiaoChan, sprite_LvBu, sprite_Normal;

  // The button on show, or nullptr.
  static SignInButtonManager* Instance();

  // The text for the daily sign-in's days signed before today.
  static const char* TextFor(int daysBeforeToday);
  // Redraws from the store (the home page calls it again after a take).
  void Refresh();
  void Awake() override;
  void Start() override { Refresh(); }
  void OnDestroy() override;
};

}  // namespace siege::economy
