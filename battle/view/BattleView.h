#pragma once

#include <map>
#include <string>

#include "battle/data/BattleTypes.h"
#include "engine/Canvas2D.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::engine {
class Camera;
}

namespace siege::battle {

class BuildBaseMgr;
class ExpeditionSceneMgr;
class UIBuildTipsMgr;

// Draws the battle into the front end's world pass (ground, lanes,
// buildings, units, arrows, HUD) and turns the pointer into building input.
// Without a front end (tests, tools) it does nothing.
class BattleView : public engine::Component {
 public:
  explicit BattleView(ExpeditionSceneMgr* scene = nullptr) : scene(scene) {}
  ExpeditionSceneMgr* scene;

  // "P_L_2": side letter, kind letter, level.
  static std::string SpriteName(BuildBelong side, BuildKind kind, int level);
  static engine::Color SideColor(BuildBelong side);

  void Draw(engine::Canvas2D& canvas);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void FrameCamera(engine::Camera& camera) const;
  void DrawLanes(engine::Canvas2D& canvas, const engine::Camera& camera);
  void DrawBuild(engine::Canvas2D& canvas, const engine::Camera& camera, BuildBaseMgr& b);
  void DrawUpgradeBar(engine::Canvas2D& canvas, float ppu, engine::Vec2 c, float size, const BuildBaseMgr& b);
  void DrawUnits(engine::Canvas2D& canvas, const engine::Camera& camera);
  void DrawBuildTips(engine::Canvas2D& canvas, const engine::Camera& camera);
  void DrawHud(engine::Canvas2D& canvas);
  void HandlePointer();

  engine::Handle<BuildBaseMgr> pressed_;
  // Game time each upgrade was first seen, for its progress bar.
  std::map<const BuildBaseMgr*, double> upgradeStart_;
  bool hooked_ = false;
  // The floating building tips, made with the window's camera.
  UIBuildTipsMgr* tips_ = nullptr;
};

}  // namespace siege::battle
