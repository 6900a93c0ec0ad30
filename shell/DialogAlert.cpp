/*
 * Keeps the current dialog host and places dialogs under it. Both InstantiateDialog overloads end
 * in Place, which resets the transform and, if asked, plays the pop-in and brings up the dimmer.
 * Close shrinks or directly destroys a dialog and fades the dimmer out. All dialogs of a host
 * share that one dimmer, so both paths kill its running tween before starting their own.
 */
#include "shell/DialogAlert.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/TweenManager.h"
#include "engine/ui/ViewManager.h"
#include "shell/DialogPopups.h"
#include "shell/DialogUtils.h"
#include "shell/UiTweens.h"

namespace siege::shell {

namespace {
engine::Handle<DialogAlert> g_instance;

// Adds the transform if the object has none, so callers can use the result without a check.
engine::RectTransform* RectOf(engine::GameObject* o) {
  auto* rt = o->GetComponent<engine::RectTransform>();
  return rt ? rt : o->AddComponent<engine::RectTransform>();
}
}  // namespace

DialogAlert* DialogAlert::Instance() { return g_instance.Get(); }

DialogAlert* DialogAlert::Create(int sortingOrder) {
  engine::GameObject* root = engine::GameObject::Create("DialogAlert");
  RectOf(root)->Stretch();
  root->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  engine::GameObject* dim = engine::GameObject::Create("DimBackground", root);
  RectOf(dim)->Stretch();
  auto* image = dim->AddComponent<engine::Image>();
  image->color = engine::Color(8, 6, 16, 0);
  dim->SetActive(false);
  auto* host = root->AddComponent<DialogAlert>();
  host->dimBackground = image;
  return host;
}

void DialogAlert::Awake() {
  // The newest host takes over the slot. OnDestroy clears it only if it still holds that same
  // host, so an older one going away leaves its successor in place.
  g_instance = this;
  RectOf(GetGameObject())->anchoredPosition = {0, 0};
  DialogPopups::EnsureRegistered();
}

void DialogAlert::OnDestroy() {
  if (g_instance.Get() == this) g_instance.Reset();
}

void DialogAlert::ShowMainText(const std::string& content, float time) { ShowMainTextByTime(content, time); }

engine::Popup* DialogAlert::ShowMainTextByTime(const std::string& content, float delete_) {
  engine::Popup* tip = DialogUtils::ShowTextTips(content, false);
  if (tip) tip->SetAutoHide(delete_);
  return tip;
}

void DialogAlert::ShowAdLoading() {
  // One overlay at a time: a repeated call does nothing while the first is alive.
  if (_adLoading) return;
  _adLoading = InstantiateDialog(AdLoadingPath, true);
}

void DialogAlert::HideAdLoading() {
  engine::GameObject* overlay = _adLoading.Get();
  if (!overlay) return;
  // Cleared before closing, because the overlay lives on while it shrinks; ShowAdLoading can then
  // make a new one at once.
  _adLoading.Reset();
  Close(overlay, true);
}

void DialogAlert::ShowSettings() { engine::ViewManager::Instance().Show("设置弹窗"); }

engine::GameObject* DialogAlert::ShowMainSectionGuide() {
  return GetEngine().Instantiate(FightGuidePath, GetGameObject());
}

engine::GameObject* DialogAlert::ShowAssignUI(const std::string& uiName) {
  return InstantiateDialog(uiName, false);
}

engine::GameObject* DialogAlert::InstantiateDialog(const std::string& path, bool animate) {
  return Place(GetEngine().Instantiate(path, GetGameObject()), animate);
}

engine::GameObject* DialogAlert::InstantiateDialog(const engine::ObjectTemplate& obj, bool animate) {
  return Place(GetEngine().Instantiate(obj, GetGameObject()), animate);
}

engine::GameObject* DialogAlert::Place(engine::GameObject* dialog, bool animate) {
  // A failed instantiation passes through as null and leaves the dimmer alone.
  if (!dialog) return nullptr;
  engine::RectTransform* rt = RectOf(dialog);
  rt->anchoredPosition = {0, 0};
  rt->sizeDelta = {0, 0};
  rt->localScale = {1, 1};
  rt->rotationZ = 0;
  if (!animate) return dialog;
  // The dialog grows from 1 to 1.2 in 0.2 seconds, then settles back to 1 in 0.1.
  auto seq = engine::TweenManager::Default().NewSequence();
  seq->Append(UiTweens::Scale(rt, 1.2f, 0.2f)->SetEase(engine::Ease::OutExpo).shared_from_this());
  seq->Append(UiTweens::Scale(rt, 1, 0.1f)->SetEase(engine::Ease::OutExpo).shared_from_this());
  seq->SetUpdate(true).SetTarget(rt);
  if (engine::Image* dim = dimBackground.Get()) {
    // A fade-out left from an earlier Close would switch the dimmer off at its end, under the new
    // dialog.
    engine::TweenManager::Default().Kill(dim);
    dim->GetGameObject()->SetActive(true);
    dim->GetGameObject()->SetAsFirstSibling();
    UiTweens::Alpha(dim, kDimAlpha, 0.2f)->SetEase(engine::Ease::Linear).SetUpdate(true);
  }
  return dialog;
}

void DialogAlert::Close(engine::GameObject* go, bool animate) {
  // A null dialog skips this part, but the dimmer below still fades out.
  if (go) {
    engine::RectTransform* rt = RectOf(go);
    engine::TweenManager::Default().Kill(rt);
    if (animate) {
      // Destruction waits for the shrink to end, and the handle covers an object that is destroyed
      // before then.
      engine::Handle<engine::GameObject> h(go);
      UiTweens::Scale(rt, 0, 0.2f)->SetEase(engine::Ease::Linear).SetUpdate(true).OnComplete([h] {
        if (engine::GameObject* o = h.Get()) o->GetEngine().Destroy(o);
      });
    } else {
      GetEngine().Destroy(go);
    }
  }
  if (engine::Image* dim = dimBackground.Get()) {
    engine::TweenManager::Default().Kill(dim);
    engine::Handle<engine::Image> h(dim);
    UiTweens::Alpha(dim, 0, 0.2f)->SetEase(engine::Ease::Linear).SetUpdate(true).OnComplete([h] {
      if (engine::Image* d = h.Get()) d->GetGameObject()->SetActive(false);
    });
  }
}

}  // namespace siege::shell
