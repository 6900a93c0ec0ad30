/*
 * Keeps a handle to the PrefabManager that awoke last; destroying an older one leaves that handle
 * alone.
 */
#include "shell/PrefabManager.h"

namespace siege::shell {

namespace {
engine::Handle<PrefabManager> g_instance;
}

PrefabManager* PrefabManager::Instance() { return g_instance.Get(); }

void PrefabManager::Awake() { g_instance = this; }

void PrefabManager::OnDestroy() {
  if (g_instance.Get() == this) g_instance.Reset();
}

}  // namespace siege::shell
