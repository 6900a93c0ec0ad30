/*
 * Shows the opponents' heroes as two rows of cards, each with a portrait, a skill icon and a
 * cooldown clock. InitEnemy splits the section's heroes by side and SetInfo hands them to the
 * cards, switching on those that got one. A card's Start looks up hero and skill from that data
 * and listens for casts, so SetData has to come before it. A matching cast starts the routine that
 * drives the cover and the seconds; portrait and revive state are drawn from the HeroStateCard.
 */
#include "arena/view/UIEnemyHeroStatus.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "battle/data/FloatText.h"
#include "battle/data/SectionData.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/view/ViewStyle.h"
#include "battle_heroes/HeroBarDraw.h"
#include "battle_heroes/heroes/HeroStateCard.h"
#include "core/EventName.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/ui/WidgetBuilder.h"
#include "progression/HeroConfig.h"
#include "progression/SkillConfig.h"

namespace siege::arena {

using battle::BuildBelong;
using battle::view::kInk;
using battle::view::Label;
using engine::Color;
using engine::RectF;

void SkillCooldownCover::Awake() {
  Graphic::Awake();
  // The cover lies over the icon and must not take taps meant for what is below.
  raycastTarget = false;
}

void SkillCooldownCover::Draw(engine::Canvas2D& canvas, const engine::WidgetGeometry& geometry) {
  const RectF r = geometry.rect;
  // Half the width as radius makes the pie a circle that just fits a square rect.
  battle_heroes::HeroBarDraw::FillPie(canvas, r.Center(), r.w / 2, fillAmount, Color::Rgb(0x000000, 150));
}

void HeroStateFace::Awake() {
  Graphic::Awake();
  raycastTarget = false;
}

void HeroStateFace::Draw(engine::Canvas2D& canvas, const engine::WidgetGeometry& geometry) {
  // Build sets state only after adding the component, so it can be null here.
  if (state == nullptr) return;
  const RectF r = geometry.rect;
  // The largest centred square: a 60 by 80 rect gives side 60, moved down by 10.
  const float side = std::min(r.w, r.h);
  const RectF face{r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side, side};
  // The negative inset grows the square by 3 pixels on each side, which leaves an ink border
  // around the portrait.
  canvas.FillRoundedRect(face.Inset(-3), 12, kInk);
  engine::DrawParams look;
  look.grey = state->heroState == battle_heroes::HeroState::Revive;
  if (!state->normalImage.empty()) canvas.DrawSprite(state->normalImage, face, look);
  // Drawn over the portrait and under the clock text, so the shade does not darken the digits.
  battle_heroes::HeroBarDraw::FillPie(canvas, face.Center(), side / 2, state->disabledFill,
                                      Color::Rgb(0x000000, 140));
  if (!state->clockText.empty()) canvas.DrawText(state->clockText, Label(34), face);
}

void EnemyHeroStatusItem::Awake() {
  // Build adds this component before it sets stateCard, hence the null check; Build also switches
  // the card off itself.
  if (stateCard) stateCard->GetGameObject()->SetActive(false);
}

void EnemyHeroStatusItem::SetData(const battle::EnemyHeroData& herodata) {
  heroId = herodata.HeroId;
  heroGrade = herodata.HeroLevel.Grade;
  buildBelong = herodata.BuildBelong;
  if (stateCard) stateCard->SetData(heroId, buildBelong);
}

void EnemyHeroStatusItem::Start() {
  try {
    // Each lookup needs the one before, and a null is passed down the chain. After an exception,
    // whatever was found so far stays. A card left without skillData gets no icon and ignores
    // casts.
    heroData = progression::HeroConfig::GetHero(heroId);
    skillData = heroData ? progression::SkillConfig::GetSkill(heroData->SkillId) : nullptr;
    skillProperty = skillData ? progression::SkillConfig::GetSkillPropertyData(skillData->SkillId, heroGrade) : nullptr;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("竞技场对手武将读取错误：") + e.what());
  }
  if (skillData) {
    const std::string icon = economy::PlayerAssetsManager::Instance().GetIcon(skillData->Battle_Icon).value_or("");
    if (skillIcon) skillIcon->sprite = icon;
  }
  if (stateCard) stateCard->GetGameObject()->SetActive(true);
  // The listener captures this, so it must not outlive the card; onCast_ holds the registration.
  onCast_ = GetEngine().Events().AddListener<int, BuildBelong>(
      core::EventName::OnConfirmExecuteSkill, [this](int id, BuildBelong side) { OnConfirmExecuteSkill(id, side); });
}

