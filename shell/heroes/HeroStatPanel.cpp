/*
 * Shows three line-up totals in one row and keeps them current through messenger events. Build
 * makes the widgets and stores handles to them on the component. Start subscribes and does the
 * first fill, and after that both events lead to Refresh, which either hides the content or
 * rewrites the numbers. OnDestroy drops the two subscriptions.
 */
#include "shell/heroes/HeroStatPanel.h"

#include "core/NumberDisplayUtils.h"
#include "engine/GameObject.h"
#include "engine/Messenger.h"
#include "engine/Text.h"
#include "progression/HeroLineup.h"
#include "progression/HeroManager.h"
#include "shell/ShellUi.h"
#include "shell/heroes/ScreenKit.h"

namespace siege::shell {

HeroStatPanel* HeroStatPanel::Build(engine::GameObject* parent, float y) {
  engine::GameObject* root = ShellUi::MakePanel(parent, "HeroStatPanel", {30, y, 1020, 64});
  auto* panel = root->AddComponent<HeroStatPanel>();
  engine::GameObject* content = ShellUi::MakePanel(root, "Content", {0, 0, 1020, 64});
  screens::Plate(content, "Back", {0, 0, 1020, 64}, engine::Color(16, 12, 28, 170), 30);
  const char* names[] = {"武力", "统筹", "行军"};
  engine::Handle<engine::Text>* fields[] = {&panel->武力, &panel->统筹, &panel->行军};
  for (int i = 0; i < 3; ++i) {
    // The columns start at x = 20, 360 and 700, so the last value field ends at 700 + 120 + 200 =
    // 1020, the panel's full width.
    const float x = 20 + i * 340.0f;
    ShellUi::AddText(content, std::string(names[i]) + "Name", std::string(names[i]) + ":", 36,
                     {x, 0, 110, 64}, engine::TextAnchor::MiddleRight, screens::kGold);
    *fields[i] =
        ShellUi::AddText(content, names[i], "0", 36, {x + 120, 0, 200, 64}, engine::TextAnchor::MiddleLeft);
  }
  panel->content = content;
  return panel;
}

void HeroStatPanel::Start() {
  // The callbacks hold a handle and test it before use, so they do not rely on a raw pointer to
  // the panel.
  engine::Handle<HeroStatPanel> self(this);
  engine::Messenger& m = engine::Messenger::Current();
  upChanged_ = m.AddListener(progression::HeroManager::EventUpHeroChanged, [self] {
    if (self) self->Refresh();
  });
  heroUpdated_ = m.AddListener<int>(progression::HeroManager::EventHeroUpdated, [self](int) {
    if (self) self->Refresh();
  });
  Refresh();
}

void HeroStatPanel::OnDestroy() {
  upChanged_.Reset();
  heroUpdated_.Reset();
}

void HeroStatPanel::Refresh() {
  const bool empty = progression::HeroManager::GetUpHeros().empty();
  // Hide only the content: the panel keeps listening, so a hero put up later shows it again.
  screens::Show(content.Get(), !(empty && 没有武将隐藏));
  // With the flag off, an empty line-up goes on and has its totals written like any other.
  if (empty && 没有武将隐藏) return;
  const auto sums = progression::HeroLineup::Totals();
  // This order has to match the order of the totals, since both are read with the same index.
  engine::Text* texts[] = {武力.Get(), 统筹.Get(), 行军.Get()};
  for (int i = 0; i < 3; ++i)
    if (texts[i]) texts[i]->text = core::NumberDisplayUtils::Short(sums[static_cast<size_t>(i)], true);
}

bool HeroStatPanel::Shown() const {
  const engine::GameObject* c = content.Get();
  return c && c->ActiveInHierarchy();
}

}  // namespace siege::shell
