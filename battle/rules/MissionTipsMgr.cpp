/*
 * Shows the mission banner, starts the battle after it and turns mission events into a win or a
 * loss. OnShowMission raises OnGameStart at once, leaves the start to the tutorial, or plays a
 * tween sequence whose completion calls StartGame. The occupy events write the panel text and then
 * go through Finish to the scene, while OnCompletedGame marks the missions that have no such
 * event. Once isEnd is set, no later banner, start or occupy result gets through.
 */
#include "battle/rules/MissionTipsMgr.h"

#include "battle/data/BattleEntry.h"
#include "battle/data/BattleFeedback.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/data/FloatText.h"
#include "battle/data/IExpeditionGuide.h"
#include "battle/data/IExpeditionScene.h"
#include "battle/data/SectionData.h"
#include "core/EventName.h"
#include "core/ValueControl.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace siege::battle {

using core::ValueControl;

// Looks the record up on first use and caches it, hence the mutable member. A failed lookup is not
// cached, so a call made before the data is ready does no harm to later ones. Callers must still
// handle null.
const SectionData* MissionTipsMgr::Section() const {
  if (m_cfg_section == nullptr && scene != nullptr) m_cfg_section = scene->OnGetCurrentSectionData();
  if (m_cfg_section == nullptr && ExpeditionConfig::IsLoaded())
    m_cfg_section = ExpeditionConfig::GetSection(BattleEntry::GetLevelID(), BattleEntry::GetSectionType());
  return m_cfg_section;
}

void MissionTipsMgr::Awake() {
  m_TipsObjActive = false;
  Section();
}

// Subscriptions last only while the component is enabled; an event raised while it is disabled is
// missed, not queued.
void MissionTipsMgr::OnEnable() {
  engine::EventBus& bus = engine::EventBus::Current();
  onShow_ = bus.AddListener(core::EventName::OnShowMission, [this] { OnShowMission(); });
  onClock_ = bus.AddListener<BuildBelong>(core::EventName::OnMissionOccupyClock,
                                          [this](BuildBelong side) { OnMissionOccupyClock(side); });
  onAll_ = bus.AddListener(core::EventName::OnMissionOccupyAll, [this] { OnMissionOccupyAll(); });
  onCompleted_ =
      bus.AddListener<bool>(core::EventName::OnCompletedGame, [this](bool win) { OnCompletedGame(win); });
}

void MissionTipsMgr::OnDisable() {
  onShow_.Reset();
  onClock_.Reset();
  onAll_.Reset();
  onCompleted_.Reset();
}

// The tween callbacks capture this, so they must not outlive the component.
void MissionTipsMgr::OnDestroy() { tweens_.KillAll(); }

// The banner advances only through this call, and with it the completion callback that starts the
// battle.
void MissionTipsMgr::Update() { tweens_.Update(GetEngine().Time()); }

// Copies the text between matches and puts value in place of each match. Inserted text is not
// searched again, so a value that contains the placeholder cannot loop. The placeholder must not
// be empty, since the search position would then never advance.
std::string MissionTipsMgr::FormatMission(const std::string& format, const std::string& value,
                                          const std::string& placeholder) {
  std::string out;
  size_t from = 0;
  for (size_t at; (at = format.find(placeholder, from)) != std::string::npos; from = at + placeholder.size())
    out += format.substr(from, at - from) + value;
  return out + format.substr(from);
}

std::string MissionTipsMgr::ParaText() const {
  const SectionData* s = Section();
  if (s == nullptr) return "";
  if (std::optional<float> number = s->GetParaNumber()) return FloatText(*number);
  // Without a "|" find returns npos and substr takes the whole parameter; "abc|3" gives "abc".
  std::string piece = s->para.substr(0, s->para.find('|'));
  engine::Log::Error("MissionTipsMgr: the mission parameter \"" + s->para + "\" of level " +
                     std::to_string(s->levelid) + " is not a number");
  return piece;
}

std::optional<std::string> MissionTipsMgr::MissionText() const {
  const SectionData* s = Section();
  if (s == nullptr) return std::nullopt;
  switch (s->mission_type) {
    case MissionType::OccupyAll:
    case MissionType::Clock:
      return s->mission_des;
    case MissionType::OccupySpecific:
      return FormatMission(s->mission_des, ParaText());
    case MissionType::OwnLevelBuild: {
      // "{0}" buildings of level "{1}" or higher.
      const auto goal = s->GetOwnLevelBuildGoal();
      // A parameter that cannot be read as a goal leaves the placeholders visible in the text.
      if (!goal) return s->mission_des;
      // The inner call fills "{0}" with the count and the outer one "{1}" with the level. A count
      // of 3 and a level of 2 turn "{0} x L{1}" into "3 x L2".
      return FormatMission(FormatMission(s->mission_des, std::to_string(goal->count)),
                           std::to_string(goal->level), "{1}");
    }
    case MissionType::None:
      break;
  }
  // No value, unlike an empty string, tells callers to keep the label text they already have.
  return std::nullopt;
}

