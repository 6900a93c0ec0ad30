/*
 * Stores animation parameters by hashed name and a state name per layer for others to read. Bools
 * and triggers share one flag per id, so a name should serve as only one of them.
 */
#include "engine/Animator.h"

namespace siege::engine {

int Animator::StringToHash(std::string_view name) {
  // 32-bit FNV-1a; unsigned arithmetic makes the overflow wrap predictably.
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return static_cast<int>(h);
}

void Animator::SetBool(int id, bool value) { parameters_[id].flag = value; }

bool Animator::GetBool(int id) const {
  // Looked up with find, so asking for an unknown parameter yields false without adding an entry.
  auto it = parameters_.find(id);
  return it != parameters_.end() && it->second.flag;
}

void Animator::SetInteger(int id, int value) { parameters_[id].value = value; }

int Animator::GetInteger(int id) const {
  auto it = parameters_.find(id);
  return it == parameters_.end() ? 0 : it->second.value;
}

void Animator::SetTrigger(int id) {
  Parameter& p = parameters_[id];
  p.flag = true;
  // Two sets before a consume raise the count by 2 but can be consumed only once.
  ++p.fired;
}

void Animator::ResetTrigger(int id) { parameters_[id].flag = false; }

bool Animator::ConsumeTrigger(int id) {
  auto it = parameters_.find(id);
  if (it == parameters_.end() || !it->second.flag) return false;
  it->second.flag = false;
  return true;
}

int Animator::TriggerCount(int id) const {
  auto it = parameters_.find(id);
  return it == parameters_.end() ? 0 : it->second.fired;
}

bool Animator::Play(std::string_view state, int layer) {
  if (layer < 0 || layer >= kLayers || !Enabled()) return false;
  states_[static_cast<std::size_t>(layer)] = std::string(state);
  return true;
}

const std::string& Animator::CurrentState(int layer) const {
  static const std::string none;
  return layer < 0 || layer >= kLayers ? none : states_[static_cast<std::size_t>(layer)];
}

}  // namespace siege::engine
