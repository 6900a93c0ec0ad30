/*
 * Looks the store up in the current services on each call, so a replaced store is picked up at
 * once.
 */
#include "progression/ProgressionStore.h"

#include <stdexcept>

#include "engine/Services.h"

namespace siege::progression {

engine::ISettingsStore& Store() {
  engine::ISettingsStore* store = engine::Services::Current().store;
  if (store == nullptr) throw std::logic_error("progression: no settings store in the services");
  return *store;
}

}  // namespace siege::progression
