/*
 * Drives the campaign page from the current main level: it picks the level record, shows that
 * level's chapter map, lets the player leaf through chapters and starts the battle. Awake loads
 * the record first, since the chapter limit, title, music and story check all read it. Chapter
 * changes go through ShowChapter, which records the target at once and lets ApplyChapter redraw
 * the page, directly the first time and behind the cloud later. Start attaches the buttons through
 * a routine that also makes the sign-in offer. Features that are not installed are reached through
 * HomeSeams, where an empty entry does nothing.
 */
#include "shell/home/PanelMain.h"

#include <exception>

#include "battle/data/BattleEntry.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/data/SectionData.h"
#include "campaign/ExpeditionStaminaMgr.h"
#include "core/EventName.h"
#include "core/ValueControl.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Text.h"
#include "shell/SoundControl.h"
#include "shell/home/ChapterItem.h"
#include "shell/home/HomeSeams.h"
#include "shell/home/HomeTips.h"
#include "shell/home/RedDotUtils.h"

namespace siege::shell {

namespace {

using battle::ExpeditionConfig;
using battle::SectionType;
using core::ValueControl;

engine::Handle<PanelMain> g_instance;

void SetVisible(const engine::Handle<engine::Button>& button, bool visible) {
  if (engine::Button* b = button.Get()) b->GetGameObject()->SetActive(visible);
}

// Attaches a page action to a button and skips a button that is not set. The handle is checked on
// every click, so a click after the page is gone does nothing.
template <class Fn>
void Listen(const engine::Handle<engine::Button>& button, PanelMain* page, Fn fn) {
  engine::Button* b = button.Get();
  if (!b) return;
  engine::Handle<PanelMain> self(page);
  b->onClick.AddListener([self, fn] {
    if (PanelMain* p = self.Get()) fn(*p);
  });
}

// Calling an empty std::function throws, so the entry is tested first; this is what keeps a button
// without its feature inert.
template <class Seam, class... Args>
void Call(const Seam& seam, Args&&... args) {
  if (seam) seam(std::forward<Args>(args)...);
}

}  // namespace

PanelMain* PanelMain::Instance() { return g_instance.Get(); }

void PanelMain::Awake() {
  g_instance = this;
  data = ExpeditionConfig::GetSection(ValueControl::GameLevel(), SectionType::Main);
  // Past the last level the page stays on the last one.
  if (data == nullptr)
    data = ExpeditionConfig::GetSection(ExpeditionConfig::OnGetMaxSectionLevel(SectionType::Main),
                                        SectionType::Main);
  // Without any record the page stops here: chapters, title, music and map are not set up, and
  // data stays null.
  if (data == nullptr) {
    engine::Log::Error("PanelMain: the level table has no main level");
    return;
  }
  // The chapter of the current level is also the furthest one the next button can lead to.
  maxChapter = data->chapterid;
  for (const auto& chapter : chapters)
    if (ChapterItem* c = chapter.Get()) c->InitChapterInfo();
  // A separate pass, so all chapters have their chapter info before the first one sets up its
  // levels.
  for (const auto& chapter : chapters)
    if (ChapterItem* c = chapter.Get()) c->InitSeciton();
  if (engine::Text* t = levelText.Get()) t->text = "第" + std::to_string(data->levelid) + "关";
  // Odd chapters play bgm1 and even ones bgm2. The choice follows the player's level, so leafing
  // to another chapter does not change the music.
  SoundControl::Instance().PlayBGM(data->chapterid % 2 == 1 ? "bgm1" : "bgm2");
  CheckDisplayMainDialoguePlot();
}

void PanelMain::Start() { StartRoutine(Opening()); }

void PanelMain::OnDestroy() {
  if (g_instance.Get() == this) g_instance.Reset();
}

// Chooses the chapter to open on. If, say, level 10 is in chapter 1 and level 11 in chapter 2, a
// player arriving at level 11 with the story unseen starts on chapter 1, and the story's advance
// callback then moves the map to 2. In other cases the page opens on the level's own chapter. The
// shown flag is kept per chapter and is only read here.
void PanelMain::CheckDisplayMainDialoguePlot() {
  chapterid = data->chapterid;
  const int g = ValueControl::GameLevel();
  engine::ISettingsStore* store = engine::Services::Current().store;
  const bool shown = store && store->GetInt(kMainPlotShownKey + std::to_string(maxChapter), 0) == 1;
  // Without a story to play, the map is not held on the chapter before.
  if (g > 1 && !shown && g < 120 && HomeSeams::Current().startMainPlot) {
    const battle::SectionData* before = ExpeditionConfig::GetSection(g - 1, SectionType::Main);
    const battle::SectionData* now = ExpeditionConfig::GetSection(g, SectionType::Main);
    if (before && now && before->chapterid != now->chapterid) {
      // Must come before the story starts, because its callback adds 1 to chapterid.
      chapterid -= 1;
      StartMainPlot();
    }
  }
  ShowChapter(chapterid);
}

void PanelMain::StartMainPlot() {
  const auto& seam = HomeSeams::Current().startMainPlot;
  if (!seam) return;
  // A failed story lookup is logged instead of breaking off Awake, which still has to show a
  // chapter.
  try {
    const campaign::MainPlotData& plot = ExpeditionConfig::GetMainPlotData(maxChapter);
    engine::Handle<PanelMain> self(this);
    // The story may outlast the page, so the callback goes through a handle and does nothing when
    // the page is gone.
    seam(plot.ID, plot.plots, [self] {
      if (PanelMain* p = self.Get()) p->ChangeChpater(1);
    });
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("PanelMain: ") + e.what());
  }
}

void PanelMain::ChangeChpater(int value) { ShowChapter(chapterid + value); }

