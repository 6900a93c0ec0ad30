/*
 * Chooses a material by name for a soldier and puts it on all slots of the object's MaterialSet.
 * InitSoldierMaterials has to come first, because it builds the side's name that unfreezing
 * restores for ordinary soldiers. Heroes and bosses instead return to the name recorded at their
 * first freeze. The names must match those put into the shared material library.
 */
#include "legacy/soldiers/SoldierSetMaterials.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Materials.h"
#include "engine/SceneManager.h"
#include "legacy/combat/CombatValue.h"
#include "legacy/soldiers/Soldier.h"

namespace siege::legacy {

void SoldierSetMaterials::RegisterMaterials() {
  auto& library = engine::MaterialLibrary::Instance();
  // The freeze material is registered last, so finding it means the whole set is already there.
  if (library.Has(FreezeMat)) return;
  const engine::Color sides[3] = {engine::Color::Rgb(0x3C8CF0), engine::Color::Rgb(0xE0483A),
                                  engine::Color::Rgb(0x9A52D6)};
  for (int side = 0; side < 3; ++side) {
    const std::string name = std::string(CountryName(static_cast<CountryType>(side))) + "SoldierMat";
    library.Register(name, sides[side]);
    library.Register(name + "Super", sides[side]);
  }
  library.Register("HumanSoldierMatLight", engine::Color::Rgb(0xF4F0E0));
  library.Register("HumanSoldierMatLightSuper", engine::Color::Rgb(0xFFE9A0));
  library.Register(FreezeMat, engine::Color::Rgb(0xA8E4FF));
}

void SoldierSetMaterials::InitSoldierMaterials(Soldier* soldier, CountryType countryType, int level) {
  RegisterMaterials();
  _soldier = soldier;
  _countryType = countryType;
  _colorLevel = level;
  // A Human soldier of level 2 wears "HumanSoldierMatSuper", while a Deity soldier of level 2
  // stays with "DeitySoldierMat".
  if (countryType == CountryType::Human && level > 0) {
    _super = "Super";
    superEffect_ = true;
  }
  if (_soldierMaterial.empty())
    _soldierMaterial = std::string(CountryName(countryType)) + "SoldierMat" + _super;
  if (GetEngine().Scenes().ActiveSceneName() == "merge") {
    SetMergeSceneMaterial();
  } else if (countryType != CountryType::Human) {
    // Serves as the first dressing too: ordinary enemies get their side's material, while a hero
    // or boss that was never frozen has no recorded name and keeps the model's own look.
    UnfreezeMaterial();
  } else {
    Wear(_soldierMaterial);
    // This only arms the effect; UnfreezeMaterial shows it, and only while CombatValue::Relive is
    // false.
    reliveEffect_ = true;
    reliveShown_ = false;
  }
}

void SoldierSetMaterials::SetMergeSceneMaterial() {
  Wear("HumanSoldierMatLight" + _super);
  // Merge-board soldiers are dragged by the board, not hit by its rays.
  blocksPointer_ = false;
}

void SoldierSetMaterials::FreezeMaterial() {
  if (frozen_) return;
  // Must be read before the frozen material goes on, or the frozen look would be recorded as the
  // original.
  if (_originalMaterial.empty()) _originalMaterial = CurrentMaterial();
  Wear(FreezeMat);
  frozen_ = true;
}

void SoldierSetMaterials::UnfreezeMaterial() {
  const Soldier* soldier = _soldier.Get();
  const bool heroLike =
      soldier && (soldier->m_SoldierType == SoldierType::Hero || soldier->m_SoldierType == SoldierType::Boss);
  const std::string& restore = heroLike ? _originalMaterial : _soldierMaterial;
  // Cleared before the early return, so a model with nothing to restore can still be frozen again.
  frozen_ = false;
  if (restore.empty()) return;
  Wear(restore);
  if (_countryType == CountryType::Human && !CombatValue::Relive && reliveEffect_) reliveShown_ = true;
}

std::string SoldierSetMaterials::CurrentMaterial() const {
  const auto* set = GetComponent<engine::MaterialSet>();
  const engine::Material* m = set ? set->First() : nullptr;
  return m ? m->name : "";
}

void SoldierSetMaterials::Wear(const std::string& name) {
  auto* set = GetComponent<engine::MaterialSet>();
  if (!set) set = GetGameObject()->AddComponent<engine::MaterialSet>();
  set->SetAll(name);
}

}  // namespace siege::legacy
