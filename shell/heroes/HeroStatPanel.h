#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ListenerTable.h"

namespace siege::engine {
class Text;
}

namespace siege::shell {

// The line-up's summed force, command and march. With 没有武将隐藏 its
// content hides while the line-up is empty, and comes back with the first
// hero put up.
class HeroStatPanel : public engine::Component {
 public:
  engine::Handle<engine::Text> 武力, 统筹, 行军;
  engine::ObjectRef content;  // what hides; the panel itself stays to listen
  bool 没有武将隐藏 = true;

  static HeroStatPanel* Build(engine::GameObject* parent, float y);
  void Refresh();
  bool Shown() const;

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Subscription upChanged_, heroUpdated_;
};

}  // namespace siege::shell
