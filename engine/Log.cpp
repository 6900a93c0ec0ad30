/*
 * Sends each message that passes the minimum level to stderr, if echo is on, and then to the
 * registered sinks. One mutex guards the shared state. LogCapture is a sink with a lifetime: it
 * lowers the level to Debug, collects records, and undoes both when destroyed.
 */
#include "engine/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace siege::engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  LogLevel minLevel = LogLevel::Info;
  bool echo = true;
};

LogState& State() {
  // Built on first use, so logging works even while other static objects are being initialised.
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  std::map<int, Sink> sinks;
  bool echo;
  {
    std::lock_guard lock(s.mutex);
    if (level < s.minLevel) return;
    // Sinks are copied under the lock and called after it is released, so a sink may itself log or
    // add and remove sinks without deadlock.
    sinks = s.sinks;
    echo = s.echo;
  }
  LogRecord record{level, std::string(text)};
  if (echo) std::fprintf(stderr, "[%s] %s\n", LevelName(level), record.text.c_str());
  for (auto& [id, sink] : sinks) sink(record);
}

void Log::SetMinLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().minLevel = level;
}

LogLevel Log::MinLevel() {
  std::lock_guard lock(State().mutex);
  return State().minLevel;
}

void Log::SetEchoToStderr(bool echo) {
  std::lock_guard lock(State().mutex);
  State().echo = echo;
}

int Log::AddSink(Sink sink) {
  std::lock_guard lock(State().mutex);
  // Ids are not reused after a removal, so an old id cannot remove a newer sink.
  int id = State().nextId++;
  State().sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(State().mutex);
  State().sinks.erase(id);
}

// The old level is read before the body lowers it. Nested captures must end in reverse order to
// restore it properly.
LogCapture::LogCapture() : previousMin_(Log::MinLevel()) {
  Log::SetMinLevel(LogLevel::Debug);
  sink_ = Log::AddSink([this](const LogRecord& r) { records_.push_back(r); });
}

LogCapture::~LogCapture() {
  // The sink captures this, so it is unregistered before the records are destroyed.
  Log::RemoveSink(sink_);
  Log::SetMinLevel(previousMin_);
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (auto& r : records_)
    if (r.level == level && r.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(std::string_view fragment) const {
  int n = 0;
  for (auto& r : records_)
    if (r.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace siege::engine
