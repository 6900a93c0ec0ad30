#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace siege::engine::testing {

// Writes "<tag>:<callback>" for every life-cycle call into a shared log.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 protected:
  void Note(const char* what) { log_.push_back(tag_ + ":" + what); }
  std::vector<std::string>& log_;
  std::string tag_;
};

// Runs a callback from Update (once per frame) for mid-frame changes.
class OnUpdate : public Component {
 public:
  explicit OnUpdate(std::function<void(int frame)> fn) : fn_(std::move(fn)) {}
  void Update() override { fn_(static_cast<int>(GetEngine().Time().FrameCount())); }

 private:
  std::function<void(int)> fn_;
};

// A component that only hosts routines.
class RoutineBox : public Component {};

}  // namespace siege::engine::testing
