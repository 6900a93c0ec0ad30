#pragma once

namespace siege::battle {

class SectionData;

// What the battle clock and the mission banner need of the battle scene's
// root: the record in play, whether a tutorial step runs, and the one way to
// end the battle. The scene root implements it and hands itself to them; it
// must outlive them (both are objects of the same scene).
class IExpeditionScene {
 public:
  virtual ~IExpeditionScene() = default;

  // The record of the level being played; nullptr when the level has none.
  virtual const SectionData* OnGetCurrentSectionData() const = 0;
  virtual bool IsShowGuide() const = 0;
  // Ends the battle once (later calls do nothing) and raises "OnCompletedGame".
  virtual void OnCompleteGame(bool isWin) = 0;
};

}  // namespace siege::battle
