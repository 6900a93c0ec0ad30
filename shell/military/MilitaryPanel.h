#pragma once

#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "progression/MilitaryKind.h"

namespace siege::shell {

class UpGradeBase;

// The military tab: a soldier page (步兵, 骑兵) and a building page (步兵营,
// 箭塔, 骑兵营), switched by two toggles, behind a locked screen until the
// main level reaches the military page's unlock level.
class MilitaryPanel : public engine::Component {
 public:
  engine::ObjectRef 士兵界面, 建筑界面, 军事内容, 未解锁;
  engine::Handle<engine::Button> 士兵tog, 建筑Tog;
  std::vector<engine::Handle<UpGradeBase>> cards;

  static engine::GameObject* Build(engine::GameObject& parent);

  void OnSoldierPanel(bool value);
  void OnBuildingPanel(bool value);
  UpGradeBase* Card(progression::MilitaryKind kind) const;
  void OnEnable() override;

 private:
  static engine::GameObject* BuildPage(engine::GameObject& parent);
};

}  // namespace siege::shell
