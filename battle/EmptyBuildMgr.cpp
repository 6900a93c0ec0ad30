/*
 * Switches off the point's collider and marker sprites, then reports it to the registry, if any,
 * without running the base building's set-up.
 */
#include "battle/EmptyBuildMgr.h"

#include "battle/ExpeditionBuildMgr.h"

namespace siege::battle {

void EmptyBuildMgr::Awake() {
  colliderEnabled = false;
  for (const char* name : {"2DSprite", "Sprite"})
    if (auto* child = GetGameObject()->Find(name)) child->SetActive(false);
}

void EmptyBuildMgr::Start() {
  if (auto* r = Registry()) r->OnAddBuild(this);
}

}  // namespace siege::battle
