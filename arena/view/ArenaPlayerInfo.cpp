/*
 * Builds one side's banner and keeps its strength text current. Build lays out the widgets and
 * stores the sprite names for all three sides; Start then picks those of its own side and fills in
 * the name and dan once. From then on Update rewrites only the strength. The filled_ flag links
 * the two: a banner that Start switched off never sets it, so its Update does nothing.
 */
#include "arena/view/ArenaPlayerInfo.h"

#include <algorithm>

#include "arena/view/ArenaBattleViews.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/view/ArenaArt.h"
#include "battle/view/ArenaDanControl.h"
#include "core/ValueRegulate.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/ui/WidgetBuilder.h"

namespace siege::arena {

using battle::BuildBelong;

// Without a building registry the strength reads as 0.
std::string ArenaPlayerInfo::PowerText(BuildBelong side) {
  const battle::ExpeditionBuildMgr* registry = battle::ExpeditionBuildMgr::Instance;
  return core::ValueRegulate::OnIntUpCeilTransformStr(registry ? registry->GetSoldierPowerByBuildBelong(side) : 0,
                                                      true);
}

// Adds up the name's width in ems and divides the room by it. With 162 pixels, four wide
// characters give 40.5, cut to 34; eight give 20.25; nine give 18, raised to 20, so a name that
// long runs past the width.
float ArenaPlayerInfo::NameFontSize(const std::string& name, float width) {
  float ems = 0;
  for (size_t i = 0; i < name.size();) {
    const auto lead = static_cast<unsigned char>(name[i]);
    // The first byte of a UTF-8 character tells its length: below 0x80 one byte, below 0xE0 two,
    // below 0xF0 three, else four. Stepping by it counts characters and not bytes.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    ems += length == 1 ? 0.6f : 1.0f;
    i += length;
  }
  // An empty name would divide by zero.
  if (ems <= 0) return kNameFont;
  return std::clamp(width / ems, kSmallestNameFont, kNameFont);
}

void ArenaPlayerInfo::Start() {
  const battle::ExpeditionSceneMgr* scene = battle::ExpeditionSceneMgr::Instance;
  // With no scene to ask, the second opponent's banner is hidden as well.
  if (buildBelong == BuildBelong::YellowEnemy && !(scene && ArenaBattleViews::IsThreeSided(*scene))) {
    GetGameObject()->SetActive(false);
    return;
  }
  // A negative index turns into a huge size_t and fails the bounds tests below, leaving the image
  // without a sprite.
  const size_t index = static_cast<size_t>(battle::ArenaArt::SideIndex(buildBelong));
  if (image_Flag && index < sprite_Flags.size()) image_Flag->sprite = sprite_Flags[index];
  if (image_PowerBg && index < sprite_PowerBgs.size()) image_PowerBg->sprite = sprite_PowerBgs[index];
  if (text_Name) {
    text_Name->text = ArenaBattleViews::GetName(buildBelong);
    const auto* rect = text_Name->GetGameObject()->GetComponent<engine::RectTransform>();
    if (rect) text_Name->fontSize = NameFontSize(text_Name->text, rect->Width());
  }
  if (arenaDanControl) arenaDanControl->SetDanEffect(ArenaBattleViews::PlayerDan());
  filled_ = true;
  // Called at once so that the "0" from Build is replaced without waiting for the next frame.
  Update();
}

void ArenaPlayerInfo::Update() {
  if (filled_ && text_Power) text_Power->text = PowerText(buildBelong);
}

ArenaPlayerInfo* ArenaPlayerInfo::Build(engine::GameObject* parent, BuildBelong side, const engine::RectF& rect) {
  using engine::TextAnchor;
  using engine::WidgetBuilder;
  battle::ArenaArt::Register();
  engine::GameObject* root = WidgetBuilder::MakePanel(parent, "ArenaPlayerInfo" + std::to_string(static_cast<int>(side)), rect);
  auto* info = root->AddComponent<ArenaPlayerInfo>();
  info->buildBelong = side;
  // All three sides' sprites are stored in SideIndex order; Start chooses by buildBelong, which is
  // set above.
  for (int i = 0; i < 3; ++i) {
    info->sprite_Flags.push_back(battle::ArenaArt::FlagSprite(i));
    info->sprite_PowerBgs.push_back(battle::ArenaArt::PowerSprite(i));
  }
  engine::Image* back = WidgetBuilder::AddImage(root, "Back", "", {0, 0, rect.w, rect.h});
  back->color = engine::Color::Rgb(0x1B120A, 190);
  back->cornerRadius = 22;
  back->raycastTarget = false;
  const float h = rect.h;
  info->image_Flag = WidgetBuilder::AddImage(root, "Flag", "", {4, 4, h - 8, h - 8});
  info->image_Flag->raycastTarget = false;
  // Flag and dan are squares of h - 8 at the two ends, and the text takes what lies between. A 356
  // by 96 banner gives textX 98, dan 88 and textW 356 - 98 - 88 - 8 = 162.
  const float textX = h + 2, dan = h - 8;
  const float textW = rect.w - textX - dan - 8;
  info->text_Name = WidgetBuilder::AddText(root, "Name", "", kNameFont, {textX, 6, textW, h * 0.44f}, TextAnchor::MiddleLeft);
  info->text_Name->richText = false;
  info->text_Name->wrap = false;
  info->text_Name->bold = true;
  info->image_PowerBg = WidgetBuilder::AddImage(root, "PowerBg", "", {textX, h * 0.52f, textW, h * 0.4f});
  info->image_PowerBg->raycastTarget = false;
  info->text_Power = WidgetBuilder::AddText(root, "Power", "0", 32,
                                            {textX + h * 0.4f, h * 0.52f, textW - h * 0.5f, h * 0.4f},
                                            TextAnchor::MiddleCenter);
  info->text_Power->bold = true;
  info->arenaDanControl = battle::ArenaDanControl::Build(root, "Dan", {rect.w - dan - 4, 4, dan, dan});
  return info;
}

}  // namespace siege::arena
