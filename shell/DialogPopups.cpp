/*
 * Builds the shell's popups and the ad-loading overlay in code and registers them. Each popup
 * template pairs settings for closing and animation with a build callback that fills the
 * container, and the framed dialog is shared by the plain text dialog and the attribute help.
 * EnsureRegistered is the way in: it gives object builders to the engine and popup templates to
 * the view manager, each set only if missing, so every new dialog host can call it.
 */
#include "shell/DialogPopups.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/ui/ViewManager.h"
#include "shell/CommonAlert.h"
#include "shell/DialogAlert.h"
#include "shell/LoadingDots.h"
#include "shell/SettingView.h"
#include "shell/ShellUi.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectF;

const Color kInk = Color::Rgb(0x4A3422);
const Color kGoldEdge = Color::Rgb(0xE9B94A);

// An image without a sprite, used as a flat block of colour. A radius of half the height rounds
// the ends fully: the 190 by 70 switch track uses 35.
engine::Image* Plain(GameObject* parent, const char* name, const RectF& r, Color color, float radius) {
  engine::Image* image = ShellUi::AddImage(parent, name, "", r);
  image->color = color;
  image->cornerRadius = radius;
  return image;
}

// The anchor (0.5, 0.5) is the middle of the parent, and y is the offset from there. The container
// must already have a RectTransform, as the result is used unchecked.
void Size(GameObject* container, float w, float h, float y = 0) {
  container->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, y}, {w, h});
}

// The framed dialog: stone panel, ribbon title, body text, confirm button and a close mark.
void FramedDialog(engine::Popup& p, const char* fixedTitle, const char* fixedBody) {
  GameObject* c = p.Container();
  constexpr float W = 920, H = 1040;
  Size(c, W, H);
  ShellUi::AddImage(c, "BG", "panel", {0, 0, W, H})->raycastTarget = true;
  ShellUi::AddImage(c, "Ribbon", "ribbon", {120, -56, W - 240, 160});
  // Templates without fixed text pass null, which is turned into an empty string here and for the
  // body.
  engine::Text* title =
      ShellUi::AddText(c, "Title", fixedTitle ? fixedTitle : "", 56, {150, -44, W - 300, 120});
  title->bold = true;
  title->outline = Color::Rgb(0x7A2E12);
  Plain(c, "BodyBack", {60, 150, W - 120, 660}, Color::Rgb(0xFFF6E2, 200), 28);
  engine::Text* body = ShellUi::AddText(c, "Text", fixedBody ? fixedBody : "", 42, {96, 186, W - 192, 590},
                                        engine::TextAnchor::UpperLeft, kInk);
  body->outline.reset();
  body->lineSpacing = 1.35f;
  // Neither button has an action of its own; closing is left to the close settings of the
  // template.
  ShellUi::AddButton(c, "ConfirmBtn", "btn_yellow", {(W - 400) / 2, 850, 400, 140}, "确定", {});
  ShellUi::AddButton(c, "CloseBtn", "icon_close", {W - 110, -30, 130, 130}, "", {});
  p.AddLabel(title);
  p.AddLabel(body);
}

engine::PopupTemplate TipTemplate() {
  engine::PopupTemplate t;
  t.overlay = false;
  t.animation = engine::PopupAnimation::Fade;
  // A tip never holds the game up: any press clears it and still reaches what is below.
  t.close = {false, true, false, true, true};
  // A tip stays 2 seconds unless its time is changed on the popup, as
  // DialogAlert::ShowMainTextByTime does.
  t.autoHide = true;
  t.autoHideSeconds = 2;
  t.suspendsBack = false;
  t.build = [](engine::Popup& p) {
    GameObject* c = p.Container();
    constexpr float W = 880, H = 150;
    Size(c, W, H, -600);  // below a centred dialog, above the bottom tabs
    // The dark block on top is inset by 5 on each side, so this one shows as a 5-unit gold border.
    Plain(c, "Edge", {0, 0, W, H}, kGoldEdge.WithAlpha(uint8_t(230)), 44);
    Plain(c, "BG", {5, 5, W - 10, H - 10}, Color::Rgb(0x1E1630, 236), 40)->raycastTarget = true;
    engine::Text* text = ShellUi::AddText(c, "Text", "", 44, {40, 10, W - 80, H - 20});
    text->outline.reset();
    text->shadow = Color(0, 0, 0, 160);
    text->shadowOffset = {2, 3};
    p.AddLabel(text);
  };
  return t;
}

