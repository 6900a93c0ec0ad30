/*
 * Keeps the scene builders by name and notes which scene is to come next. A load request only
 * resolves the name and records it in pending_; no builder runs here, and active_ is only read.
 */
#include "engine/SceneManager.h"

#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace siege::engine {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The size test comes first so that std::equal can't read past b; the casts keep negative chars
  // out of tolower.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

void SceneManager::Register(std::string name, Builder builder) {
  scenes_[std::move(name)] = std::move(builder);
}

const std::string* SceneManager::Resolve(std::string_view name) const {
  if (auto it = scenes_.find(name); it != scenes_.end()) return &it->first;
  // Keys are tried in sorted order, so the first of several differing only in case wins.
  for (auto& [key, builder] : scenes_)
    if (SameIgnoringCase(key, name)) return &key;
  return nullptr;
}

bool SceneManager::HasScene(std::string_view name) const { return Resolve(name) != nullptr; }

bool SceneManager::LoadScene(std::string_view name) {
  const std::string* found = Resolve(name);
  if (!found) {
    Log::Error("Unknown scene: " + std::string(name));
    return false;
  }
  // Takes the registered spelling, not the caller's.
  pending_ = *found;
  return true;
}

bool SceneManager::ReloadScene() {
  if (active_.empty()) {
    Log::Error("ReloadScene: no scene is loaded");
    return false;
  }
  return LoadScene(active_);
}

SceneManager& SceneManager::Instance() { return Engine::Current().Scenes(); }

}  // namespace siege::engine
