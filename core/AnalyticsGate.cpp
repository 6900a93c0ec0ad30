/*
 * Keeps the installed callbacks in two file-level pointers shared by the whole program and
 * forwards events to them.
 */
#include "core/AnalyticsGate.h"

namespace siege::core {

namespace {
AnalyticsGate::EnabledFn g_enabled = nullptr;
AnalyticsGate::TrackFn g_track = nullptr;
}  // namespace

void AnalyticsGate::Install(EnabledFn enabled, TrackFn track) {
  g_enabled = enabled;
  g_track = track;
}

void AnalyticsGate::Uninstall() {
  g_enabled = nullptr;
  g_track = nullptr;
}

bool AnalyticsGate::IsEnabled() { return g_enabled != nullptr && g_track != nullptr && g_enabled(); }

void AnalyticsGate::Track(const std::string& eventId, const Info& info) {
  // g_enabled is not asked here; callers that depend on it check IsEnabled first.
  if (g_track != nullptr) g_track(eventId, info);
}

}  // namespace siege::core
