#pragma once

#include <string>

#include "economy/signin/ISignInItem.h"
#include "engine/Handle.h"

namespace siege::engine {
class Image;
class Text;
}  // namespace siege::engine

namespace siege::economy {

// Cells 1 to 6: the reward's picture and count, the day, a shade once taken
// and a glow on today's cell.
class SignInItem : public ISignInItem {
 public:
  engine::Handle<engine::Image> image_Reward, image_AllBg, image_CountBg;
  engine::Handle<engine::Text> text_Count, text_Day;
  engine::ObjectRef shade, usableEffect;
  std::string sprite_AllBgUnusable, sprite_AllBgUsable, sprite_CountBgUnusable, sprite_CountBgUsable;

  // The row's picture: the sign-in icon of its type; for fragments the icon of
  // the first offer's rarity, or that hero's fragment when it is the only one.
  static std::string RewardSprite(const SignInBonusItem& row);
  // The count shown: the first offer's fragments, or the whole amount.
  static int RewardCount(const SignInBonusItem& row);

  void InitItem(const SignInBonusItem& row) override;
  void SetCannotReceiveState() override { SetState(true, false, false); }
  void SetTodayCannotReceiveState() override { SetState(true, true, true); }
  void SetTodayCanReceiveState() override { SetState(false, true, true); }
  void SetCanReceiveState() override { SetState(false, false, false); }

 private:
  void SetState(bool shaded, bool effect, bool usable);
};

// The seventh cell: its background tells the first week from the later ones.
class SignInSevenDayItem : public ISignInItem {
 public:
  engine::Handle<engine::Image> image_AllBg;
  std::string sprite_BgUnusableFirstWeek, sprite_BgUsableFirstWeek, sprite_BgUnusableOtherWeek,
      sprite_BgUsableOtherWeek;
  engine::ObjectRef shade;
  bool isFirstWeek = false;

  void InitItem(const SignInBonusItem& row) override { isFirstWeek = row.signIn == 1; }
  void SetCannotReceiveState() override { SetState(true, false); }
  void SetTodayCannotReceiveState() override { SetState(true, true); }
  void SetTodayCanReceiveState() override { SetState(false, true); }
  void SetCanReceiveState() override { SetState(false, false); }

 private:
  void SetState(bool shaded, bool usable);
};

}  // namespace siege::economy