// chapterid changes immediately, but the visible page follows only after the delay, so
// ShownChapter can lag behind it. The first call, made from Awake, skips the cloud because there
// is no earlier chapter to cover.
void PanelMain::ShowChapter(int id) {
  chapterid = id;
  if (isFirstShow) {
    isFirstShow = false;
    ApplyChapter();
    return;
  }
  GetEngine().Events().Raise(core::EventName::云特效播放);
  StartRoutine(ShowAfter(kChapterChangeSeconds));
}

// Carries no chapter id: ApplyChapter reads chapterid when the wait ends, so after several quick
// changes each pending call draws the latest one.
engine::Routine PanelMain::ShowAfter(float delay) {
  co_await engine::WaitGameSeconds(delay);
  ApplyChapter();
}

void PanelMain::ApplyChapter() {
  shownChapter_ = chapterid;
  if (engine::Text* t = m_ChapterName.Get()) {
    const campaign::ChapterData* chapter = ExpeditionConfig::GetChapterData(chapterid);
    t->text = chapter ? chapter->chapterName : "";
  }
  for (const auto& chapter : chapters)
    if (ChapterItem* c = chapter.Get()) c->GetGameObject()->SetActive(c->chapterId == chapterid);
  // With maxChapter 3, chapter 1 offers only next, chapter 2 both buttons and chapter 3 only
  // previous.
  SetVisible(previousBtn, chapterid > 1);
  SetVisible(nextBtn, chapterid < maxChapter);
  SetBgSprite();
}

// The map picture comes from the chapter's first main level; a chapter without levels keeps the
// picture already shown.
void PanelMain::SetBgSprite() {
  engine::Image* map = mapIcon.Get();
  if (!map) return;
  const auto levels = ExpeditionConfig::GetChpaterSecitons(chapterid, SectionType::Main);
  if (!levels.empty()) map->sprite = levels.front()->main_map;
}

// Buttons are attached before the first wait, so they do not depend on the sign-in check below.
// That check counts a missing guide query as no tutorial step showing.
engine::Routine PanelMain::Opening() {
  Listen(previousBtn, this, [](PanelMain& p) { p.ShowChapter(p.chapterid - 1); });
  Listen(nextBtn, this, [](PanelMain& p) { p.ShowChapter(p.chapterid + 1); });
  Listen(支线按钮, this, [](PanelMain& p) { p.ShowBranchLine(); });
  Listen(offlineBtn, this, [](PanelMain& p) { p.OnShowOffline(); });
  Listen(signInBtn, this, [](PanelMain& p) { p.OnShowSignIn(); });
  Listen(storyBtn, this, [](PanelMain& p) { p.OnShowStory(); });
  Listen(playBtn, this, [](PanelMain& p) { p.OnEnterSection(); });
  co_await engine::WaitGameSeconds(0.1);

  // Once a launch: the key is cleared only when all three hold, so the first visit that meets them offers it.
  engine::ISettingsStore* store = engine::Services::Current().store;
  const auto& guide = HomeSeams::Current().showingGuideStep;
  if (store && store->GetInt(kSignInOnceKey, 0) == 1 && ValueControl::GameLevel() >= 8 &&
      (!guide || guide() == 0)) {
    // The key is cleared before the badge is asked, so the one offer is used up even when there is
    // nothing to sign in for.
    store->SetInt(kSignInOnceKey, 0);
    if (RedDotUtils::ShowSignInRedDot()) Call(HomeSeams::Current().showSignIn);
  }
}

// The order matters: the end of the levels, a start already under way and missing stamina are all
// ruled out before OnEnterExpedition is called. Without a stamina manager the level starts with no
// stamina check.
void PanelMain::OnEnterSection() {
  if (ExpeditionConfig::IsMaxSectionLevel(ValueControl::GameLevel())) {
    HomeTips::Show(kNotYetOpen, kTipSeconds);
    return;
  }
  engine::Button* play = playBtn.Get();
  // Together with SetInteractable(false) below, this stops a second tap during the half-second
  // wait from counting as another entry and starting the battle twice.
  if (play && !play->interactable) return;
  // A level costs stamina: too little, and the page offers more instead of the battle.
  campaign::ExpeditionStaminaMgr* stamina = campaign::ExpeditionStaminaMgr::Instance();
  if (stamina && !stamina->IsCanEnterSection()) {
    stamina->OnAddStaminaAD();
    return;
  }
  if (stamina) stamina->OnEnterExpedition();
  if (play) play->SetInteractable(false);
  StartRoutine(EnterAfterWait());
}

engine::Routine PanelMain::EnterAfterWait() {
  co_await engine::WaitGameSeconds(kPlayWaitSeconds);
  EnterFightScene();
}

// Reads the level again after the wait and sets it before entering the scene, as MergeUI does for
// new players.
void PanelMain::EnterFightScene() {
  battle::BattleEntry::SetLevelID(ValueControl::GameLevel(), SectionType::Main);
  battle::ExpeditionManager::OnEneterSectionScene();
  SoundControl::Instance().PauseBGM();
}

void PanelMain::ShowBranchLine() {
  // The lock is tested on tap, so a locked branch line answers with a tip instead of a button that
  // does nothing.
  if (ValueControl::IsUnlocked(ValueControl::BranchUnlock)) {
    Call(HomeSeams::Current().showBranchLine, true);
  } else {
    HomeTips::Show(kBranchLocked, kTipSeconds);
  }
}

void PanelMain::OnShowOffline() { Call(HomeSeams::Current().showOffline); }
void PanelMain::OnShowSignIn() { Call(HomeSeams::Current().showSignIn); }
void PanelMain::OnShowStory() { Call(HomeSeams::Current().showStoryMap); }

}  // namespace siege::shell