void EnemyHeroStatusItem::OnConfirmExecuteSkill(int skillid, BuildBelong bl) {
  // The side is compared as well as the skill, since both opponents may field the same hero; only
  // the caster's card starts its clock.
  if (bl != buildBelong || skillData == nullptr || skillid != skillData->SkillId) return;
  // A new cast starts the clock over rather than racing a second one.
  if (clock_.IsValid()) StopRoutine(clock_);
  clock_ = StartRoutine(OnSkillClock());
}

// Tenths of a second counted from the cast, each step due at its own
// deadline, so frames that overshoot do not stretch the clock.
engine::Routine EnemyHeroStatusItem::OnSkillClock() {
  // Sets flag, cover and text afresh, because a routine stopped by a new cast never reaches the
  // clean-up at its end.
  isSkillCD = true;
  if (skill_Dis) skill_Dis->fillAmount = 1;
  const double c = skillProperty ? static_cast<double>(skillProperty->Cd) : 0;
  if (skillClock) skillClock->text = battle::FloatText(static_cast<float>(c));
  auto& time = GetEngine().Time();
  const double start = time.Time();
  // Runs while the previous step was short of the cooldown: 1.5 seconds take steps 1 to 15. A
  // cooldown of 0 skips the loop, so the division by c below is never by zero.
  for (int step = 1; (step - 1) / 10.0 < c; ++step) {
    // Waits for what is left until this step's deadline: a frame that came 0.03 late makes the
    // next wait 0.03 shorter.
    co_await engine::WaitGameSeconds(start + step * kClockStep - time.Time());
    const double t = step / 10.0;
    // Rounded up to whole seconds: with a cooldown of 1.5 the first text is the exact value, then
    // 2 until half a second has passed, then 1, and 0 only at the last step.
    if (skillClock) skillClock->text = std::to_string(static_cast<long long>(std::ceil(c - t)));
    if (skill_Dis) skill_Dis->fillAmount = static_cast<float>(std::max(0.0, 1 - t / c));
  }
  if (skillClock) skillClock->text.clear();
  isSkillCD = false;
  if (skill_Dis) skill_Dis->fillAmount = 0;
}

EnemyHeroStatusItem* EnemyHeroStatusItem::Build(engine::GameObject* parent, const std::string& name,
                                                const RectF& rect) {
  using engine::WidgetBuilder;
  engine::GameObject* root = WidgetBuilder::MakePanel(parent, name, rect);
  engine::Image* back = WidgetBuilder::AddImage(root, "Back", "", {0, 0, rect.w, rect.h});
  back->color = Color::Rgb(0x1B120A, 190);
  back->cornerRadius = 16;
  back->raycastTarget = false;
  // The portrait fills the card; the skill sits on its lower right corner.
  const float pad = 4, icon = std::round(rect.h * 0.46f);
  // The portrait gives up 0.3 of the icon's size so the icon can overhang its corner. An 83 by 96
  // card has icon 44 and faceSide min(61.8, 74.8) = 61.8; the icon starts at x 37, well inside the
  // portrait.
  const float faceSide = std::min(rect.w - 2 * pad - icon * 0.3f, rect.h - 2 * pad - icon * 0.3f);
  engine::GameObject* card = WidgetBuilder::MakePanel(root, "StateCard", {pad, pad, faceSide, faceSide});
  auto* item = root->AddComponent<EnemyHeroStatusItem>();
  item->stateCard = card->AddComponent<battle_heroes::HeroStateCard>();
  item->face = card->AddComponent<HeroStateFace>();
  // Both components sit on the same object, so the face can read the card's state through a plain
  // pointer.
  item->face->state = item->stateCard;
  const RectF iconRect{rect.w - icon - 2, rect.h - icon - 2, icon, icon};
  engine::Image* ring = WidgetBuilder::AddImage(root, "SkillRing", "", iconRect.Inset(-3));
  ring->color = kInk;
  // Half the grown width as corner radius turns the square into a circle: 22 + 3 = 25 for a ring
  // 50 wide.
  ring->cornerRadius = icon / 2 + 3;
  ring->raycastTarget = false;
  item->skillIcon = WidgetBuilder::AddImage(root, "SkillIcon", "", iconRect);
  item->skillIcon->raycastTarget = false;
  item->skill_Dis = WidgetBuilder::MakePanel(root, "SkillDis", iconRect)->AddComponent<SkillCooldownCover>();
  item->skillClock = WidgetBuilder::AddText(root, "SkillClock", "", 30, iconRect);
  item->skillClock->bold = true;
  card->SetActive(false);
  // Stays off until SetInfo assigns a hero, so spare slots show nothing.
  root->SetActive(false);
  return item;
}

