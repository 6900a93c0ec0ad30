#include "shell/UiTweens.h"

#include "engine/Handle.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/TweenManager.h"

namespace siege::shell {

using engine::Handle;

std::shared_ptr<engine::FloatTween> UiTweens::Scale(engine::RectTransform* rect, float to, float seconds) {
  Handle<engine::RectTransform> h(rect);
  auto t = engine::TweenManager::Default().To([h] { return h ? h->localScale.x : 0.0f; },
                                              [h](float v) {
                                                if (h) h->localScale = {v, v};
                                              },
                                              to, seconds);
  t->SetTarget(rect);
  return t;
}

std::shared_ptr<engine::FloatTween> UiTweens::AnchoredX(engine::RectTransform* rect, float to,
                                                        float seconds) {
  Handle<engine::RectTransform> h(rect);
  auto t = engine::TweenManager::Default().To([h] { return h ? h->anchoredPosition.x : 0.0f; },
                                              [h](float v) {
                                                if (h) h->anchoredPosition.x = v;
                                              },
                                              to, seconds);
  t->SetTarget(rect);
  return t;
}

std::shared_ptr<engine::FloatTween> UiTweens::RotationZ(engine::RectTransform* rect, float to,
                                                        float seconds) {
  Handle<engine::RectTransform> h(rect);
  auto t = engine::TweenManager::Default().To([h] { return h ? h->rotationZ : 0.0f; },
                                              [h](float v) {
                                                if (h) h->rotationZ = v;
                                              },
                                              to, seconds);
  t->SetTarget(rect);
  return t;
}

std::shared_ptr<engine::FloatTween> UiTweens::Alpha(engine::Image* image, float to, float seconds) {
  Handle<engine::Image> h(image);
  auto t = engine::TweenManager::Default().To([h] { return h ? h->Alpha() : 0.0f; },
                                              [h](float v) {
                                                if (h) h->SetAlpha(v);
                                              },
                                              to, seconds);
  t->SetTarget(image);
  return t;
}

}  // namespace siege::shell