void MissionTipsMgr::OnShowMission() {
  // One banner per battle, and none once it is over.
  if (isEnd || shown_) return;
  // Set before the early returns below, so a repeated event cannot raise OnGameStart a second time
  // from here.
  shown_ = true;
  const int level = BattleEntry::GetLevelID();
  if (scene != nullptr && scene->IsShowGuide()) {
    // The third and fourth tutorial fights are started by the tutorial itself.
    if (level == ValueControl::ThirdGuideLevel || level == ValueControl::FourthGuideLevel) return;
    engine::EventBus::Current().Raise(core::EventName::OnGameStart);
    return;
  }
  if (BattleEntry::IsPVP()) {
    engine::EventBus::Current().Raise(core::EventName::OnGameStart);
    return;
  }

  const SectionData* s = Section();
  m_TipsObjActive = true;
  if (s != nullptr) m_SectionName = s->chaptername + ":关卡" + std::to_string(s->levelid);
  if (std::optional<std::string> text = MissionText()) m_Des = *text;
  // Puts the banner at its starting place before the first tween step, whatever the scene left in
  // these fields.
  m_TipsTweenTranX = StartX;
  m_TipsBgAlpha = 0;

  // The tweens work on the widget fields through these accessors, so a view reading the fields
  // sees each step.
  auto x = [this] { return m_TipsTweenTranX; };
  auto setX = [this](float v) { m_TipsTweenTranX = v; };
  auto alpha = [this] { return m_TipsBgAlpha; };
  auto setAlpha = [this](float v) { m_TipsBgAlpha = v; };
  auto fadeIn = std::make_shared<engine::FloatTween>(alpha, setAlpha, 1.0f, FadeInSeconds);
  fadeIn->SetEase(engine::Ease::Linear);
  auto moveIn = std::make_shared<engine::FloatTween>(x, setX, CentreX, MoveInSeconds);
  moveIn->SetEase(engine::Ease::OutCubic);
  auto moveOut = std::make_shared<engine::FloatTween>(x, setX, EndX, MoveOutSeconds);
  moveOut->SetEase(engine::Ease::OutCubic);
  auto fadeOut = std::make_shared<engine::FloatTween>(alpha, setAlpha, 0.0f, MoveOutSeconds);
  fadeOut->SetEase(engine::Ease::Linear);
  sequence_ = tweens_.NewSequence();
  // The fade-in takes 0.3 s, the move to the centre runs until 0.7 s, the hold until 1.7 s, and
  // the move out with its joined fade ends at 2.0 s.
  sequence_->Append(fadeIn).Append(moveIn).AppendInterval(HoldSeconds).Append(moveOut).Join(fadeOut);
  // On the sequence, not on the last move: float rounding of the start times
  // can leave the last child a hair short of its end when the sequence ends.
  sequence_->OnComplete([this] {
    m_TipsTweenTranX = EndX;
    m_TipsBgAlpha = 0;
    StartGame();
  });
}

// Swaps the banner for the mission panel first, so the panel appears even when the battle is
// already over or a tutorial takes over.
void MissionTipsMgr::StartGame() {
  m_TipsObjActive = false;
  m_CompleteObjActive = true;
  if (std::optional<std::string> text = MissionText()) m_Des_Complete = *text;
  // A battle that ended meanwhile is not started again.
  if (isEnd) return;
  if (BattleEntry::GetSectionType() == SectionType::Branch && ExpeditionManager::BranchGuide()) {
    // A root of its own: its canvas order puts it over the hero bar and the skill buttons.
    engine::GameObject* panel = GetEngine().Instantiate(GuideTemplate, nullptr);
    IExpeditionGuide* guide =
        panel != nullptr ? panel->GetComponentInChildren<IExpeditionGuide>(true) : nullptr;
    if (guide != nullptr) {
      // Returns without raising OnGameStart, so the battle does not start from here while the
      // tutorial is shown.
      guide->OnShowCurrent(BranchGuideStep);
      return;
    }
    // Without its tutorial the branch battle must still start.
    engine::Log::Error(std::string("MissionTipsMgr: no battle tutorial in ") + GuideTemplate +
                       "; the battle starts without it");
  }
  engine::EventBus::Current().Raise(core::EventName::OnGameStart);
}

void MissionTipsMgr::Finish(bool isWin) {
  // Set before the scene is told, so an occupy event raised while the scene ends the battle cannot
  // report a second result.
  isEnd = true;
  if (scene != nullptr)
    scene->OnCompleteGame(isWin);
  else
    engine::Log::Error("MissionTipsMgr: no battle scene to end");
}

void MissionTipsMgr::OnMissionOccupyClock(BuildBelong side) {
  if (isEnd) return;
  // The side is the one that completed the hold; when it is not the player, the battle is lost and
  // the panel text stays unchanged.
  if (side != BuildBelong::Player) {
    Finish(false);
    return;
  }
  const SectionData* s = Section();
  const std::string para = ParaText();
  // The panel text is written before Finish, so it is in place when the scene handles the end.
  m_Des_Complete = "占领模式：" + FormatMission(s != nullptr ? s->mission_des : "", para) + CompleteMark;
  BattleFeedback::ShowMainText("成功占领建筑" + para + "秒", AlertSeconds);
  Finish(true);
}

// Does not test isEnd, because Finish may have set it already; repeating the work only writes the
// same text.
void MissionTipsMgr::OnCompletedGame(bool win) {
  isEnd = true;
  // The hold and the level-goal missions end without a mission event of their own.
  const SectionData* s = Section();
  if (!win || s == nullptr) return;
  // Other mission types keep their panel text, which the occupy handlers mark themselves.
  if (s->mission_type != MissionType::Clock && s->mission_type != MissionType::OwnLevelBuild) return;
  if (std::optional<std::string> text = MissionText()) m_Des_Complete = *text + CompleteMark;
}

// The event carries no side and counts as a win for the player.
void MissionTipsMgr::OnMissionOccupyAll() {
  if (isEnd) return;
  const SectionData* s = Section();
  m_Des_Complete = "全歼模式：" + (s != nullptr ? s->mission_des : std::string()) + CompleteMark;
  Finish(true);
}

}  // namespace siege::battle