void UIEnemyHeroStatus::Awake() {
  for (auto* list : {&enemyHero, &yellowEnemyHero})
    for (EnemyHeroStatusItem* it : *list)
      if (it) it->GetGameObject()->SetActive(false);
}

void UIEnemyHeroStatus::InitEnemy() {
  // Without a scene, sectionData keeps the value it had; if that is null the cards stay as they
  // are.
  if (const battle::ExpeditionSceneMgr* scene = battle::ExpeditionSceneMgr::Instance)
    sectionData = scene->OnGetCurrentSectionData();
  if (sectionData == nullptr) return;
  // Keeps the section's order, so a side's first hero lands in its first card.
  auto of = [this](BuildBelong side) {
    std::vector<battle::EnemyHeroData> heroes;
    for (const battle::EnemyHeroData& hero : sectionData->EnemyHeros)
      if (hero.BuildBelong == side) heroes.push_back(hero);
    return heroes;
  };
  SetInfo(enemyHero, of(BuildBelong::Enemy));
  SetInfo(yellowEnemyHero, of(BuildBelong::YellowEnemy));
}

void UIEnemyHeroStatus::SetInfo(const std::vector<EnemyHeroStatusItem*>& its,
                                const std::vector<battle::EnemyHeroData>& enemyHeroDatas) {
  // Stops at the shorter list: heroes beyond the last card are dropped, and cards beyond the last
  // hero are not touched. A null slot uses up its hero instead of passing it on.
  for (size_t i = 0; i < its.size() && i < enemyHeroDatas.size(); ++i) {
    if (its[i] == nullptr) continue;
    its[i]->SetData(enemyHeroDatas[i]);
    // Switched on only after SetData, so the card does not become active without its hero id and
    // side.
    its[i]->GetGameObject()->SetActive(true);
  }
}

UIEnemyHeroStatus* UIEnemyHeroStatus::Build(engine::GameObject* parent, const RectF& enemy,
                                            const RectF& yellowEnemy) {
  using engine::WidgetBuilder;
  // The panel covers the whole reference screen, so both areas can be given in the same
  // coordinates as the banners.
  engine::GameObject* root = WidgetBuilder::MakePanel(parent, "UIEnemyHeroStatus", {0, 0, 1080, 1920});
  auto* panel = root->AddComponent<UIEnemyHeroStatus>();
  panel->enemy1Content = WidgetBuilder::MakePanel(root, "Enemy1Content", enemy);
  panel->enemy2Content = WidgetBuilder::MakePanel(root, "Enemy2Content", yellowEnemy);
  // A row of cards in each content, the first next to the banner on its right.
  auto grid = [](engine::GameObject* content, const RectF& area, std::vector<EnemyHeroStatusItem*>& out) {
    const float gap = 4, w = (area.w - gap * (kCardsPerSide - 1)) / kCardsPerSide;
    for (int i = 0; i < kCardsPerSide; ++i) {
      // Filled from right to left: in an area 344 wide with four cards, w is (344 - 12) / 4 = 83,
      // the first card starts at x 261, the second at 174 and the last at 0.
      const RectF cell{area.w - static_cast<float>(i + 1) * w - static_cast<float>(i) * gap, 0, w, area.h};
      out.push_back(EnemyHeroStatusItem::Build(content, "EnemyHero" + std::to_string(i), cell));
    }
  };
  grid(panel->enemy1Content, enemy, panel->enemyHero);
  grid(panel->enemy2Content, yellowEnemy, panel->yellowEnemyHero);
  return panel;
}

}  // namespace siege::arena
