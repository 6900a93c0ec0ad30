#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace siege::engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogRecord {
  LogLevel level;
  std::string text;
};

// Process-wide logger. Game code logs the texts the design fixes; tests read
// them back through LogCapture.
class Log {
 public:
  using Sink = std::function<void(const LogRecord&)>;

  static void Write(LogLevel level, std::string_view text);
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Records below this level are dropped before reaching any sink.
  static void SetMinLevel(LogLevel level);
  static LogLevel MinLevel();
  static void SetEchoToStderr(bool echo);

  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Collects every record written while it lives (all levels).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogRecord>& Records() const { return records_; }
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear() { records_.clear(); }

 private:
  std::vector<LogRecord> records_;
  int sink_ = 0;
  LogLevel previousMin_;
};

}  // namespace siege::engine
