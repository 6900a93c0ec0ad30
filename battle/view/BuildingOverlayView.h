#pragma once

#include "engine/Canvas2D.h"
#include "engine/Vec2.h"

namespace siege::engine {
class Camera;
}

namespace siege::battle {

class BuildBaseMgr;
class BuildModeMgr;
class UIBuildTipsMgr;
class UIExpeditionInfoTips;

// Draws what a building's view and HUD panel hold: the picture with its
// drop-in, shake and tint, scaffolding and effects, the drag arrow, the
// information panel, and the floating tips over all buildings.
class BuildingOverlayView {
 public:
  // size: the picture's width at rest, in pixels.
  static void DrawPicture(engine::Canvas2D& canvas, engine::Vec2 centre, float size, float ppu,
                          const BuildBaseMgr& b, const BuildModeMgr& mode, double now);
  static void DrawArrow(engine::Canvas2D& canvas, const engine::Camera& camera, const BuildModeMgr& mode);
  static void DrawPanel(engine::Canvas2D& canvas, engine::Vec2 centre, float size, float ppu,
                        const BuildBaseMgr& b, UIExpeditionInfoTips& panel, double now);
  static void DrawTips(engine::Canvas2D& canvas, const UIBuildTipsMgr& tips, double now);
};

}  // namespace siege::battle
