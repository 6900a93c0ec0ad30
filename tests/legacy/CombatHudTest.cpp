/*
 * Drives the battle HUD frame by frame and reads back its public fields. The fixture writes the
 * level and scene flags into the global CombatValue, builds one object carrying both BloodUI and
 * MainSceneUI, links them and runs a frame so that they start. From there the tests let simulated
 * time pass or switch states by hand, and check the panels, clock texts, end-of-game signal and
 * strength bars that result. The skill button and popup row tests work on plain objects without an
 * engine, stepping or calling them directly.
 */
#include "legacy/hud/CombatHud.h"

#include "engine/Haptics.h"
#include "legacy/ArmyFieldFixture.h"
#include "legacy/soldiers/SoldierKinds.h"

namespace siege::legacy {
namespace {

using testing::ArmyField;
using U = MainSceneUI::UIState;

// Keeps the pulses in the order they were asked for, so a test can compare the whole list or just
// the latest one.
struct RecordedHaptics : engine::IHaptics {
  std::vector<engine::HapticImpact> pulses;
  void Pulse(engine::HapticImpact i) override { pulses.push_back(i); }
};

class CombatHudTest : public ArmyField {
 protected:
  // The level and the challenge flag must be set before the frame at the end, because the opening
  // state depends on them: level 1 outside a challenge opens in PlaySend, level 2 in Prepare. Each
  // call also points blood at the new object, so blood belongs to the HUD made last.
  MainSceneUI* Hud(int level, bool challenge = false) {
    CombatValue::CurrentGameValue.Gamelevel = level;
    CombatValue::IsChallengeScene = challenge;
    engine::GameObject* ui = engine.CreateObject("MainSceneUI");
    blood = ui->AddComponent<BloodUI>();
    MainSceneUI* hud = ui->AddComponent<MainSceneUI>();
    hud->m_Blood = blood;
    Frames(1);  // starts
    return hud;
  }
  // Turns seconds into whole frames of 1/60 s. Adding 0.5 before the cut to int rounds to the
  // nearest frame, so a product that lands just under a whole number, as 1.9 * 60 may, still gives
  // 114 frames and not 113.
  void Seconds(double s) { engine.RunFrames(static_cast<int>(s * 60 + 0.5), 1.0 / 60.0); }
  BloodUI* blood = nullptr;
};

TEST_F(CombatHudTest, EachStateShowsItsOwnPanel) {
  MainSceneUI* hud = Hud(2);
  const struct {
    const char* name;
    U state;
    bool prepare, send, combat, complete;
  } rows[] = {
      {"PlaySend", U::PlaySend, false, true, false, false},
      {"PlayCombat", U::PlayCombat, false, false, true, false},
      {"Prepare", U::Prepare, true, false, false, false},
      {"Complete", U::Complete, false, false, false, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(hud->SetUIState(r.name));
    EXPECT_EQ(hud->CurrentGameState, r.state);
    EXPECT_EQ(hud->PanelPrepare, r.prepare);
    EXPECT_EQ(hud->PanelPlaySend, r.send);
    EXPECT_EQ(hud->PanelPlayCombat, r.combat);
    EXPECT_EQ(hud->PanelComplete, r.complete);
  }
  // A name that matches no state is refused with false, and the state left by the last row must
  // survive it.
  EXPECT_FALSE(hud->SetUIState("Fight"));
  EXPECT_EQ(hud->CurrentGameState, U::Complete) << "an unknown name changes nothing";
}

TEST_F(CombatHudTest, OpeningStateByLevelAndScene) {
  const struct {
    int level;
    bool challenge;
    U state;
    bool guidance;
  } rows[] = {{1, false, U::PlaySend, true}, {2, false, U::Prepare, false}, {1, true, U::Prepare, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.level);
    MainSceneUI* hud = Hud(r.level, r.challenge);
    EXPECT_EQ(hud->CurrentGameState, r.state);
    EXPECT_EQ(hud->BeginnerGuidanceShown, r.guidance);
    EXPECT_EQ(hud->TextMapLevel, std::to_string(r.level));
    // The HUD of this row is destroyed and a frame is run before the next row builds its own, so
    // the rows do not overlap.
    engine.Destroy(hud->GetGameObject());
    Frames(1);
  }
}

// Prepare lasts three seconds. After 1 + 1.9 = 2.9 s it must still hold, and at 3.1 s sending has
// begun; the new clock has then run for about 0.1 s and still shows its full twenty seconds.
TEST_F(CombatHudTest, PrepareCountsDownThenSends) {
  MainSceneUI* hud = Hud(3);
  EXPECT_EQ(hud->TextTime, "3");
  Seconds(1);
  EXPECT_EQ(hud->TextTime, "2");
  Seconds(1.9);
  EXPECT_EQ(hud->CurrentGameState, U::Prepare);
  Seconds(0.2);
  EXPECT_EQ(hud->CurrentGameState, U::PlaySend);
  EXPECT_EQ(hud->TextTime, "00:20");
}

// The waits add up to the clock's length: 1 + 18 = 19 s leaves "00:01" while still sending, and
// the last second tips the state into PlayCombat by itself, which hides the soldier count and runs
// the stop sequence.
TEST_F(CombatHudTest, SendClockRunsTwentySecondsThenFights) {
  MainSceneUI* hud = Hud(1);
  EXPECT_EQ(hud->TextTime, "00:20");
  EXPECT_TRUE(hud->ImageSoldierCountShown);
  Seconds(1);
  EXPECT_EQ(hud->TextTime, "00:19");
  Seconds(18);
  EXPECT_EQ(hud->TextTime, "00:01");
  EXPECT_EQ(hud->CurrentGameState, U::PlaySend);
  Seconds(1);
  EXPECT_EQ(hud->CurrentGameState, U::PlayCombat);
  EXPECT_FALSE(hud->ImageSoldierCountShown);
  EXPECT_EQ(hud->StopSendRuns(), 1);
}

// The fight is entered by hand after 5 s. Waiting 20 s more goes past the moment when the send
// clock would have run out, so a clock left running would show up as a second stop. Setting the
// same state again must not repeat the sequence either.
TEST_F(CombatHudTest, AnEarlyFightStopsSendingOnceAndEndsTheClock) {
  MainSceneUI* hud = Hud(1);
  Seconds(5);
  hud->SetUIState(U::PlayCombat);
  EXPECT_FALSE(hud->SendClockRunning());
  Seconds(20);
  hud->SetUIState(U::PlayCombat);
  EXPECT_EQ(hud->CurrentGameState, U::PlayCombat);
  EXPECT_EQ(hud->StopSendRuns(), 1) << "the stop sequence ran once";
}

TEST_F(CombatHudTest, CompleteGameIsTakenOnceAndOnlyWhenFightingOrOnABossLevel) {
  // Declared before the scoped installer, so it is destroyed after it and the installed reference
  // never dangles.
  RecordedHaptics haptics;
  engine::ScopedHaptics scoped(haptics);
  MainSceneUI* hud = Hud(1);
  std::vector<bool> heard;
  hud->EventCompeletGame.push_back([&](bool w) { heard.push_back(w); });
  hud->CompleteGame(true);
  EXPECT_EQ(hud->CurrentGameState, U::PlaySend) << "no boss: ignored while sending";
  hud->SetUIState(U::PlayCombat);
  // The first result taken is final. The win reported right after this loss is dropped, so the
  // listener hears a single false and there is one Heavy pulse; the win ignored earlier while
  // sending left no trace in either list.
  hud->CompleteGame(false);
  hud->CompleteGame(true);
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_EQ(hud->CurrentGameState, U::Complete);
  EXPECT_EQ(haptics.pulses, std::vector<engine::HapticImpact>{engine::HapticImpact::Heavy});
  EXPECT_FALSE(hud->SendClockRunning());

  engine.Destroy(hud->GetGameObject());
  Frames(1);
  // The boss level is set before the second HUD is built. That HUD is still in its opening state
  // when the win arrives and ends anyway; a win gives a Light pulse where the loss gave a Heavy
  // one.
  CombatValue::BossLevel = progression::HeroLevel(3, 1);
  MainSceneUI* boss = Hud(1);
  boss->CompleteGame(true);
  EXPECT_EQ(boss->CurrentGameState, U::Complete) << "a boss level ends at once";
  EXPECT_EQ(haptics.pulses.back(), engine::HapticImpact::Light);
}

// The gauge uses only the middle part of its picture: a share of 0 maps to 0.294 and 1 to 0.706.
// The midpoint fits a straight line between them, 0.294 + 0.5 * 0.412 = 0.5.
TEST_F(CombatHudTest, GaugeFill) {
  EXPECT_FLOAT_EQ(MainSceneUI::GaugeFill(0), 0.294f);
  EXPECT_FLOAT_EQ(MainSceneUI::GaugeFill(1), 0.706f);
  EXPECT_FLOAT_EQ(MainSceneUI::GaugeFill(0.5f), 0.5f);
}

// The fill stays within 0 and 1: 150 of 100 gives 1 and -5 of 100 gives 0. A maximum of zero gives
// 0 instead of a division. The last row checks that amounts held in a larger unit keep their
// ratio, 3 M of 6 M being 0.5.
TEST_F(CombatHudTest, StrengthBarFill) {
  const struct {
    Unit blood, max;
    float fill;
  } rows[] = {
      {Unit::zero, Unit::zero, 0},
      {Unit::zero, Unit::FromInt(100), 0},
      {Unit::FromInt(50), Unit::FromInt(100), 0.5f},
      {Unit::FromInt(100), Unit::FromInt(100), 1},
      {Unit::FromInt(150), Unit::FromInt(100), 1},
      {Unit::FromInt(-5), Unit::FromInt(100), 0},
      {Unit(Unit::M, 3), Unit(Unit::M, 6), 0.5f},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.blood.ToString() + " of " + r.max.ToString());
    EXPECT_NEAR(BloodUI::Fill(r.blood, r.max), r.fill, 1e-3f);
  }
}

// Index 0 is the Human side, 1 Deity and 2 the side with nobody fielded. The fills are relative to
// the strongest side: 400 of 400 gives 1, 200 of 400 gives 0.5 and an empty side 0. Nothing is
// written until the first half second is over, so the text is still empty right after fielding.
TEST_F(CombatHudTest, BarsRefreshEveryHalfSecondFromTheRegistry) {
  MainSceneUI* hud = Hud(1);
  (void)hud;
  Field(CountryType::Human, {0, 0, 0}, 400, 0);
  Soldier* deity = Field(CountryType::Deity, {0, 0, 30}, 200, 0);
  EXPECT_EQ(blood->TextMilitaryStrength[0], "") << "emptied when sending starts";
  Seconds(0.5);
  EXPECT_EQ(blood->TextMilitaryStrength[0], "400");
  EXPECT_FLOAT_EQ(blood->ImageBlood[0], 1);
  EXPECT_FLOAT_EQ(blood->ImageBlood[1], 0.5f);
  EXPECT_FLOAT_EQ(blood->ImageBlood[2], 0);
  deity->BeAssaulted(Unit::FromInt(200), nullptr);
  Seconds(0.5);
  EXPECT_EQ(blood->TextMilitaryStrength[1], "0");
  EXPECT_FLOAT_EQ(blood->ImageBlood[1], 0);
  blood->IsUpdateBloodUI(false);
  // One second spans two refresh periods, so a loop that was still running would have written the
  // strength again.
  Seconds(1);
  EXPECT_EQ(blood->TextMilitaryStrength[0], "") << "the loop stopped";
}

TEST_F(CombatHudTest, FieldedHeroesAndBossesGetBarsThatFollowTheirBlood) {
  Hud(2);
  auto* hero = Field<SoldierHero>(CountryType::Demon, {0, 0, 0}, 200, 0, SoldierType::Hero);
  // Set before the frame that creates the bar, since the bar's level text is taken from it.
  hero->soldierLevel = progression::HeroLevel::Create(1, 2);
  auto* boss = Field<SoldierBoss>(CountryType::Deity, {9, 0, 9}, 1000, 0, SoldierType::Boss);
  Frames(1);
  HeroBloodUI* bar = hero->BloodBar();
  HeroBloodUI* bossBar = boss->BloodBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bossBar, nullptr);
  EXPECT_EQ(blood->HeroBars[static_cast<std::size_t>(CountryType::Demon)].Get(), bar);
  EXPECT_EQ(blood->HeroBars[static_cast<std::size_t>(CountryType::Deity)].Get(), bossBar);
  EXPECT_EQ(bar->text_HeroLv, "1,2");
  EXPECT_EQ(bar->barColor, bar->colorDemon);
  EXPECT_TRUE(bossBar->isBoss);
  // The hero keeps 150 of 200, a fill of 0.75, and the boss 100 of 1000, a fill of 0.1. The later
  // blow of 500 is more than the hero's remaining 150, so its bar must disappear while the boss's
  // stays.
  hero->BeAssaulted(Unit::FromInt(50), nullptr);
  boss->BeAssaulted(Unit::FromInt(900), nullptr);
  Frames(1);
  EXPECT_FLOAT_EQ(bar->ImageBlood, 0.75f);
  EXPECT_FLOAT_EQ(bossBar->ImageBlood, 0.1f);
  hero->BeAssaulted(Unit::FromInt(500), nullptr);
  Frames(2);
  EXPECT_EQ(engine.FindObjectsOfType<HeroBloodUI>(), std::vector<HeroBloodUI*>{bossBar}) << "a fallen hero's bar goes";
}

TEST_F(CombatHudTest, HeroBarsTakeTheirSideColourUnlessBoss) {
  engine::GameObject* o = engine.CreateObject("bars");
  auto* bar = o->AddComponent<HeroBloodUI>();
  auto* bossBar = o->AddComponent<HeroBloodUI>();
  // The boss flag has to be set before AddHeroPoint, which is where an ordinary bar takes the
  // colour of its side.
  bossBar->isBoss = true;
  const engine::Color before = bossBar->barColor;
  bar->AddHeroPoint(nullptr, CountryType::Demon);
  bossBar->AddHeroPoint(nullptr, CountryType::Deity);
  EXPECT_EQ(bar->barColor, bar->colorDemon);
  EXPECT_EQ(bossBar->barColor, before);
  BloodUI ui;
  // The value 3 lies outside the sides that have a slot. Registering under it must neither write
  // past the array nor land in another side's slot, so the loop checks that all slots are still
  // empty.
  ui.RegisterHeroBloodUI(static_cast<CountryType>(3), bar);
  for (const auto& h : ui.HeroBars) EXPECT_FALSE(h) << "an unknown side stores nothing";
}

// The first argument is the duration and the second the cool-down, both in seconds. Two half steps
// use up the duration of 1; the third starts the cool-down and already counts against it, leaving
// 1.5 of 2, a fill of 0.75. Four more half steps run past its end, which clears the text and frees
// the button.
TEST(UIButtonSkillTest, DurationThenCooldownThenClickableAgain) {
  UIButtonSkill b;
  b.SetCDTime(1, 2);
  EXPECT_FALSE(b.Clickable);
  EXPECT_TRUE(b.CDFreeze);
  b.Step(0.5f);
  EXPECT_EQ(b.TextTimeSkillKeep, "0.5");
  EXPECT_FLOAT_EQ(b.ImageTimeSkillKeep, 0.5f);
  b.Step(0.5f);
  b.Step(0.5f);  // the duration is used up: the cool-down starts in this frame
  EXPECT_FALSE(b.InSkill);
  EXPECT_TRUE(b.inCD);
  EXPECT_EQ(b.TextTimeClock, "1.5");
  EXPECT_FLOAT_EQ(b.ImageCD, 0.75f);
  for (int i = 0; i < 4; ++i) b.Step(0.5f);
  EXPECT_TRUE(b.Clickable);
  EXPECT_FALSE(b.CDFreeze);
  EXPECT_EQ(b.TextTimeClock, "");
  b.SetCDTime(1, 2);
  EXPECT_FLOAT_EQ(b.SkillTime, 2) << "every use arms the cool-down again";
}

TEST(UIPopupTextControlTest, TwoPopupsInARowNeverShareARow) {
  UIPopupTextControl c;
  for (int i = 0; i < 200; ++i) {
    // Read before the call, as this is the row the new popup has to differ from. The loop repeats
    // the call 200 times over ten contents so that a repeated row or one outside 5 to 11 has many
    // chances to appear.
    const int last = c.temp;
    const int row = c.ShowPopupText(UIPopupTextControl::PopupContents[static_cast<std::size_t>(i % 10)]);
    EXPECT_NE(row, last);
    EXPECT_GE(row, 5);
    EXPECT_LE(row, 11);
  }
}

// The text grows to 1.5 at 0.2 s, is back at 1.0 at 0.4 s, has risen 30 at 1.6 s and is gone by
// 1.8 s. The tolerances allow for sampling on whole frames.
TEST_F(CombatHudTest, FloatingTextPopsRisesAndGoes) {
  DamageText* t = CombatFloatUIContainer::Create(engine, "-12", {0, 0, 0});
  EXPECT_EQ(t->text, "-12");
  Seconds(0.2);
  EXPECT_NEAR(t->scale, 1.5f, 0.05f);
  Seconds(0.2);
  EXPECT_NEAR(t->scale, 1.0f, 0.05f);
  Seconds(1.2);
  EXPECT_NEAR(t->rise, 30, 0.5f);
  // Looks the texts up afresh on each call instead of using t, which must not be read once the
  // text has been destroyed.
  const auto texts = [&] { return engine.FindObjectsOfType<DamageText>().size(); };
  EXPECT_EQ(texts(), 1u);
  Seconds(0.2);
  EXPECT_EQ(texts(), 0u);
}

}  // namespace
}  // namespace siege::legacy
