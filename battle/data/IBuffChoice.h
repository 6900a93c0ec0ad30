#pragma once

#include <functional>
#include <string>
#include <vector>

namespace siege::battle {

// The buff choice before a campaign battle, as the simulator, the bot and
// scripts see it: the one way to take, re-roll or close an offer. Built by
// battle_heroes; at most one lives, for its battle scene.
class IBuffChoice {
 public:
  virtual ~IBuffChoice() = default;

  // An offer is up (first or second pick) and waits for an answer.
  virtual bool IsOpen() const = 0;
  // 1 or 2 while open, else 0.
  virtual int PickNumber() const = 0;
  // The ids of the offer, left to right; 0 for an empty place.
  virtual std::vector<int> OfferedIds() const = 0;
  // Takes offer n (1 to 3) of the open pick, as a paid reward card does; false
  // with the reason in error when there is no open pick or no buff there.
  virtual bool Take(int n, std::string& error) = 0;
  // Replaces the second pick's offer; false when the second pick is not open.
  virtual bool ReRoll(std::string& error) = 0;
  // Closes the open pick without taking anything; the battle begins.
  virtual void Close() = 0;

  // The live choice, or nullptr.
  static IBuffChoice* Current() { return current_; }
  static void SetCurrent(IBuffChoice* choice) { current_ = choice; }

  // Without a screen to show it on, nobody could answer a choice and it
  // closes at once (the battle starts without buffs). A simulator that
  // answers from its script sets this so the choice opens anyway.
  static inline bool openWithoutScreen = false;
  // Each offer as it comes up: pick number and ids (re-rolls included).
  static inline std::function<void(int pick, const std::vector<int>& ids)> onOffer;

 private:
  static inline IBuffChoice* current_ = nullptr;
};

}  // namespace siege::battle
