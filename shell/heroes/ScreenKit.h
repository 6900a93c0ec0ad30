#pragma once

#include <functional>
#include <string>

#include "economy/Currency.h"
#include "economy/MoneyMethods.h"
#include "engine/Color.h"
#include "engine/RectF.h"
#include "engine/Text.h"

namespace siege::engine {
class Button;
class GameObject;
class Image;
}  // namespace siege::engine

namespace siege::progression {
struct HeroStep;
struct MilitaryStep;
enum class MilitaryKind;
}  // namespace siege::progression

namespace siege::shell::screens {

// What the hero and military screens share: tips, payments, sounds and the
// few widget shapes they all use.

// A short tip that hides by itself after seconds.
void Tip(const std::string& text, float seconds = 1);
// Charges a price in the currency with the reason; false (nothing taken) when
// the balance does not reach it.
std::function<bool(int)> Payment(economy::Currency currency, economy::MoneyMethods reason);
int Balance(economy::Currency currency);
void PlaySound(const std::string& name);
// Analytics of a step taken (nothing for a refused one): the level after a
// level-up or breakthrough, the grade after an awakening (isStar).
void ReportHeroStep(int heroId, const progression::HeroStep& step, bool isStar);
void ReportMilitaryStep(progression::MilitaryKind kind, const progression::MilitaryStep& step, bool isStar);
// The text shown when a rewarded ad did not end in a reward.
inline constexpr const char* kAdFailedText = "广告尚未加载，请稍后重试";

inline const engine::Color kInk = engine::Color::Rgb(0x4A3422);
inline const engine::Color kCream = engine::Color::Rgb(0xFFF4DA);
inline const engine::Color kGold = engine::Color::Rgb(0xFFD23F);
inline const engine::Color kGreen = engine::Color::Rgb(0x56F339);

// A label without an outline, ink-coloured unless told otherwise.
engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, float size,
                    const engine::RectF& rect, engine::TextAnchor align = engine::TextAnchor::MiddleLeft,
                    engine::Color color = kInk);
// A rounded plain-colour panel.
engine::Image* Plate(engine::GameObject* parent, const std::string& name, const engine::RectF& rect,
                     engine::Color color, float radius);
// A full-size child filling its parent.
engine::GameObject* Fill(engine::GameObject* parent, const std::string& name);
// Shows or hides an object (nothing for null).
void Show(engine::GameObject* object, bool shown);
void SetButton(engine::Button* button, bool visible, bool interactable);
void SetButtonText(engine::Button* button, const std::string& text);

}  // namespace siege::shell::screens
