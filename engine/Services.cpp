/*
 * Holds one program-wide set of service pointers; a scope swaps in another and puts the saved copy
 * back, so nested scopes must end in reverse order.
 */
#include "engine/Services.h"

namespace siege::engine {

Services& Services::Current() {
  static Services current;
  return current;
}

ScopedServices::ScopedServices(const Services& services) : previous_(Services::Current()) {
  Services::Current() = services;
}

ScopedServices::~ScopedServices() { Services::Current() = previous_; }

}  // namespace siege::engine
