#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "legacy/soldiers/SoldierTypes.h"

namespace siege::legacy {

class Soldier;

// A soldier's look: its side's material (the "Super" variant for a player
// soldier of colour level above 0, with its effect), the relive effect of
// the player's soldiers, the frozen look of the ice buff and the light look
// of the merge board. The model's slots are the object's MaterialSet.
class SoldierSetMaterials : public engine::Component {
 public:
  static constexpr const char* FreezeMat = "HumanSoldierMatFreeze";

  void InitSoldierMaterials(Soldier* soldier, CountryType countryType, int level);
  void SetMergeSceneMaterial();
  void FreezeMaterial();
  // Puts back the material the frozen look replaced: the model's own for a
  // hero or boss, the side's for the others.
  void UnfreezeMaterial();

  // What the model wears now ("" before any).
  std::string CurrentMaterial() const;
  const std::string& SideMaterial() const { return _soldierMaterial; }
  bool Frozen() const { return frozen_; }
  bool SuperEffectShown() const { return superEffect_; }
  bool ReliveEffectShown() const { return reliveShown_; }
  bool HasReliveEffect() const { return reliveEffect_; }
  bool BlocksPointer() const { return blocksPointer_; }

  // The material names the looks use, registered with their tints.
  static void RegisterMaterials();

 private:
  void Wear(const std::string& name);
  engine::Handle<Soldier> _soldier;
  CountryType _countryType = CountryType::Human;
  int _colorLevel = 0;
  std::string _originalMaterial, _soldierMaterial, _super;
  bool frozen_ = false, superEffect_ = false, reliveEffect_ = false, reliveShown_ = false;
  bool blocksPointer_ = true;
};

}  // namespace siege::legacy