engine::PopupTemplate DialogTemplate(const char* title, const char* body) {
  engine::PopupTemplate t;
  t.close = {true, false, true, false, true};
  // The callback keeps the bare pointers, not copies of the text, so the strings must live as long
  // as the template. String literals do, and null is handled by FramedDialog.
  t.build = [title, body](engine::Popup& p) { FramedDialog(p, title, body); };
  return t;
}

// One switch of the settings: the whole row is the toggle, so tapping its name flips it.
engine::Toggle* SwitchRow(GameObject* c, const char* name, float y, float w) {
  GameObject* row = ShellUi::MakePanel(c, name, {70, y, w - 140, 120});
  Plain(row, "Back", {0, 0, w - 140, 120}, Color::Rgb(0xFFF6E2, 210), 30)->raycastTarget = true;
  engine::Text* label =
      ShellUi::AddText(row, "Label", name, 48, {40, 10, 300, 100}, engine::TextAnchor::MiddleLeft, kInk);
  label->outline.reset();
  label->bold = true;
  // For w = 900 the row is 760 wide and tx = 530, so the 190-wide track ends at 720, 40 short of
  // the row's edge.
  const float tx = w - 140 - 230;
  Plain(row, "Track", {tx, 25, 190, 70}, Color::Rgb(0x6D6478), 35);
  engine::Text* off = ShellUi::AddText(row, "Off", "关", 38, {tx + 95, 25, 95, 70});
  off->outline.reset();
  // Made after the track and the off text and as large as the track, so it covers both while it is
  // shown.
  GameObject* on = ShellUi::MakePanel(row, "On", {tx, 25, 190, 70});
  Plain(on, "Knob", {0, 0, 190, 70}, Color::Rgb(0x39C066), 35);
  ShellUi::AddText(on, "Text", "开", 38, {0, 0, 95, 70})->outline.reset();
  auto* toggle = row->AddComponent<engine::Toggle>();
  toggle->graphic = on;
  return toggle;
}

engine::PopupTemplate SettingsTemplate() {
  engine::PopupTemplate t;
  // Only its close mark or the back key closes it: the switches and the copy button do not.
  t.close = {false, false, true, false, true};
  t.build = [](engine::Popup& p) {
    GameObject* c = p.Container();
    constexpr float W = 900, H = 1000;
    Size(c, W, H);
    ShellUi::AddImage(c, "BG", "panel", {0, 0, W, H})->raycastTarget = true;
    ShellUi::AddImage(c, "Ribbon", "ribbon", {150, -56, W - 300, 160});
    engine::Text* title = ShellUi::AddText(c, "Title", "设置", 56, {180, -44, W - 360, 120});
    title->bold = true;
    title->outline = Color::Rgb(0x7A2E12);
    auto* view = c->AddComponent<SettingView>();
    // Rows are 120 high and start 150 apart, which leaves a gap of 30 between them.
    view->音乐 = SwitchRow(c, "音乐", 150, W);
    view->音效 = SwitchRow(c, "音效", 300, W);
    view->震动 = SwitchRow(c, "震动", 450, W);
    engine::Text* version =
        ShellUi::AddText(c, "Version", "", 38, {70, 620, W - 140, 70}, engine::TextAnchor::MiddleLeft, kInk);
    version->outline.reset();
    view->版本号 = version;
    engine::Text* group =
        ShellUi::AddText(c, "QQGroup", "", 38, {70, 700, W - 400, 70}, engine::TextAnchor::MiddleLeft, kInk);
    group->outline.reset();
    view->内测QQ群 = group;
    // The button actions here hold handles to the view and the popup, so a press after either is
    // gone does nothing.
    engine::Handle<SettingView> v(view);
    ShellUi::AddButton(c, "CopyBtn", "btn_green", {W - 300, 690, 230, 90}, "复制", [v] {
      if (SettingView* s = v.Get()) s->复制();
    });
    engine::Handle<engine::Popup> self(&p);
    ShellUi::AddButton(c, "CloseBtn", "icon_close", {W - 110, -30, 130, 130}, "", [self] {
      if (engine::Popup* popup = self.Get()) popup->Hide();
    });
    ShellUi::AddButton(c, "ConfirmBtn", "btn_yellow", {(W - 400) / 2, 830, 400, 130}, "确定", [self] {
      if (engine::Popup* popup = self.Get()) popup->Hide();
    });
  };
  return t;
}

