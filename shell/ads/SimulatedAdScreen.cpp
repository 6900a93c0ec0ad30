// The simulated ad, painted like the rest of the game: flat shapes, dark ink
// outlines, soft gradients.
#include "shell/ads/SimulatedAdScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/ArtBox.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Image.h"
#include "engine/PixelCanvas.h"
#include "engine/RectTransform.h"
#include "engine/SpritePainters.h"
#include "engine/Text.h"
#include "shell/ShellUi.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::Paint;
using engine::PixelCanvas;
using engine::Vec2;
using engine::art::kInk;

// Layout size of the screen, which the rectangles in Open are given in.
constexpr float W = 1080, H = 1920;
// The bar is centred: 110 + 860 + 110 = 1080.
constexpr float kBarX = 110, kBarW = 860;
const Color kGold = Color::Rgb(0xE9B94A);

// Open sets this handle, and a screen clears it only while it still points to that screen, so one
// destroyed late does not wipe out its successor.
engine::Handle<SimulatedAdScreen> g_current;

// A walled city at dusk under war banners: the poster of the ad.
void PaintPoster(PixelCanvas& c, std::string_view) {
  // Shapes are painted back to front, each covering those before it, so their order matters.
  // Positions go through the box and sizes are multiplied by b.u, which lets the picture scale
  // with the canvas.
  engine::art::Box b(c);
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Fill([&](Vec2) { return -1.0f; },
         Paint::Vertical(Color::Rgb(0xF6A35B), Color::Rgb(0x6B3A78), 0, h * 0.7f), 0, 0, w, h);
  c.FillCircle(b.P(70, 30), 12 * b.u,
               Paint::Radial(Color::Rgb(0xFFF1B8), Color::Rgb(0xFFB347), b.P(70, 30), 12 * b.u));
  // Far hills.
  c.FillPolygon(
      b.Poly({{-20, 62}, {10, 44}, {34, 58}, {58, 40}, {86, 56}, {120, 46}, {120, 120}, {-20, 120}}),
      Paint::Solid(Color::Rgb(0x4F3566)));
  // The wall with its gate and two towers.
  engine::art::OutlinedPoly(c, b.Poly({{-5, 66}, {105, 66}, {105, 110}, {-5, 110}}),
                            Paint::Vertical(Color::Rgb(0xB08A62), Color::Rgb(0x7A5A3E), b.Y(66), b.Y(110)),
                            1.2f * b.u);
  // The battlements start at x = −4 and step by 10 to 96. Each is 6 wide, leaving gaps of 4, and
  // stands on the wall's top edge at 66.
  for (int i = 0; i < 11; ++i) {
    const float x = -4 + i * 10.0f;
    engine::art::OutlinedPoly(c, b.Poly({{x, 61}, {x + 6, 61}, {x + 6, 66}, {x, 66}}),
                              Paint::Solid(Color::Rgb(0xA27C55)), 0.8f * b.u);
  }
  // The tx value is a tower's left edge. The tower is 14 wide, so the roof tip and the flagpole
  // stand at its middle, tx + 7, and the roof overhangs by 3 on both sides.
  for (float tx : {14.0f, 72.0f}) {
    engine::art::OutlinedPoly(c, b.Poly({{tx, 46}, {tx + 14, 46}, {tx + 14, 70}, {tx, 70}}),
                              Paint::Vertical(Color::Rgb(0xC29B70), Color::Rgb(0x8A6646), b.Y(46), b.Y(70)),
                              1.0f * b.u);
    engine::art::OutlinedPoly(c, b.Poly({{tx - 3, 46}, {tx + 7, 36}, {tx + 17, 46}}),
                              Paint::Solid(Color::Rgb(0x9C2F2A)), 1.0f * b.u);
    // A banner on each tower.
    c.Line(b.P(tx + 7, 36), b.P(tx + 7, 24), 0.8f * b.u, Paint::Solid(kInk));
    engine::art::OutlinedPoly(c, b.Poly({{tx + 7, 24}, {tx + 17, 26}, {tx + 7, 30}}),
                              Paint::Solid(Color::Rgb(0xD9382C)), 0.6f * b.u);
  }
  const Vec2 gate = b.P(50, 110);
  // A circle over a rectangle makes the arched gate. The ink pair has a radius of 9 and the brown
  // pair painted on it 7.5, which leaves a dark rim 1.5 wide.
  c.FillCircle({gate.x, b.Y(90)}, 9 * b.u, Paint::Solid(kInk));
  c.FillRoundRect(gate.x - 9 * b.u, b.Y(90), 18 * b.u, 20 * b.u, 0, Paint::Solid(kInk));
  c.FillCircle({gate.x, b.Y(90)}, 7.5f * b.u, Paint::Solid(Color::Rgb(0x3A2418)));
  c.FillRoundRect(gate.x - 7.5f * b.u, b.Y(90), 15 * b.u, 20 * b.u, 0, Paint::Solid(Color::Rgb(0x3A2418)));
  // Soldiers' spears before the gate.
  for (int i = 0; i < 9; ++i) {
    // Nine spears from x = 8 to 92, each leaning 2 to the right, with a pale dot at the tip.
    const float x = 8 + i * 10.5f;
    c.Line(b.P(x, 112), b.P(x + 2, 96), 0.7f * b.u, Paint::Solid(kInk));
    c.FillCircle(b.P(x + 2, 96), 1.1f * b.u, Paint::Solid(Color::Rgb(0xE8E0D0)));
  }
}

}  // namespace

