/*
 * Opens the home scene at chosen main levels and checks what the main page shows and where its
 * buttons lead. The level decides the chapter, the node states, the level strip, the unlock bar
 * and whether a new player is sent straight to battle. Features outside the page are reached
 * through replaceable callbacks, which the tests fill in to see what is called. Much of the page
 * is timed, so tests step frames to just before or just after a moment and look at the scene, the
 * tip or the chapter shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/data/ExpeditionConfig.h"
#include "battle/data/SectionData.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/RetryingSettingsStore.h"
#include "shell/HomeFixture.h"
#include "shell/SaveNotices.h"
#include "shell/home/LevelIndicatorPanel.h"
#include "shell/home/MainEntranceUI.h"
#include "shell/home/PanelMain.h"
#include "shell/home/SectionItem.h"

using namespace siege;
using shell::PanelMain;
using shell::testing::HomeFixture;

namespace {

// Short names for the page and its scene paths; Node(1, 5) ends in "Chapter1/Section5". Page()
// dereferences the page's instance, so the home scene has to be open before it is called.
class HomePageTest : public HomeFixture {
 protected:
  PanelMain& Page() { return *PanelMain::Instance(); }
  // The path lookup is the entire check; the object's own active flag is not read.
  bool Active(const std::string& path) { return engine.FindObject(path) != nullptr; }
  std::string Chapter(int c) { return "MergeMain/Pages/MainPanel/Chapters/Chapter" + std::to_string(c); }
  std::string Node(int chapter, int index) { return Chapter(chapter) + "/Section" + std::to_string(index); }
  engine::Button* Play() { return Page().playBtn.Get(); }
};

TEST_F(HomePageTest, ShowsTheChapterOfTheCurrentLevelWithItsNumberNameMapAndMusic) {
  struct Case {
    int level;
    int chapter;
    const char* name;
    const char* levelText;
    bool previous, next;
    const char* music;
  };
  // Takes the first chapter, the first level of the second, a later chapter, and a level past the
  // end.
  for (const Case& c : {
           Case{3, 1, "黄巾之乱", "第3关", false, false, "bgm1.wav"},
           Case{9, 2, "讨伐董卓", "第9关", true, false, "bgm2.wav"},
           Case{60, 7, "入蜀之战", "第60关", true, false, "bgm1.wav"},
           // Past the last level: the last level's number and chapter.
           Case{121, 13, "三分归晋", "第120关", true, false, "bgm1.wav"},
       }) {
    SCOPED_TRACE(c.level);
    OpenHome(c.level);
    EXPECT_EQ(Page().chapterid, c.chapter);
    EXPECT_EQ(Page().maxChapter, c.chapter);
    EXPECT_TRUE(Shows(c.name));
    EXPECT_TRUE(Shows(c.levelText));
    // The picture number has two digits: chapter 7 is "chapter_bg_07" and chapter 13
    // "chapter_bg_13".
    EXPECT_EQ(Page().mapIcon->sprite,
              (c.chapter < 10 ? "chapter_bg_0" : "chapter_bg_") + std::to_string(c.chapter));
    EXPECT_TRUE(Active(Chapter(c.chapter)));
    // Looks at one chapter that must not be up: chapter 2 when the first is shown, else chapter 1.
    EXPECT_FALSE(Active(Chapter(c.chapter == 1 ? 2 : 1)));
    EXPECT_EQ(Page().previousBtn->GetGameObject()->ActiveSelf(), c.previous);
    // False in all the cases, because the page opens on the furthest chapter reached.
    EXPECT_EQ(Page().nextBtn->GetGameObject()->ActiveSelf(), c.next);
    EXPECT_EQ(audio->music, c.music);
  }
}

TEST_F(HomePageTest, LeafingRaisesTheCloudsAndShowsTheChapter0Point4SecondsLater) {
  OpenHome(30);  // chapter 4
  auto* clouds = engine.FindObjectOfType<shell::CloudTransition>();
  ASSERT_NE(clouds, nullptr);
  EXPECT_EQ(clouds->Plays(), 0) << "the first chapter shown comes without clouds";
  Tap(Page().previousBtn->GetComponent<engine::RectTransform>()->CanvasBounds().Center());
  EXPECT_EQ(clouds->Plays(), 1);
  // The page keeps two numbers. The chosen chapter changes with the tap, while the one on show,
  // with its name, stays at 4 until the clouds cover the change.
  EXPECT_EQ(Page().chapterid, 3);
  EXPECT_EQ(Page().ShownChapter(), 4);
  EXPECT_TRUE(Shows("官渡之战"));
  // Slightly over 0.4 s, so the swap has happened by the time of the checks.
  Seconds(0.42);
  EXPECT_EQ(Page().ShownChapter(), 3);
  EXPECT_TRUE(Shows("群雄割据"));
  EXPECT_TRUE(Active(Chapter(3)));
  EXPECT_FALSE(Active(Chapter(4)));
  EXPECT_EQ(Page().mapIcon->sprite, "chapter_bg_03");
  // From chapter 3 there is a way forward again, since chapter 4 has been reached.
  EXPECT_TRUE(Page().nextBtn->GetGameObject()->ActiveSelf());

  Tap(Page().nextBtn->GetComponent<engine::RectTransform>()->CanvasBounds().Center());
  Seconds(0.42);
  EXPECT_EQ(clouds->Plays(), 2);
  EXPECT_EQ(Page().ShownChapter(), 4);
  EXPECT_FALSE(Page().nextBtn->GetGameObject()->ActiveSelf()) << "no leafing past the chapter reached";
}

TEST_F(HomePageTest, NodesShowCurrentClearedLockedBossAndChestStates) {
  // Level 5 is the current one, which makes 4 a cleared node and 6 a locked one.
  OpenHome(5);
  Frames(1);
  auto node = [&](int i) { return engine.FindObject(Node(1, i))->GetComponent<shell::SectionItem>(); };
  EXPECT_EQ(node(5)->sectionId, 5);
  // The current node is drawn a quarter larger.
  EXPECT_FLOAT_EQ(node(5)->GetComponent<engine::RectTransform>()->localScale.x, 1.25f);
  EXPECT_TRUE(Active(Node(1, 5) + "/Current"));
  EXPECT_TRUE(Active(Node(1, 5) + "/Fight"));
  EXPECT_TRUE(Active(Node(1, 5) + "/Boss")) << "level 5 has an enemy hero";
  EXPECT_FALSE(Active(Node(1, 3) + "/Boss"));
  EXPECT_TRUE(Active(Node(1, 4) + "/Cleared"));
  EXPECT_FALSE(Active(Node(1, 5) + "/Cleared"));
  EXPECT_FALSE(node(4)->icon->grey);
  EXPECT_TRUE(node(6)->icon->grey);
  EXPECT_TRUE(node(6)->title->grey);
  // Level 8 is a reward level: the chest stays closed until it is cleared.
  EXPECT_TRUE(Active(Node(1, 8) + "/Box"));
  EXPECT_FALSE(Active(Node(1, 8) + "/BoxOpened"));
  EXPECT_EQ(TextAt(Node(1, 8) + "/Label"), "第8关");

  // Leafed back from level 9: the cleared reward level shows its opened chest.
  OpenHome(9);
  // Level 9 opens on chapter 2, so the page has to be leafed back to see level 8.
  Tap(Page().previousBtn->GetComponent<engine::RectTransform>()->CanvasBounds().Center());
  Seconds(0.42);
  // Found by section id here, not by path, then the two chest objects are read by their own active
  // flags: one off, the other on.
  const shell::SectionItem* eight = nullptr;
  for (auto* item : engine.FindObjectsOfType<shell::SectionItem>())
    if (item->sectionId == 8) eight = item;
  ASSERT_NE(eight, nullptr);
  EXPECT_FALSE(eight->box.Get()->ActiveSelf());
  EXPECT_TRUE(eight->boxOpened.Get()->ActiveSelf());
}

TEST_F(HomePageTest, BranchNodesOpenFiveMainLevelsAPieceAndSayWhereInRed) {
  // Builds a lone node without the home scene, wiring up just the hint label that the test reads.
  engine::GameObject* o = engine.CreateObject("Node");
  auto* item = o->AddComponent<shell::SectionItem>();
  auto* hint = engine.CreateObject("Hint", o)->AddComponent<engine::Text>();
  item->解锁提示 = hint;
  const battle::SectionData* three = battle::ExpeditionConfig::GetSection(3, battle::SectionType::Branch);
  ASSERT_NE(three, nullptr);
  // Branch node 3 needs 3 * 5 = 15 main levels cleared. A player at level 15 has yet to clear it,
  // so the node is locked; at 16 it is open and the hint is empty.
  for (int level : {15, 16}) {
    SCOPED_TRACE(level);
    core::ValueControl::GMGameLevel(level);
    item->SetSectionId(*three, 1, battle::SectionType::Branch);
    item->InitSection();
    EXPECT_EQ(item->IsLocked(), level == 15);
    EXPECT_EQ(hint->text, level == 15 ? "通过<color=#FF4242>15关</color>解锁" : "");
  }
}

TEST_F(HomePageTest, LevelStripCentresOnTheCurrentLevel) {
  EXPECT_EQ(shell::LevelIndicatorPanel::First(1, 11), 0);
  EXPECT_FLOAT_EQ(shell::LevelIndicatorPanel::Fill(1, 11), 0);
  struct Case {
    int level, first, last;
    float fill;
  };
  // In both cases the fill is the level's place among the ten dots, over 11: level 3 is third in 1
  // to 10, so 3/11, and level 30 is fifth in 26 to 35, so 5/11. Near the start the strip cannot
  // centre and begins at 1.
  for (const Case& c : {Case{3, 1, 10, 3 / 11.0f}, Case{30, 26, 35, 5 / 11.0f}}) {
    SCOPED_TRACE(c.level);
    OpenHome(c.level);
    Frames(1);
    std::vector<shell::LevelIndicator*> dots;
    for (auto* d : engine.FindObjectsOfType<shell::LevelIndicator>()) dots.push_back(d);
    // Stops here if the count is off, as front and back below need dots to read.
    ASSERT_EQ(dots.size(), 10u);
    EXPECT_EQ(dots.front()->level, c.first);
    EXPECT_EQ(dots.back()->level, c.last);
    for (auto* d : dots) {
      EXPECT_EQ(d->Highlighted(), d->level == c.level) << d->level;
      // Levels still ahead are grey; the current one is not.
      EXPECT_EQ(d->Gray(), d->level > c.level) << d->level;
    }
    EXPECT_TRUE(Shows(std::to_string(c.level)));
    auto* strip = engine.FindObjectOfType<shell::LevelIndicatorPanel>();
    EXPECT_FLOAT_EQ(strip->m_progressIcon->fillAmount, c.fill);
  }
}

TEST_F(HomePageTest, NextUnlockBarNamesTheLevelToClearUntilEveryFeatureIsOpen) {
  struct Case {
    int level;
    const char* text;  // nullptr: hidden
  };
  // The pairs sit on the boundaries. At level 20 that level is still to be cleared, so the bar
  // keeps naming it; at 21 it moves on to 27, and at 28 nothing is left to name.
  for (const Case& c : {Case{3, "通过20关解锁竞技场"}, Case{20, "通过20关解锁竞技场"},
                        Case{21, "通过27关解锁挑战"}, Case{27, "通过27关解锁挑战"}, Case{28, nullptr}}) {
    SCOPED_TRACE(c.level);
    OpenHome(c.level);
    Frames(1);
    EXPECT_EQ(Active("MergeMain/Pages/MainPanel/MuBiaoGan"), c.text != nullptr);
    if (c.text) {
      EXPECT_EQ(TextAt("MergeMain/Pages/MainPanel/MuBiaoGan/Desc"), c.text);
    }
  }
}

TEST_F(HomePageTest, PlayButtonTurnsOffWaitsHalfASecondThenEntersTheLevelAndPausesTheMusic) {
  OpenHome(5);
  Frames(2);
  TapText("出征");
  EXPECT_FALSE(Play()->interactable);
  // The checks fall at about 0.4 s and 0.55 s, either side of the half second. Had the second tap
  // restarted the wait, the battle would begin near 0.75 s and the last check would fail.
  Seconds(0.25);
  TapText("出征");  // a second tap while waiting does nothing more
  Seconds(0.15);
  EXPECT_EQ(Scene(), "merge");
  Seconds(0.15);
  EXPECT_EQ(Scene(), "Expedition");
  // The battle must be handed the level the page was showing, as a main level.
  EXPECT_EQ(battle::BattleEntry::GetLevelID(), 5);
  EXPECT_EQ(battle::BattleEntry::GetSectionType(), battle::SectionType::Main);
  EXPECT_TRUE(audio->musicPaused);
}

TEST_F(HomePageTest, PastTheLastLevelThePlayButtonSaysNotYetOpenForASecond) {
  OpenHome(121);
  Frames(2);
  TapText("出征");
  EXPECT_EQ(Tip(), PanelMain::kNotYetOpen);
  // Nothing was started, so the button stays usable.
  EXPECT_TRUE(Play()->interactable);
  // Longer than the half second after which a real start would have left the home scene.
  Seconds(0.7);
  EXPECT_EQ(Scene(), "merge");
  // About 1.2 s in all, so the one-second tip has gone.
  Seconds(0.5);
  EXPECT_EQ(Tip(), "");
}

TEST_F(HomePageTest, ANewPlayerGoesStraightIntoTheBattleOfTheCurrentLevel) {
  for (int level : {1, 2, 3}) {
    SCOPED_TRACE(level);
    // Clears the level handed over by the case before, so that -1 at level 3 means no battle was
    // entered.
    battle::BattleEntry::ResetForTests();
    OpenHome(level);
    Frames(30);
    EXPECT_EQ(Scene(), level <= 2 ? "Expedition" : "merge");
    EXPECT_EQ(battle::BattleEntry::GetLevelID(), level <= 2 ? level : -1);
  }
}

TEST_F(HomePageTest, ANewPlayerReadsTheSaveNoticeBeforeTheBattle) {
  // Wraps the fixture's own store, so the page still reads the same saved values.
  engine::RetryingSettingsStore retrying(store);
  shell::SaveNotices::Install(engine, retrying, nullptr,
                              std::filesystem::path("/tmp/settings.sqlite.corrupt-x"));
  OpenHome(1);
  // The same 30 frames that take a new player at level 1 into battle without a notice; here the
  // notice holds the player at home.
  Frames(30);
  EXPECT_EQ(Scene(), "merge");
  // Confirming the notice releases the battle that was held back.
  TapText("确定");
  Seconds(0.5);
  EXPECT_EQ(Scene(), "Expedition");
}

TEST_F(HomePageTest, EntriesOfLaterFeaturesAreInertUntilInstalled) {
  // Level 11 is beyond the branch line's lock at 10, so silence here comes from the empty callback
  // and not from the lock.
  OpenHome(11);
  Frames(2);
  for (const char* entry : {"签到", "挂机", "剧情", "支线"}) {
    TapText(entry);
    EXPECT_EQ(Tip(), "") << entry;
    EXPECT_EQ(engine::ViewManager::Instance().ShowingCount(), 0) << entry;
  }
  std::vector<std::string> opened;
  // The callbacks are filled in after the scene is open, so the entries must look them up when
  // tapped and not when built.
  shell::HomeSeams& seams = shell::HomeSeams::Current();
  seams.showSignIn = [&] { opened.push_back("sign-in"); };
  seams.showOffline = [&] { opened.push_back("offline"); };
  seams.showStoryMap = [&] { opened.push_back("story"); };
  seams.showBranchLine = [&](bool animate) { opened.push_back(animate ? "branch, animated" : "branch"); };
  for (const char* entry : {"签到", "挂机", "剧情", "支线"}) TapText(entry);
  EXPECT_EQ(opened, (std::vector<std::string>{"sign-in", "offline", "story", "branch, animated"}));
}

TEST_F(HomePageTest, BranchLineOpensAfterLevelTenElseSaysSo) {
  bool opened = false;
  // A callback is in place, so its not being called can be put down to the level: at 10 that level
  // is not yet cleared.
  shell::HomeSeams::Current().showBranchLine = [&](bool) { opened = true; };
  OpenHome(10);
  Frames(2);
  TapText("支线");
  EXPECT_EQ(Tip(), PanelMain::kBranchLocked);
  EXPECT_FALSE(opened);
}

TEST_F(HomePageTest, SignInIsOfferedOnceALaunchFromLevelEightWhileNoTutorialStepShows) {
  struct Case {
    int level, guideStep;
    bool offered;
  };
  // The first case meets both conditions. The others miss one apiece: a level below 8, or a
  // tutorial step on show.
  for (const Case& c : {Case{8, 0, true}, Case{7, 0, false}, Case{8, 3, false}}) {
    SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.guideStep));
    int offers = 0;
    shell::HomeSeams::Current().showSignIn = [&] { ++offers; };
    shell::HomeSeams::Current().showingGuideStep = [&] { return c.guideStep; };
    // 1 means the offer is still to be made in this launch; making it writes 0. Where no offer is
    // made the 1 must survive, so the chance is not used up.
    store.SetInt(PanelMain::kSignInOnceKey, 1);
    OpenHome(c.level);
    Seconds(0.2);
    EXPECT_EQ(offers, c.offered ? 1 : 0);
    EXPECT_EQ(store.GetInt(PanelMain::kSignInOnceKey, -1), c.offered ? 0 : 1);
    if (!c.offered) continue;
    // The level and tutorial step still allow an offer, so it is the spent flag that keeps the
    // count at 1.
    OpenHome(c.level);  // back home in the same launch
    Seconds(0.2);
    EXPECT_EQ(offers, 1);
  }
}

TEST_F(HomePageTest, ANewChapterOpensOnTheChapterBeforeWhileItsStoryPlays) {
  int storyChapter = 0;
  std::vector<std::string> storyLines;
  std::function<void()> firstTap;
  shell::HomeSeams::Current().startMainPlot = [&](int id, const std::vector<std::string>& lines,
                                                  std::function<void()> advance) {
    storyChapter = id;
    storyLines = lines;
    firstTap = std::move(advance);
  };
  OpenHome(9);  // the first level of chapter 2
  EXPECT_EQ(storyChapter, 2);
  EXPECT_FALSE(storyLines.empty());
  // Chapter 2 is reached, but the page holds on chapter 1 until the story moves on.
  EXPECT_EQ(Page().ShownChapter(), 1);
  ASSERT_TRUE(firstTap);
  // Plays the first tap; the new chapter then appears after the same delay as when leafing.
  firstTap();
  Seconds(0.42);
  EXPECT_EQ(Page().ShownChapter(), 2);

  // Once told, or with nothing to tell it, the page opens on the new chapter.
  store.SetInt(std::string(PanelMain::kMainPlotShownKey) + "2", 1);
  // Set back to 0 so that a second telling would be seen.
  storyChapter = 0;
  OpenHome(9);
  EXPECT_EQ(storyChapter, 0);
  EXPECT_EQ(Page().ShownChapter(), 2);
  // Takes away the storyteller and the told mark together, so the page opening on chapter 2 is due
  // to there being no one to tell the story.
  shell::HomeSeams::Reset();
  store.DeleteKey(std::string(PanelMain::kMainPlotShownKey) + "2");
  OpenHome(9);
  EXPECT_EQ(Page().ShownChapter(), 2);
}

}  // namespace
