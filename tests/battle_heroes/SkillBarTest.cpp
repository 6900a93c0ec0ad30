#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeroBarFixture.h"
#include "battle/data/ExpeditionBuffData.h"
#include "battle/data/FloatText.h"
#include "battle_heroes/skills/MainADSkillItem.h"
#include "engine/Log.h"
#include "engine/RectF.h"
#include "progression/IRewardCardService.h"

namespace siege::battle_heroes {
namespace {

using battle::BuildBaseMgr;
using battle::BuildBelong;
using battle::BuildKind;
using core::EventName;
using testing::HeroBarFixture;

class SkillBar : public HeroBarFixture {
 protected:
  // Frames until the button's cooldown is over, with each new clock label.
  int RunCooldown(HeroSkillBase* button, std::vector<std::string>& labels) {
    int frames = 0;
    labels = {button->clockText};
    while (button->IsCd() && frames < 100000) {
      engine.RunFrames(1, kStep);
      ++frames;
      if (button->clockText != labels.back()) labels.push_back(button->clockText);
    }
    return frames;
  }
  void Press(HeroSkillBase* button, double seconds) {
    engine::PointerEventData data;
    button->OnPointerDown(data);
    RunSeconds(seconds);
    button->OnPointerUp(data);
    button->OnPointerClick(data);
  }

