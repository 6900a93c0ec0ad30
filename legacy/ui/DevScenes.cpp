/*
 * Registers the developer scene's builder with the engine and lists its name for Has to search; a
 * new scene must be added to both Register and Names.
 */
#include "legacy/ui/DevScenes.h"

#include <algorithm>

#include "engine/Engine.h"
#include "legacy/ui/MergeBoardScene.h"

namespace siege::legacy::ui {

void DevScenes::Register(engine::Engine& engine) {
  engine.Scenes().Register(kMergeBoard, MergeBoardScene::Build);
}

const std::vector<std::string>& DevScenes::Names() {
  static const std::vector<std::string> names{kMergeBoard};
  return names;
}

bool DevScenes::Has(const std::string& name) {
  return std::find(Names().begin(), Names().end(), name) != Names().end();
}

}  // namespace siege::legacy::ui