void SimulatedAdScreen::RegisterArt() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::SpritePainters::Default().Register("ad_poster", PaintPoster);
}

SimulatedAdScreen* SimulatedAdScreen::Current() { return g_current.Get(); }

SimulatedAdScreen* SimulatedAdScreen::Open(std::weak_ptr<hub::DesktopMediator> mediator,
                                           const hub::DesktopMediator::AdView& view) {
  RegisterArt();
  // An earlier screen is closed first, so its view is reported as closed before the new one takes
  // over g_current.
  if (SimulatedAdScreen* open = Current()) open->Close();
  engine::GameObject* root = ShellUi::MakeCanvas("SimulatedAd", kSortingOrder);
  root->GetEngine().DontDestroyOnLoad(root);
  engine::Image* back = ShellUi::AddImage(root, "Back", "", {0, 0, W, H});
  back->color = Color::Rgb(0x140F1E);
  back->raycastTarget = true;  // the game underneath takes no touch

  // The gold plate reaches 6 beyond the poster on every side (84 against 90, 912 against 900) and
  // shows as its border.
  engine::Image* frame = ShellUi::AddImage(root, "PosterEdge", "", {84, 284, 912, 1112});
  frame->color = kGold;
  frame->cornerRadius = 36;
  ShellUi::AddImage(root, "Poster", "ad_poster", {90, 290, 900, 1100});

  engine::Image* tag = ShellUi::AddImage(root, "Tag", "", {40, 70, 130, 70});
  tag->color = Color(255, 255, 255, 60);
  tag->cornerRadius = 16;
  ShellUi::AddText(root, "TagText", "广告", 40, {40, 70, 130, 70});

  ShellUi::AddText(root, "Title", "攻城三国 · 烽火再起", 76, {60, 1430, 960, 110},
                   engine::TextAnchor::MiddleCenter, kGold);
  ShellUi::AddText(root, "Slogan", "调兵遣将，一城一城打下天下", 44, {60, 1540, 960, 80});

  engine::Image* track = ShellUi::AddImage(root, "Track", "", {kBarX, 1660, kBarW, 24});
  track->color = Color(255, 255, 255, 50);
  track->cornerRadius = 12;
  // Lies on the track with the same left edge and height but no width yet; Refresh widens it.
  engine::Image* bar = ShellUi::AddImage(root, "Progress", "", {kBarX, 1660, 0, 24});
  bar->color = kGold;
  bar->cornerRadius = 12;
  engine::Text* countdown = ShellUi::AddText(root, "Countdown", "", 46, {60, 1710, 960, 90});

  auto* screen = root->AddComponent<SimulatedAdScreen>();
  screen->mediator_ = std::move(mediator);
  screen->view_ = view;
  screen->countdown_ = countdown;
  screen->progress_ = bar;
  // The button's callback holds a handle instead of the bare pointer, so a press after the screen
  // has gone does nothing.
  engine::Handle<SimulatedAdScreen> self(screen);
  ShellUi::AddButton(root, "CloseBtn", "btn_yellow", {720, 60, 320, 110}, kCloseText, [self] {
    if (SimulatedAdScreen* s = self.Get()) s->Close();
  });
  g_current = screen;
  // Fills in the countdown before the first Update. Refresh uses the view and both widget
  // pointers, so they must be set by now.
  screen->Refresh(0);
  return screen;
}

