/*
 * Checks the small reward view that shows an icon and an amount. It is filled either at once
 * through SetItem or from its own fields on the next frame after it is marked dirty. The fixture
 * builds one cell with an icon and a text and hands both to the view. The assets manager is shared
 * between tests, so it is reset before and after each one.
 */
#include <gtest/gtest.h>

#include "engine/InMemoryServices.h"

#include <filesystem>
#include <string>

#include "economy/ArenaRewardItem.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/ui/WidgetBuilder.h"
#include "progression/HeroConfig.h"
#include "shell/arena/ArenaRewardComponent.h"

namespace siege::shell {
namespace {

// The services are a base class and the engine is a member, so the services exist before the
// engine is built and go after it.
class ArenaRewardComponentTest : public ::testing::Test, protected engine::InMemoryServices {
 protected:
  ArenaRewardComponentTest() : InMemoryServices(9, std::filesystem::path(SIEGE_SOURCE_DIR) / "assets") {
    economy::PlayerAssetsManager::ResetForTests();
    // The cell is 160 high: the icon takes the upper 120 and the text the 40 below.
    engine::GameObject* cell = engine::WidgetBuilder::MakePanel(world.CreateObject("Root"), "Cell", {0, 0, 120, 160});
    view = cell->AddComponent<ArenaRewardComponent>();
    // The sprite name is a marker. If it is still there after an update, the icon was left alone.
    view->icon = engine::WidgetBuilder::AddImage(cell, "Icon", "keep_me", {0, 0, 120, 120});
    view->text = engine::WidgetBuilder::AddText(cell, "Text", "", 30, {0, 120, 120, 40});
  }
  ~ArenaRewardComponentTest() override { economy::PlayerAssetsManager::ResetForTests(); }

  engine::Engine world;
  ArenaRewardComponent* view = nullptr;
};

TEST_F(ArenaRewardComponentTest, ShowsTheCellsIconAndAmount) {
  const int hero = progression::HeroConfig::GetAllEnableHeros().front().HeroId;
  const std::string heroIcon =
      economy::PlayerAssetsManager::Instance().GetHeroIcon(hero, economy::HeroIconType::Square).value_or("");
  // Without this check a hero with no icon would compare an empty name with an empty name and
  // pass.
  ASSERT_FALSE(heroIcon.empty());
  struct Case {
    std::string cell;
    std::string icon;
    const char* amount;
  };
  // A cell is "type,amount", except that type 3 puts a hero id in between. The sign is dropped for
  // display, so "1,-50" shows 50.
  for (const Case& c : {Case{"1,-50", "icon_gold", "50"}, Case{"2,7", "icon_diamond", "7"},
                        Case{"4,30", "icon_star_dan", "30"}, Case{"5,12", "icon_star_pass", "12"},
                        Case{"3," + std::to_string(hero) + ",4", heroIcon, "4"}}) {
    SCOPED_TRACE(c.cell);
    view->SetItem(economy::ArenaRewardItem(c.cell));
    EXPECT_EQ(view->icon->sprite, c.icon);
    EXPECT_EQ(view->text->text, c.amount);
  }
}

TEST_F(ArenaRewardComponentTest, FillsItselfWhenItStartsAndAfterAChange) {
  // Set by hand, as a layout would, before its first frame.
  view->type = economy::BonusType::Diamond;
  view->amount = 3;
  EXPECT_TRUE(view->IsDirty());
  world.RunFrames(1, 1.0 / 60.0);
  EXPECT_EQ(view->icon->sprite, "icon_diamond");
  EXPECT_EQ(view->text->text, "3");
  view->amount = 8;
  // Marks the changed amount for the next frame; the text is checked after that frame and not
  // before.
  view->Invalidate();
  world.RunFrames(1, 1.0 / 60.0);
  EXPECT_EQ(view->text->text, "8");
}

TEST_F(ArenaRewardComponentTest, ATypeWithoutAnIconLeavesTheIcon) {
  economy::PlayerAssetsConfig none;  // no currency icons at all
  // With an empty config the icon lookup finds nothing for gold. The amount must still be updated.
  economy::PlayerAssetsManager::Instance().SetConfig(none);
  view->SetItem(economy::ArenaRewardItem("1,20"));
  EXPECT_EQ(view->icon->sprite, "keep_me");
  EXPECT_EQ(view->text->text, "20");
}

}  // namespace
}  // namespace siege::shell
