/*
 * Awake switches off the point's collider and pictures, and Start files it with the registry, or
 * logs an error and leaves it unfiled when there is none.
 */
#include "battle/buildings/EmptyBuildMgr.h"

#include "battle/buildings/BoxCollider.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "engine/Log.h"

namespace siege::battle {

void EmptyBuildMgr::Awake() {
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
  colliderEnabled = false;
  // Either child may be missing.
  for (const char* name : {"2DSprite", "Sprite"})
    if (auto* child = GetGameObject()->Find(name)) child->SetActive(false);
}

void EmptyBuildMgr::Start() {
  if (auto* r = Registry())
    r->OnAddBuild(this);
  else
    engine::Log::Error("Empty point without a registry: " + GetGameObject()->Path());
}

}  // namespace siege::battle