void SimulatedAdScreen::Start() { startTime_ = GetEngine().Time().UnscaledTime(); }

void SimulatedAdScreen::Update() {
  // A negative start time means the clock has not begun. Should Update come before Start, it
  // begins here; otherwise the elapsed time would be counted from −1.
  if (startTime_ < 0) startTime_ = GetEngine().Time().UnscaledTime();
  const double elapsed = GetEngine().Time().UnscaledTime() - startTime_;
  // The flag goes up before the mediator is told, so the end is reported once however many frames
  // follow. It is also set before Refresh, which then shows the closing text in this same frame.
  if (!reachedEnd_ && elapsed >= view_.viewSeconds) {
    reachedEnd_ = true;
    if (auto m = mediator_.lock()) m->ViewReachedEnd(view_);
  }
  Refresh(elapsed);
}

void SimulatedAdScreen::Refresh(double elapsed) {
  // The floor keeps a view time of 0 from dividing by zero. With 15 s to view and 6 s gone, done
  // is 0.4 and the bar is 344 wide.
  const double total = std::max(view_.viewSeconds, 0.001);
  const float done = static_cast<float>(std::clamp(elapsed / total, 0.0, 1.0));
  if (auto* rt = progress_->GetGameObject()->GetComponent<engine::RectTransform>())
    rt->sizeDelta.x = kBarW * done;
  const bool rewarded = view_.kind == hub::DesktopMediator::Kind::Rewarded;
  if (reachedEnd_) {
    countdown_->text = rewarded ? "奖励已发放，可关闭广告" : "可关闭广告";
    return;
  }
  // A hair off whole seconds is frame-step rounding, not a second more.
  const int left = static_cast<int>(std::ceil(view_.viewSeconds - elapsed - 1e-6));
  // With 5 s to view and 3.2 s gone, 1.8 s remain and the text says 2.
  countdown_->text = rewarded ? std::to_string(left) + " 秒后获得奖励" : std::to_string(left) + " 秒";
}

void SimulatedAdScreen::Close() {
  // Destroying the object below leads to OnDestroy, which finds closed_ set and does not report
  // the view a second time. Setting the flag before ViewClosed also stops a repeated Close made
  // from within that call.
  if (closed_) return;
  closed_ = true;
  if (auto m = mediator_.lock()) m->ViewClosed(view_);
  if (g_current.Get() == this) g_current.Reset();
  GetEngine().Destroy(GetGameObject());
}

void SimulatedAdScreen::OnDestroy() {
  // Taken away some other way: the view still ends, so no request waits for it.
  if (!closed_) {
    closed_ = true;
    if (auto m = mediator_.lock()) m->ViewClosed(view_);
  }
  if (g_current.Get() == this) g_current.Reset();
}

}  // namespace siege::shell