 public:
  BuildBaseMgr* own = nullptr;
  BuildBaseMgr* enemy = nullptr;
  BuildBaseMgr* ownTop = nullptr;
};

// The cooldown runs its length times the buff's factor in game time; the clock
// shows the total first, then whole seconds rounded up.
TEST_F(SkillBar, CooldownStepsWithTheCooldownFactor) {
  struct Case {
    const char* name;
    float cd, factor;
  };
  const Case cases[] = {{"10 s under the 0.8 buff", 10, 0.8f}, {"12.5 s", 12.5f, 1}};
  MakeBar(Heroes({101}));
  StartBattle();
  HeroSkillCastItem* button = Button(1001);
  ASSERT_NE(button, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    button->data.Cd = c.cd;
    battle::ExpeditionBuffData buff;
    buff.type = battle::BuffType::冷却缩减;
    buff.value = c.factor;
    engine.Events().Raise<battle::ExpeditionBuffData>(EventName::OnReduceSkillCD, buff);
    button->StartCalculateCD();
    std::vector<std::string> labels;
    const int frames = RunCooldown(button, labels);
    const double total = static_cast<double>(c.cd) * c.factor;
    EXPECT_NEAR(frames * kStep, total, kStep / 2);
    std::vector<std::string> expected{battle::FloatText(static_cast<float>(total))};
    for (int s = static_cast<int>(std::ceil(total - 0.1)); s >= 1; --s)
      if (std::to_string(s) != expected.back()) expected.push_back(std::to_string(s));
    expected.push_back("");
    EXPECT_EQ(labels, expected);
    EXPECT_FLOAT_EQ(button->disabledFill, 0);
  }
}

// A press shorter than 0.7 s of real time is a tap and casts the tap skill; a
// longer one shows the tooltip while held and casts nothing.
TEST_F(SkillBar, LongPressShowsTheTooltipInsteadOfCasting) {
  struct Case {
    const char* name;
    double held;
    std::vector<bool> tips;
    std::vector<int> casts;
  };
  // The release hides the tooltip either way.
  const Case cases[] = {{"tap", 0.5, {false}, {3003}}, {"long press", 0.75, {true, false}, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    casts.clear();
    played.clear();
    MakeBar(Heroes({303}));
    StartBattle();
    std::vector<bool> tips;
    auto sub = engine.Events().AddListener<bool, progression::SkillPropertyData, engine::RectF>(
        EventName::OnShowSkillTips,
        [&](bool show, const progression::SkillPropertyData& data, const engine::RectF&) {
          EXPECT_EQ(data.SkillId, 3003);
          tips.push_back(show);
        });
    HeroSkillCastItem* button = Button(3003);
    ASSERT_NE(button, nullptr);
    Press(button, c.held);
    EXPECT_EQ(tips, c.tips);
    EXPECT_EQ(CastSkills(), c.casts);
    EXPECT_EQ(button->IsCd(), !c.casts.empty());
    // A tap skill's effect plays its sound.
    EXPECT_EQ(played, c.casts.empty() ? std::vector<std::string>{} : std::vector<std::string>{"悲歌"});
    engine.Events().RemoveListener(sub);
    engine::Destroy(skillPanel->GetGameObject()->Parent());
    engine.RunFrames(1, kStep);
  }
}

// What a drag over the map casts, by where it is released.
TEST_F(SkillBar, DragReleaseCastsOnlyOnAFittingTarget) {
  struct Case {
    const char* name;
    int hero, skill;
    std::function<AimHit(SkillBar&)> release;
    bool strikes;
    std::vector<int> casts;
    bool target;  // the executor got the own building as its target
    bool cooling;
  };
  auto ground = [](SkillBar&) { return AimHit::Ground({20, 0, 30}); };
  auto nothing = [](SkillBar&) { return AimHit::Nothing(); };
  auto ownHit = [](SkillBar& t) { return AimHit::Building(*t.own); };
  auto enemyHit = [](SkillBar& t) { return AimHit::Building(*t.enemy); };
  auto topHit = [](SkillBar& t) { return AimHit::Building(*t.ownTop); };
  const Case cases[] = {
      {"area skill over the ground", 101, 1001, ground, true, {1001}, false, true},
      {"area skill over nothing", 101, 1001, nothing, true, {}, false, false},
      {"area skill that strikes nothing", 101, 1001, ground, false, {1001}, false, false},
      {"own-building skill on an own building", 102, 1002, ownHit, true, {1002}, true, true},
      {"own-building skill on an enemy building", 102, 1002, enemyHit, true, {}, false, false},
      {"own-building skill on the ground", 102, 1002, ground, true, {}, false, false},
      {"兴国安邦 on a building at its top level", 201, 2001, topHit, true, {}, false, false},
      {"兴国安邦 on a building that can go up", 201, 2001, ownHit, true, {2001}, true, true},
  };
  own = AddBuild(BuildBelong::Player);
  enemy = AddBuild(BuildBelong::Enemy);
  ownTop = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    casts.clear();
    MakeBar(Heroes({c.hero}));
    StartBattle();
    for (auto* e : skillPanel->baseSkillExecutes) {
      if (auto* a = dynamic_cast<testing::FakeExecutor<ExecutorOfArea>*>(e)) a->strikes = c.strikes;
      if (auto* b = dynamic_cast<testing::FakeExecutor<TargetSkillImpact>*>(e)) b->strikes = c.strikes;
    }
    std::vector<bool> slow;
    int dragSteps = 0, ends = 0;
    std::vector<engine::Subscription> subs;
    subs.push_back(engine.Events().AddListener<bool>(EventName::OnSkillTimeEnable, [&](bool on) { slow.push_back(on); }));
    subs.push_back(engine.Events().AddListener<int, BuildBelong>(EventName::OnDragSkill, [&](int id, BuildBelong) {
      EXPECT_EQ(id, c.skill);
      ++dragSteps;
    }));
    subs.push_back(engine.Events().AddListener(EventName::OnEndDragSkill, [&] { ++ends; }));
    HeroSkillCastItem* button = Button(c.skill);
    ASSERT_NE(button, nullptr);
    button->DragBegin(AimHit::Ground({0, 0, 0}));
    button->DragStep(AimHit::Ground({10, 0, 10}));
    EXPECT_TRUE(skillPanel->m_ArrowMgr.to.has_value());
    button->DragEnd(c.release(*this));
    EXPECT_EQ(CastSkills(), c.casts);
    if (!casts.empty()) {
      EXPECT_EQ(casts[0].target, c.target ? own : nullptr);
    }
    EXPECT_EQ(button->IsCd(), c.cooling);
    // Slow motion for the drag step, back to normal at the release; the arrow is gone.
    EXPECT_EQ(slow, (std::vector<bool>{true, false}));
    EXPECT_EQ(dragSteps, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(skillPanel->m_ArrowMgr.to.has_value());
    for (auto& s : subs) engine.Events().RemoveListener(s);
    engine::Destroy(skillPanel->GetGameObject()->Parent());
    engine.RunFrames(1, kStep);
  }
}

// A purchase through the reward-card service that answers after a frame.
// Reward cards whose ads end at once, as told.
class FakeCards : public progression::IRewardCardService {
 public:
  progression::BuyResult answer = progression::BuyResult::Success;
  std::vector<std::string> titles;
  std::unique_ptr<progression::IRewardCardPurchase> BuyCard(const std::string& title,
                                                            std::function<void(bool)> onDecided) override {
    titles.push_back(title);
    if (onDecided) onDecided(answer == progression::BuyResult::Success);
    return std::make_unique<Purchase>(answer);
  }

 private:
  class Purchase : public progression::IRewardCardPurchase {
   public:
    explicit Purchase(progression::BuyResult answer) : answer_(answer) {}
    progression::BuyResult Poll() override { return answer_; }

   private:
    progression::BuyResult answer_;
  };
};

// One advertisement buys three uses; each casts, the last without a cooldown,
// and the next click offers the advertisement again. A failed one gives none.
TEST_F(SkillBar, AdvertisementSkillSellsThreeUses) {
  SetGameLevel(6);
  FakeCards cards;
  progression::ScopedRewardCardService scope(cards);
  MakeBar(Heroes({}));
  StartBattle();
  MainADSkillItem* ad = skillPanel->mainADSkill;
  ASSERT_NE(ad, nullptr);
  ASSERT_TRUE(ad->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(skillPanel->tipsActive);
  ASSERT_EQ(skillPanel->skillDatas.size(), 1u);
  EXPECT_EQ(skillPanel->skillDatas[0].SkillId, 9999);
  EXPECT_TRUE(ad->adShow);

  auto click = [&] {
    engine::PointerEventData data;
    ad->OnPointerDown(data);
    ad->OnPointerUp(data);
    ad->OnPointerClick(data);
    engine.RunFrames(2, kStep);
  };
  click();
  EXPECT_EQ(cards.titles, std::vector<std::string>{"局内固定技能"});
  EXPECT_EQ(ad->residueNum, 3);
  EXPECT_FALSE(ad->adShow);
  EXPECT_EQ(ad->numText, "3");
  EXPECT_TRUE(casts.empty()) << "the purchase itself casts nothing";
  EXPECT_EQ(skillPanel->ADSkillByNum, 1);

  for (int use = 1; use <= 3; ++use) {
    SCOPED_TRACE(use);
    click();
    EXPECT_EQ(static_cast<int>(casts.size()), use);
    EXPECT_EQ(ad->residueNum, 3 - use);
    EXPECT_EQ(ad->IsCd(), use < 3);
    if (use < 3) {
      // Clicks while it cools down do nothing.
      click();
      EXPECT_EQ(static_cast<int>(casts.size()), use);
    }
    std::vector<std::string> labels;
    RunCooldown(ad, labels);
  }
  EXPECT_TRUE(ad->adShow);
  EXPECT_TRUE(played.empty()) << "海皇之怒 plays no effect sound here";

  cards.answer = progression::BuyResult::Fail;
  click();
  EXPECT_EQ(cards.titles.size(), 2u);
  EXPECT_EQ(ad->residueNum, 0);
  EXPECT_EQ(skillPanel->ADSkillByNum, 1);
}

// The advertisement button shows from the fifth main level on.
TEST_F(SkillBar, AdvertisementButtonFromTheFifthLevel) {
  for (int level : {4, 5}) {
    SCOPED_TRACE(level);
    SetGameLevel(level);
    MakeBar(Heroes({}));
    StartBattle();
    EXPECT_EQ(skillPanel->mainADSkill->GetGameObject()->ActiveSelf(), level >= 5);
    engine::Destroy(skillPanel->GetGameObject()->Parent());
    engine.RunFrames(1, kStep);
  }
}

// A line-up hero the tables cannot back gets no button, and says so; the
// others keep theirs, in line-up order.
TEST_F(SkillBar, HeroWithoutRecordsLeavesItsButtonOut) {
  engine::LogCapture log;
  MakeBar(Heroes({999, 303, 101}));
  StartBattle();
  ASSERT_EQ(skillPanel->Buttons().size(), 2u);
  EXPECT_EQ(skillPanel->Buttons()[0]->ID, 3003);
  EXPECT_EQ(skillPanel->Buttons()[1]->ID, 1001);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "999"));
  EXPECT_TRUE(skillPanel->tipsActive);
  // Each button knows its hero and its own executor.
  EXPECT_EQ(Button(1001)->heroId, 101);
  EXPECT_TRUE(Button(1001)->skillExecute->GetIsCurrentSkill(1001));
}

}  // namespace
}  // namespace siege::battle_heroes
