#pragma once

#include <string>
#include <vector>

#include "battle/view/BuildTips.h"
#include "engine/Component.h"
#include "engine/ListenerTable.h"
#include "engine/ObjectPool.h"

namespace siege::engine {
class Camera;
class GameObject;
}  // namespace siege::engine

namespace siege::battle {

// Spawns the floating texts of the buildings from the typed events
// "OnShowHurtTips" (strength lost) and "OnShowBuildTips" (upgrade and boost
// messages), each from its own pool, and takes them back once risen.
class UIBuildTipsMgr : public engine::Component {
 public:
  enum class TipKind { Hurt, Build };
  struct LiveTip {
    BuildTips* tip;
    TipKind kind;
  };

  // The camera the tips are placed with; none (headless) places nothing.
  const engine::Camera* camera = nullptr;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnShowHurtTips(const std::string& text, engine::GameObject* anchor);
  void OnShowBuildTips(const std::string& text, engine::GameObject* anchor);

  // The tips on their way up, oldest first.
  const std::vector<LiveTip>& Live() const { return live_; }
  const engine::ObjectPool<BuildTips>& Pool(TipKind kind) const;

 private:
  void Spawn(TipKind kind, const std::string& text, engine::GameObject* anchor);

  engine::ObjectPool<BuildTips> m_TipsPrefab{
      [] { return std::make_unique<BuildTips>(); }, {}, [](BuildTips& t) { t.OnDisable(); }};
  engine::ObjectPool<BuildTips> m_BuildTips{
      [] { return std::make_unique<BuildTips>(); }, {}, [](BuildTips& t) { t.OnDisable(); }};
  std::vector<LiveTip> live_;
  std::vector<engine::Subscription> subs_;
};

}  // namespace siege::battle
