#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace siege::engine {

// A minimal animator: named bool, integer and trigger parameters and the
// state each layer plays. It keeps what the game asked and nothing moves; the
// drawing reads it. Disabling the component pauses it (Pause / Resume):
// parameters still change, but states only play while it is enabled.
class Animator : public Component {
 public:
  static constexpr int kLayers = 4;

  // A parameter id from its name (stable across runs).
  static int StringToHash(std::string_view name);

  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int id) const;
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int id) const;
  // A trigger stays set until a state consumes it (ConsumeTrigger) or it is reset.
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int id);
  void ResetTrigger(int id);
  // True once per SetTrigger: reading clears it.
  bool ConsumeTrigger(int id);
  // Times the trigger was set since the animator was made.
  int TriggerCount(int id) const;

  // Plays the named state on a layer (0..kLayers-1); refused (false) for a
  // bad layer or while paused.
  bool Play(std::string_view state, int layer = 0);
  const std::string& CurrentState(int layer = 0) const;

  void Pause() { SetEnabled(false); }
  void Resume() { SetEnabled(true); }

  std::string controller;  // name of the controller the look is drawn with
  bool applyRootMotion = false;

 private:
  struct Parameter {
    bool flag = false;
    int value = 0;
    int fired = 0;
  };
  std::map<int, Parameter> parameters_;
  std::array<std::string, kLayers> states_;
};

}  // namespace siege::engine