// Full-screen blocker with a small card: the ad is being fetched.
GameObject* BuildAdLoading(GameObject* parent) {
  GameObject* root = GameObject::Create("AdLoading", parent);
  root->AddComponent<engine::RectTransform>()->Stretch();
  auto* block = root->AddComponent<engine::Image>();
  block->color = Color(8, 6, 16, 110);
  // 290 + 500 + 290 = 1080, so the card is centred on a 1080-wide layout.
  GameObject* card = ShellUi::MakePanel(root, "Card", {290, 780, 500, 300});
  Plain(card, "Edge", {0, 0, 500, 300}, kGoldEdge, 40);
  Plain(card, "BG", {6, 6, 488, 288}, Color::Rgb(0x1E1630, 245), 36);
  GameObject* dots = ShellUi::MakePanel(card, "Dots", {150, 60, 200, 60});
  // The dots start at x = 20, 80 and 140; the last ends at 180, which leaves 20 free on both sides
  // of the 200-wide strip. Radius 20 on a size of 40 makes them circles.
  for (int i = 0; i < 3; ++i) Plain(dots, "Dot", {20.0f + 60 * i, 10, 40, 40}, kGoldEdge, 20);
  dots->AddComponent<LoadingDots>();
  engine::Text* text = ShellUi::AddText(card, "Text", "广告加载中…", 44, {20, 150, 460, 100});
  text->outline.reset();
  return root;
}

}  // namespace

void DialogPopups::Register(engine::ViewManager& views) {
  views.Register(TextTips, TipTemplate());
  // With null for both texts the title and body are built empty; HeroPropertyDes below uses the
  // same frame with fixed text.
  views.Register(TextDialog, DialogTemplate(nullptr, nullptr));
  views.Register(Settings, SettingsTemplate());
  views.Register(HeroPropertyDes, DialogTemplate("属性说明",
                                                 "武力：提升我方建筑的攻击力。\n"
                                                 "统筹：提升我方建筑开战时的兵力。\n"
                                                 "行军：提升我方士兵的行军速度。\n"
                                                 "上阵武将的属性累加生效。"));
}

void DialogPopups::RegisterTemplates(engine::Engine& engine) {
  // DialogAlert::ShowAdLoading asks for this path, and without the registration it would get null
  // and show no overlay.
  engine.RegisterTemplate(DialogAlert::AdLoadingPath, BuildAdLoading);
  engine.RegisterTemplate(CommonAlertPath, CommonAlert::Build);
}

void DialogPopups::EnsureRegistered() {
  engine::Engine& engine = engine::Engine::Current();
  // One key stands for each whole set: if AdLoadingPath or TextTips is present, the rest of its
  // set is taken as registered too. The two are tested apart because the engine and the view
  // manager keep separate templates.
  if (!engine.HasTemplate(DialogAlert::AdLoadingPath)) RegisterTemplates(engine);
  engine::ViewManager& views = engine::ViewManager::Instance();
  if (!views.HasTemplate(TextTips)) Register(views);
}

}  // namespace siege::shell
