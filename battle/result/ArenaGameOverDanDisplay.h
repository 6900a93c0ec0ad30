#pragma once

#include <optional>
#include <string>

#include "battle/data/records/ArenaTypes.h"
#include "engine/Component.h"
#include "engine/RectF.h"

namespace siege::engine {
class GameObject;
class Image;
class Text;
}  // namespace siege::engine

namespace siege::battle {

class ArenaDanControl;

// The dan progress on the arena result: the dan reached on the left, the
// next on the right, and between them three bars over the dan's score span:
// blue what is kept, green what was gained, red what was lost.
class ArenaGameOverDanDisplay : public engine::Component {
 public:
  ArenaDanControl* arenaDanControlLeft = nullptr;
  ArenaDanControl* arenaDanControlRight = nullptr;
  engine::Image* image_Blue = nullptr;
  engine::Image* image_Green = nullptr;
  engine::Image* image_Red = nullptr;
  engine::Text* text_Score = nullptr;
  engine::Text* text_DanNameLeft = nullptr;
  engine::Text* text_DanNameRight = nullptr;
  // The dan score before the match's rewards and after (set by the result screen).
  int beforeScore = 0;
  int score = 0;

  // A dan's score span: lo to hi. The top dan has no next dan to fill
  // towards, so its bar counts as full, as does a span whose ends are equal.
  struct Span {
    int lo = 0;
    int hi = 0;
    bool top = false;
  };
  struct Fills {
    float blue = 0, green = 0, red = 0;
  };
  // The bars for a change from before to after inside span; beforeLower: the
  // score before held a lower dan than the score after.
  static Fills Progress(int before, int after, Span span, bool beforeLower);
  // "{score − lo} / {hi − lo}"; the strongest dan, without a span to fill,
  // shows the score alone.
  static std::string ScoreText(int score, Span span);

  // Fills the badges, names, text and bars from beforeScore and score.
  void SetDanProgress();
  void SetFillAmount(float value1, float value2, float value3);
  void Start() override { SetDanProgress(); }

  // The display in rect of parent; hidden until the result screen shows it.
  static ArenaGameOverDanDisplay* Build(engine::GameObject* parent, const engine::RectF& rect);
};

}  // namespace siege::battle
