/*
 * Runs timed callbacks for the hub on one persistent engine object and writes its time-stamped log
 * lines. Both delay calls go through StartDelay, which finds or creates the host and starts the
 * After coroutine on it. The file-level handle g_instance is the link between the parts: Awake
 * fills it, OnDestroy empties it, and Instance reads it. Without a running engine a delay is
 * logged and its action is not run.
 */
#include "hub/settings/QXHubBehaviour.h"

#include <chrono>
#include <ctime>
#include <string>

#include "engine/Engine.h"
#include "engine/FrameTime.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/WallClock.h"

namespace siege::hub {

namespace {

engine::Handle<QXHubBehaviour> g_instance;
QXLogLevel g_level = QXLogLevel::ERROR;

// Adds the zone offset to the UTC seconds first, so gmtime_r yields local time without the
// system's time zone: 0 s with an offset of 28800 s prints "1970-01-01 08:00:00". Without a wall
// clock the stamp is empty and the line starts at " - QXHub".
std::string LocalStamp() {
  const engine::IWallClock* clock = engine::Services::Current().wallClock;
  if (!clock) return "";
  std::int64_t now = clock->NowUnixSeconds();
  std::time_t local = static_cast<std::time_t>(now + clock->LocalOffsetSeconds(now));
  std::tm tm{};
  gmtime_r(&local, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

std::string Line(std::string_view tag, std::string_view message) {
  return LocalStamp() + " - QXHub / " + std::string(tag) + ": " + std::string(message);
}

// The parameters are taken by value because the coroutine outlives its caller's arguments; a
// reference would dangle after the first suspension.
engine::Routine After(std::function<void()> action, double wait, bool unscaled) {
  co_await (unscaled ? engine::WaitRealSeconds(wait) : engine::WaitGameSeconds(wait));
  if (action) action();
}

engine::Routine StartDelay(std::function<void()> action, double wait, bool unscaled) {
  QXHubBehaviour* host = QXHubBehaviour::Instance();
  if (!host) {
    engine::Log::Error("[QXHub] no engine runs: a hub delay was dropped");
    return {};
  }
  return host->StartRoutine(After(std::move(action), wait, unscaled));
}

}  // namespace

void QXLog::SetLogLevel(QXLogLevel level) { g_level = level; }
QXLogLevel QXLog::Level() { return g_level; }
void QXLog::Log(std::string_view tag, std::string_view message) { engine::Log::Info(Line(tag, message)); }
void QXLog::LogWarning(std::string_view tag, std::string_view message) {
  engine::Log::Warning(Line(tag, message));
}
void QXLog::LogError(std::string_view tag, std::string_view message) {
  engine::Log::Error(Line(tag, message));
}

QXHubBehaviour* QXHubBehaviour::Instance() {
  if (g_instance) return g_instance.Get();
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (!engine) return nullptr;
  engine::GameObject* go = engine->CreateObject(kObjectName);
  // Awake sets g_instance, so it must have run by the time the handle is read below.
  go->AddComponent<QXHubBehaviour>();
  engine->DontDestroyOnLoad(go);
  return g_instance.Get();
}

engine::Routine QXHubBehaviour::InvokeAfter(std::function<void()> action, double wait) {
  return StartDelay(std::move(action), wait, false);
}

engine::Routine QXHubBehaviour::InvokeAfterUnscaled(std::function<void()> action, double wait) {
  return StartDelay(std::move(action), wait, true);
}

double QXHubBehaviour::UnscaledNow() {
  const engine::FrameTime* time = engine::Services::Current().time;
  return time ? time->UnscaledTime() : 0.0;
}

void QXHubBehaviour::Awake() {
  if (g_instance && g_instance.Get() != this) {
    GetEngine().Destroy(this);
    return;
  }
  g_instance = this;
  engine::Log::Info(std::string("初始化QXHub v") + kVersion);
}

void QXHubBehaviour::OnDestroy() {
  // A duplicate host also ends up here; the comparison keeps it from clearing the handle of the
  // first host.
  if (g_instance.Get() == this) g_instance.Reset();
}

}  // namespace siege::hub
