#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Vec2.h"

namespace siege::engine {
class Image;
class Text;
}  // namespace siege::engine

namespace siege::shell {

// One dot of the level strip.
class LevelIndicator : public engine::Component {
 public:
  std::string normal = "level_dot", highlight = "level_dot_hi";
  engine::Handle<engine::Image> backgroundImage;
  engine::Handle<engine::Text> levelText;
  int level = 0;
  // The highlighted dot is drawn at this size (the highlight's own size).
  engine::Vec2 highlightSize{112, 112};

  void Start() override { Init(); }
  void Init();

  bool Highlighted() const { return highlighted_; }
  bool Gray() const { return gray_; }
  // Each changes the look only when the value changes.
  void SetHighlighted(bool value);
  void SetGray(bool value);

 private:
  bool highlighted_ = false, gray_ = false;
};

// The home page's strip of level numbers around the current level, with a
// progress fill, rebuilt on its first frame.
class LevelIndicatorPanel : public engine::Component {
 public:
  engine::ObjectRef container;
  int visibleLevels = 11;
  engine::ObjectTemplate indicatorPrefab;
  engine::Handle<engine::Image> m_progressIcon;
  float spacing = 96;  // between dots, reference pixels

  void Start() override { Rebuild(); }
  void Rebuild();
  // The first level of the strip is first + 1.
  static int First(int gameLevel, int visibleLevels);
  static float Fill(int gameLevel, int visibleLevels);
};

// The next-unlock bar: names the next feature the player will open.
class MuBiaoGan : public engine::Component {
 public:
  struct Goal {
    int level = 0;
    std::string text;
    // "通过{0}关解锁{1}": the level to clear and the feature.
    std::string GetFullText() const;
  };

  engine::Handle<engine::Text> desc;

  MuBiaoGan();
  void Start() override { OnDesc(); }
  void OnDesc();
  const std::vector<Goal>& Goals() const { return _goals; }
  // The goal to name at this level, or nullptr when every feature is open.
  static const Goal* NextGoal(const std::vector<Goal>& goals, int gameLevel);

 private:
  std::vector<Goal> _goals;
};

}  // namespace siege::shell
