/*
 * Links each new adaptor to the one before it, so destroying the latest makes its predecessor
 * current again.
 */
#include "hub/AnalyticsSensors.h"

namespace siege::hub {

namespace {
AnalyticsSensors* g_current = nullptr;
}

AnalyticsSensors::AnalyticsSensors() : previous_(g_current) { g_current = this; }

AnalyticsSensors::~AnalyticsSensors() {
  if (g_current == this) g_current = previous_;
}

AnalyticsSensors* AnalyticsSensors::Current() { return g_current; }

}  // namespace siege::hub
