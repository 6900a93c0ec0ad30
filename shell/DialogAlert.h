#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Handle.h"

namespace siege::engine {
class Image;
class Popup;
class RectTransform;
}  // namespace siege::engine

namespace siege::shell {

// The dialog host of the home and battle scenes: timed text tips, the
// ad-loading overlay, the settings popup, and dialogs instantiated under it
// with a pop-in and a dimmed background. Its animations run on real time, so
// the ad overlay animates while the game is frozen for an ad.
class DialogAlert : public engine::Component {
 public:
  static constexpr const char* AdLoadingPath = "UI/Common/Prefabs/AdLoading";
  static constexpr const char* FightGuidePath = "UI/Guide/Prefab/ExpeditionFightGuide";
  static constexpr float kDimAlpha = 0.7f;

  engine::Handle<engine::Image> dimBackground;  // may be empty
  engine::Handle<engine::RectTransform> TransformBottom;

  // The living host, or nullptr.
  static DialogAlert* Instance();
  // A host on its own canvas (sorting below the popups), with a dim background.
  static DialogAlert* Create(int sortingOrder = 900);

  void ShowMainText(const std::string& content, float time);
  engine::Popup* ShowMainTextByTime(const std::string& content, float delete_);
  void ShowAdLoading();
  void HideAdLoading();
  engine::GameObject* AdLoading() const { return _adLoading.Get(); }
  void ShowSettings();
  engine::GameObject* ShowMainSectionGuide();
  engine::GameObject* ShowAssignUI(const std::string& uiName);
  // Unknown path: the engine logs it and nullptr comes back.
  engine::GameObject* InstantiateDialog(const std::string& path, bool animate);
  engine::GameObject* InstantiateDialog(const engine::ObjectTemplate& obj, bool animate);
  void Close(engine::GameObject* go, bool animate);

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::GameObject* Place(engine::GameObject* dialog, bool animate);
  engine::Handle<engine::GameObject> _adLoading;
};

}  // namespace siege::shell
