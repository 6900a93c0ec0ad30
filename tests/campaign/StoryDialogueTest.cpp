/*
 * Plays the two kinds of story dialogue box frame by frame and checks hero portraits, story-map
 * progress and one-time chapter rewards. MakeBox wires a box to its text and button, the test
 * hands over chapter or speakers before the lines, and taps then go through the button's own click
 * event. Arrival dialogues change line after a delay and so need frames to run, while branch
 * dialogues change at once. Played and taken flags end up in the in-memory store that each fixture
 * inherits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "campaign/story/BranchDialoguePlotManager.h"
#include "campaign/story/MainDialoguePlotManager.h"
#include "campaign/story/StoryMap.h"
#include "core/TableRow.h"
#include "economy/PlayerAssetsConfig.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InMemoryServices.h"
#include "engine/Text.h"

namespace siege::campaign {
namespace {

constexpr double kStep = 1.0 / 60;

class StoryDialogueTest : public ::testing::Test, protected engine::InMemoryServices {
 protected:
  StoryDialogueTest() : InMemoryServices(5) {}

  // Works for both box types because each derives from BaseDialogueManager, which Tap, Shown and
  // Visible use. Text and button are set before the box is returned, since SetPlotData writes the
  // first line straight away.
  template <class Box>
  Box* MakeBox() {
    engine::GameObject* o = engine.CreateObject("Box");
    auto* box = o->AddComponent<Box>();
    box->text_Dialogue = engine.CreateObject("Text", o)->AddComponent<engine::Text>();
    box->button_Continue = engine.CreateObject("Continue", o)->AddComponent<engine::Button>();
    return box;
  }
  void Tap(BaseDialogueManager* box) { box->button_Continue.Get()->onClick.Invoke(); }
  static std::string Shown(BaseDialogueManager* box) { return box->text_Dialogue.Get()->text; }
  static bool Visible(BaseDialogueManager* box) { return box->GetGameObject()->ActiveSelf(); }
  // Rounds to the nearest frame: 0.3 s is 18 frames. Without the added 0.5, a quotient just under
  // 18 would be cut to 17.
  void Seconds(double s) { engine.RunFrames(static_cast<int>(s / kStep + 0.5), kStep); }

  engine::Engine engine;
};

TEST_F(StoryDialogueTest, ArrivalDialogueMovesThePageOnceShowsTheNextLineLaterAndPlaysOncePerChapter) {
  auto* box = MakeBox<MainDialoguePlotManager>();
  int advances = 0;
  // Counts the callback over the whole dialogue; it must still be 1 after three taps.
  box->onFirstTap = [&] { ++advances; };
  box->SetChapterID(2);
  box->SetPlotData({"第一句", "第二句"});
  EXPECT_EQ(Shown(box), "第一句");
  // Showing the first line does not mark the chapter as played; the flag is set when the dialogue
  // ends.
  EXPECT_FALSE(MainDialoguePlotManager::GetDisplayMainPlot(2));

  Tap(box);
  EXPECT_EQ(advances, 1) << "the first tap moves the page to the chapter reached";
  Tap(box);  // during the wait: no line is skipped
  // 0.3 s falls short of the 0.4 s wait and the further 0.2 s passes it, so the two checks bracket
  // the moment of change.
  Seconds(0.3);
  EXPECT_EQ(Shown(box), "第一句") << "the next line comes 0.4 s after the tap";
  Seconds(0.2);
  EXPECT_EQ(Shown(box), "第二句");
  EXPECT_FALSE(box->GetIsOver());

  // The tap on the last line ends the dialogue immediately, with no wait, so no frames are run
  // before the checks.
  Tap(box);
  EXPECT_TRUE(box->GetIsOver());
  EXPECT_FALSE(Visible(box));
  EXPECT_EQ(advances, 1);
  EXPECT_TRUE(MainDialoguePlotManager::GetDisplayMainPlot(2));
  EXPECT_FALSE(MainDialoguePlotManager::GetDisplayMainPlot(3)) << "the flag is the chapter's own";
  // The store key is a fixed text followed by the chapter number. Changing that text would make
  // chapters already played count as unplayed.
  EXPECT_EQ(store.GetInt("是否展示过主线剧情2"), 1);
}

TEST_F(StoryDialogueTest, AOneLineArrivalDialogueEndsAfterItsTapAndIsStillStoredAsPlayed) {
  auto* box = MakeBox<MainDialoguePlotManager>();
  box->SetChapterID(4);
  // An empty second line counts as no line: the dialogue closes instead of showing blank text.
  box->SetPlotData({"只有一句", ""});
  Tap(box);
  // Half a second covers the 0.4 s wait after the tap, after which the empty line is reached.
  Seconds(0.5);
  EXPECT_TRUE(box->GetIsOver());
  EXPECT_FALSE(Visible(box));
  // Otherwise it would replay at every start and hold back the tutorial steps waiting for it.
  EXPECT_TRUE(MainDialoguePlotManager::GetDisplayMainPlot(4));
}

TEST_F(StoryDialogueTest, AnArrivalDialogueLeftBeforeItsEndPlaysAgain) {
  auto* box = MakeBox<MainDialoguePlotManager>();
  box->SetChapterID(5);
  box->SetPlotData({"第一句", "第二句"});
  Tap(box);
  Seconds(0.5);
  // The second line is up but not yet tapped, so the dialogue is one tap short of its end when the
  // box goes away. The frames that follow let the destruction take effect.
  engine.Destroy(box->GetGameObject());
  Seconds(0.1);
  EXPECT_FALSE(MainDialoguePlotManager::GetDisplayMainPlot(5));
}

TEST_F(StoryDialogueTest, BranchDialogueShowsEachSpeakerOnItsSideAndEndsAtAnEmptyLine) {
  // tapsToEnd also counts the lines shown, because each visible line takes one tap.
  struct Case {
    const char* name;
    std::vector<std::string> plots;
    std::vector<HeroType> heroes;
    int tapsToEnd;  // 0: over before any tap
  };
  // An empty line ends the dialogue wherever it stands: with the first one empty, the second is
  // never reached although it has text. An empty list is over at once as well.
  const Case cases[] = {
      {"two lines", {"随我前去！", "来得正好！"}, {HeroType::刘备, HeroType::貂蝉}, 2},
      {"second line empty", {"随我前去！", ""}, {HeroType::关羽}, 1},
      {"first line empty", {"", "来得正好！"}, {HeroType::吕布}, 0},
      {"no lines", {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* box = MakeBox<BranchDialoguePlotManager>();
    engine::GameObject* o = box->GetGameObject();
    box->image_Left = engine.CreateObject("Left", o)->AddComponent<engine::Image>();
    box->image_Right = engine.CreateObject("Right", o)->AddComponent<engine::Image>();
    // Speakers must be set before the lines, since SetPlotData shows the first line together with
    // its portrait.
    box->SetHeroTypes(c.heroes);
    box->SetPlotData(c.plots);
    if (c.tapsToEnd == 0) {
      EXPECT_TRUE(box->GetIsOver());
      EXPECT_FALSE(Visible(box));
      continue;
    }
    EXPECT_EQ(Shown(box), c.plots[0]);
    EXPECT_TRUE(box->image_Left.Get()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(box->image_Right.Get()->GetGameObject()->ActiveSelf());
    // Both sides take their sprite from GetLeftDialogueIcon; the right image has no icon set of
    // its own in these checks.
    EXPECT_EQ(box->image_Left.Get()->sprite,
              economy::PlayerAssetsManager::Instance().GetLeftDialogueIcon(static_cast<int>(c.heroes[0])));
    // With two taps at most, the body runs for line index 1 only, which is why the right side is
    // fixed here. A case with a third line would need its expected side spelled out.
    for (int tap = 1; tap < c.tapsToEnd; ++tap) {
      Tap(box);
      // Checked right after the tap with no frames run, so a branch dialogue has no wait between
      // lines.
      EXPECT_EQ(Shown(box), c.plots[size_t(tap)]);
      EXPECT_FALSE(box->image_Left.Get()->GetGameObject()->ActiveSelf());
      EXPECT_TRUE(box->image_Right.Get()->GetGameObject()->ActiveSelf());
      EXPECT_EQ(box->image_Right.Get()->sprite, economy::PlayerAssetsManager::Instance().GetLeftDialogueIcon(
                                                    static_cast<int>(c.heroes[size_t(tap)])));
    }
    EXPECT_FALSE(box->GetIsOver());
    Tap(box);
    EXPECT_TRUE(box->GetIsOver());
    EXPECT_FALSE(Visible(box));
  }
}

TEST(DialoguePortraitsTest, EveryHeroTypeHasAPortrait) {
  const auto icons = economy::PlayerAssetsConfig::Defaults().heroLeftDialogueIcons;
  // The ids are written out by hand, so a new hero type is covered only once its number is added
  // here.
  for (int id : {101, 102, 104, 201, 202, 203, 301, 302, 303, 304, 308, 999, 1000, 1001}) {
    auto it = std::find_if(icons.begin(), icons.end(), [id](const auto& e) { return e.HeroType == id; });
    EXPECT_TRUE(it != icons.end() && !it->icon.empty()) << id;
  }
}

TEST(StoryMapTest, CurrentChapterAreasAndProgress) {
  struct Case {
    std::optional<int> chapterNow;
    int lastChapter, current;
    const char* text;
  };
  // The percentage is the chapter over 13, cut down rather than rounded: 1/13 is 7.69 and reads
  // 7%, 9/13 is 69.2 and reads 69%. With no chapter now, the last chapter is used, under the same
  // cap of 13.
  for (const Case& c : {Case{1, 13, 1, "7%"}, Case{3, 13, 3, "23%"}, Case{13, 13, 13, "100%"},
                        Case{15, 15, 13, "100%"},            // chapters past 13 count as 13
                        Case{std::nullopt, 13, 13, "100%"},  // past the last level: the last chapter
                        Case{std::nullopt, 9, 9, "69%"}}) {
    const int current = StoryMap::CurrentChapter(c.chapterNow, c.lastChapter);
    EXPECT_EQ(current, c.current) << c.chapterNow.value_or(-1);
    EXPECT_EQ(StoryMap::ProgressText(StoryMap::Progress(current)), c.text);
  }
  // Areas count from 0 and chapters from 1, so area 12 is chapter 13, where the value stops
  // rising.
  EXPECT_EQ(StoryMap::AreaChapter(0), 1);
  EXPECT_EQ(StoryMap::AreaChapter(12), 13);
  EXPECT_EQ(StoryMap::AreaChapter(15), 13) << "areas past the 13th show chapter 13";
  using S = StoryMap::AreaState;
  // The first argument is compared with the current chapter, 3: lower is Useable, equal is Current
  // and higher is Disable.
  EXPECT_EQ(StoryMap::StateOf(2, 3), S::Useable);
  EXPECT_EQ(StoryMap::StateOf(3, 3), S::Current);
  EXPECT_EQ(StoryMap::StateOf(4, 3), S::Disable);
}

class StoryRewardTest : public ::testing::Test, protected engine::InMemoryServices {
 protected:
  StoryRewardTest() : InMemoryServices(9) {}
  // Only name and reward vary. Both chapters in the test share chapterid 2, so the second reward
  // could not be taken if the taken flag went by id instead of name.
  static ChapterData Chapter(const char* name, const char* reward) {
    core::RowMap row{{"chapterid", "2"}, {"cost", "0"}, {"name", name}, {"reward", reward}, {"plot", "传"}};
    return ChapterData{core::TableRow(row)};
  }
  engine::Engine engine;
};

TEST_F(StoryRewardTest, ABiographyRewardIsTakenOnceAtFaceValueOrFiveTimesOver) {
  economy::PlayerAssetsManager& assets = economy::PlayerAssetsManager::Instance();
  // Two rewards split by a bar, each a currency number and an amount: 1 adds gold and 2 adds
  // diamonds.
  const ChapterData plain = Chapter("讨伐董卓", "1,100|2,30");
  EXPECT_FALSE(StoryMap::RewardTaken(plain));
  EXPECT_TRUE(StoryMap::TakeReward(plain, 1, economy::MoneyMethods::普通领取));
  EXPECT_EQ(assets.GetFinancial(economy::Currency::Gold), 100);
  EXPECT_EQ(assets.GetFinancial(economy::Currency::Diamond), 30);
  EXPECT_EQ(store.GetInt("MainPlotMapReward讨伐董卓"), 1);
  // A different multiplier and method do not open a second claim; the gold check after it shows
  // that the refusal pays nothing.
  EXPECT_FALSE(StoryMap::TakeReward(plain, 5, economy::MoneyMethods::多倍领取)) << "once only";
  EXPECT_EQ(assets.GetFinancial(economy::Currency::Gold), 100);

  const ChapterData doubled = Chapter("群雄割据", "1,100");
  EXPECT_TRUE(StoryMap::TakeReward(doubled, StoryMap::kAdMultiplier, economy::MoneyMethods::多倍领取));
  // 100 gold from the first chapter plus five times 100 from this one makes 600.
  EXPECT_EQ(assets.GetFinancial(economy::Currency::Gold), 600);
  EXPECT_FALSE(StoryMap::TakeReward(doubled, 1, economy::MoneyMethods::普通领取));
  EXPECT_EQ(assets.GetFinancial(economy::Currency::Gold), 600);
}

}  // namespace
}  // namespace siege::campaign
