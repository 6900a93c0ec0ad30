/*
 * Decides whether a step of the older guide may appear and brings it up. isCheckGuide tests the
 * stored flags and the panel, sends the "enter" event and starts a routine, which hands the step's
 * button to Guide::OnSetGude and then opens the panel. Guide later stores the flag as 1 and closes
 * the panel, and that is what lets the next index pass. The flags live in the settings store, so
 * progress outlasts the scene.
 */
#include "campaign/guide/GuideManger.h"

#include <algorithm>
#include <map>

#include "campaign/guide/Guide.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "hub/ads/ADS_Manager.h"

namespace siege::campaign {

namespace {

engine::Handle<GuideManger> g_instance;
// Tells Awake that the component is being made by GetInstance. This relies on AddComponent running
// Awake before it returns, as the flag is lowered right after.
bool g_makingBare = false;
constexpr double kFadeSeconds = 2;

engine::ISettingsStore* Store() { return engine::Services::Current().store; }

void Show(const engine::ObjectRef& o, bool show) {
  if (engine::GameObject* g = o.Get()) g->SetActive(show);
}

}  // namespace

// Awake registers the bare controller, so later calls return the same one instead of making more.
GuideManger* GuideManger::GetInstance() {
  if (GuideManger* m = g_instance.Get()) return m;
  g_makingBare = true;
  engine::GameObject* holder = engine::GameObject::Create("GuideManger(bare)");
  auto* bare = holder->AddComponent<GuideManger>();
  g_makingBare = false;
  return bare;
}

int GuideManger::StepFlag(int index) {
  engine::ISettingsStore* store = Store();
  return store ? store->GetInt(KeyOf(index), 0) : 0;
}

void GuideManger::SetStepFlag(int index, int value) {
  if (engine::ISettingsStore* store = Store()) store->SetInt(KeyOf(index), value);
}

// Indexes 1 to 8 append the action, so 5 with "skip" gives guide11_skip. Indexes 102, 104 and 108
// ignore it, and others, such as -1 and 0, give no event.
std::optional<std::string> GuideManger::EventName(int index, const std::string& action) {
  static const std::map<int, std::string> withAction = {
      {1, "guide1_"},  {2, "guide3_"},  {3, "guide5_"},  {4, "guide4_"},
      {5, "guide11_"}, {6, "guide14_"}, {7, "guide15_"}, {8, "guide_jinjie_"},
  };
  static const std::map<int, std::string> plain = {{102, "guide2"}, {104, "guide4"}, {108, "guide8"}};
  if (auto it = withAction.find(index); it != withAction.end()) return it->second + action;
  if (auto it = plain.find(index); it != plain.end()) return it->second;
  return std::nullopt;
}

std::function<void(const std::string&)>& GuideManger::EventSink() {
  static std::function<void(const std::string&)> sink = [](const std::string& e) {
    hub::ADS_Manager::SendTestEvent(e);
  };
  return sink;
}

// A full controller always takes the handle, even from a bare one, while a bare one takes it only
// when it is free.
void GuideManger::Awake() {
  if (g_makingBare) {
    bare_ = true;
    if (!g_instance.Get()) g_instance = this;
    return;
  }
  g_instance = this;
  // Fills in only the missing flags from -10 to 99, so stored progress is kept.
  if (engine::ISettingsStore* store = Store())
    for (int n = kFirstKey; n <= kLastKey; ++n)
      if (!store->HasKey(KeyOf(n))) store->SetInt(KeyOf(n), 0);
}

void GuideManger::Start() {
  // Goes by list position, not by guide_index: the first entry reads flag 1, the second flag 2.
  for (size_t i = 0; i < GuideData_List.size(); ++i)
    GuideData_List[i].isClick = StepFlag(static_cast<int>(i) + 1) == 1;
}

void GuideManger::OnDestroy() {
  if (g_instance.Get() == this) g_instance.Reset();
}

bool GuideManger::PanelShown() const {
  const engine::GameObject* panel = pannel_guide.Get();
  return panel && panel->ActiveSelf();
}

void GuideManger::OnDataEvents(int index, const std::string& action) {
  if (auto name = EventName(index, action))
    if (auto& sink = EventSink()) sink(*name);
}

// The first entry with this index decides. Null covers an unknown index, a lost button and a
// button without a RectTransform.
engine::RectTransform* GuideManger::GetBtnTarget(int index) const {
  for (const GuideData& d : GuideData_List)
    if (d.guide_index == index) {
      engine::GameObject* button = d.btn_guid.Get();
      return button ? button->GetComponent<engine::RectTransform>() : nullptr;
    }
  return nullptr;
}

void GuideManger::isCheckGuide(int index) {
  if (index == 5 || index == 6 || index == 7) return;
  // A bare controller has nothing to show a step on.
  if (bare_) return;
  if (index == -1) {
    if (StepFlag(-1) != 0 || PanelShown()) return;
    at_guide_index = -1;
    OnDataEvents(-1, "enter");
    StartRoutine(OpeningAnimation());
    return;
  }
  // Steps unlock in a chain: step 2 passes only with flag 2 at 0, flag 1 at 1 and the panel
  // closed. Step 0 follows the opening, flag -1.
  if (StepFlag(index) != 0 || PanelShown()) return;
  // The debug steps 8 and 9 come without the one before.
  if (index != 8 && index != 9 && StepFlag(index - 1) != 1) return;
  at_guide_index = index;
  OnDataEvents(index, "enter");
  StartRoutine(ShowAtEndOfFrame(index));
}

engine::Routine GuideManger::OpeningAnimation() {
  Show(action_Game, true);
  const double start = GetEngine().Time().UnscaledTime();
  // In over two seconds, out over two, on the real clock.
  while (true) {
    const double t = GetEngine().Time().UnscaledTime() - start;
    if (t >= 2 * kFadeSeconds) break;
    // Alpha is 0.5 at one second, 1 at two, 0.5 again at three, and the loop ends at four.
    if (engine::Image* image = guide0_image.Get())
      image->SetAlpha(static_cast<float>(t < kFadeSeconds ? t / kFadeSeconds : 2 - t / kFadeSeconds));
    co_await engine::NextFrame();
  }
  // The last frame drawn may fall short of four seconds and leave some alpha, so it is set to
  // exactly 0.
  if (engine::Image* image = guide0_image.Get()) image->SetAlpha(0);
  if (Guide* guide = Guide::GetInstance()) guide->OnSetGude(GetBtnTarget(-1), -1);
  Show(pannel_guide, true);
  Show(action_Game, false);
}

engine::Routine GuideManger::ShowAtEndOfFrame(int index) {
  co_await engine::WaitEndOfFrame();
  Guide* guide = Guide::GetInstance();
  // Comes before the button check, so step 3 ends here without an error in the log.
  if (index == 3 && !(guide && guide->OnGetTwoPos())) co_return;
  engine::RectTransform* button = GetBtnTarget(index);
  if (!guide || !button) {
    engine::Log::Error("GuideManger: no button for step " + std::to_string(index));
    co_return;
  }
  guide->OnSetGude(button, index);
  Show(pannel_guide, true);
}

// Keeps the engine time of the first entry only, since an existing key is not overwritten. Levels
// above 3 are ignored.
void GuideManger::OnLevelEnter(int level) {
  engine::ISettingsStore* store = Store();
  if (level > 3 || !store) return;
  const std::string key = LevelKeyPrefix + std::to_string(level);
  if (store->HasKey(key)) return;
  const std::string seconds = std::to_string(GetEngine().Time().Time());
  store->SetString(key, seconds);
  engine::Log::Debug("first entry of level " + std::to_string(level) + " at " + seconds);
}

}  // namespace siege::campaign
