#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace siege::engine {

class Engine;

// Scenes by name, each made by a builder that creates its objects. A load
// asked during a frame happens at that frame's end (the frame finishes
// first): every root not kept with DontDestroyOnLoad is destroyed, then the
// builder runs. Objects of the new scene awake when the build is complete and
// start in the next frame. Static state of the program is untouched.
class SceneManager {
 public:
  using Builder = std::function<void(Engine&)>;

  void Register(std::string name, Builder builder);
  bool HasScene(std::string_view name) const;

  // Schedules the load. An unknown name logs "Unknown scene: <name>" and
  // returns false; the current scene stays, and so does a load already
  // scheduled. A second load in one frame replaces the first. Names match
  // exactly, else without regard to ASCII letter case ("Merge" finds "merge").
  bool LoadScene(std::string_view name);
  bool ReloadScene();

  // "" before the first load.
  const std::string& ActiveSceneName() const { return active_; }
  const std::optional<std::string>& PendingScene() const { return pending_; }

  // The current engine's scenes.
  static SceneManager& Instance();

 private:
  friend class Engine;
  const std::string* Resolve(std::string_view name) const;

  std::map<std::string, Builder, std::less<>> scenes_;
  std::string active_;
  std::optional<std::string> pending_;
};

}  // namespace siege::engine
