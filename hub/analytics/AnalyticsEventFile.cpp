/*
 * Builds one JSON object for each analytics event, hands a copy to the capture that is current, if
 * there is one, and appends the object as a line to the open file. The open file and the current
 * capture are process-wide statics that Write looks up on every call. With no file open a line
 * still reaches the capture; with neither it is dropped.
 */
#include "hub/analytics/AnalyticsEventFile.h"

#include <fstream>
#include <memory>

#include "engine/Log.h"
#include "hub/analytics/AnalyticsTime.h"

namespace siege::hub {

namespace {

struct OpenFile {
  std::filesystem::path path;
  std::ofstream out;
  bool failed = false;  // a write failed; logged once until it works again
};

std::unique_ptr<OpenFile>& File() {
  static std::unique_ptr<OpenFile> file;
  return file;
}

AnalyticsLinesCapture*& Capture() {
  static AnalyticsLinesCapture* capture = nullptr;
  return capture;
}

}  // namespace

bool AnalyticsEventFile::Open(const std::filesystem::path& path) {
  auto file = std::make_unique<OpenFile>();
  file->path = path;
  // Append mode keeps the lines of earlier runs, and binary mode keeps '\n' a single byte on
  // Windows too.
  file->out.open(path, std::ios::app | std::ios::binary);
  if (!file->out) {
    engine::Log::Error("[QXHub]analytics file cannot be opened: " + path.string());
    // A failed open also closes the file that was open before, so later lines do not go on landing
    // in the old path.
    File().reset();
    return false;
  }
  File() = std::move(file);
  return true;
}

void AnalyticsEventFile::Close() { File().reset(); }

bool AnalyticsEventFile::IsOpen() { return File() != nullptr; }

void AnalyticsEventFile::Write(AnalyticsVendor vendor, const std::string& event,
                               nlohmann::ordered_json properties) {
  nlohmann::ordered_json line;
  line["time"] = NowDateTimeText();
  line["vendor"] = VendorName(vendor);
  line["event"] = event;
  line["properties"] = std::move(properties);
  // The copy is taken before the file is looked up, so a capture works without an open file.
  if (AnalyticsLinesCapture* capture = Capture()) capture->lines_.push_back(line);
  OpenFile* file = File().get();
  if (!file) return;
  // Texts that are not UTF-8 are written with replacement characters rather than dropping the line.
  file->out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  // Without the flush a line could sit in the stream's buffer and its failure would show only at
  // some later write, not in the check below.
  file->out.flush();
  if (!file->out) {
    if (!file->failed) engine::Log::Error("[QXHub]analytics file cannot be written: " + file->path.string());
    file->failed = true;
    // The stream refuses all output while its error bits are set; clearing them lets the next
    // Write try again.
    file->out.clear();
  } else {
    file->failed = false;
  }
}

// Captures nest as a stack: the newest one gets the lines and its destructor puts the one before
// it back. They must therefore end in the reverse order of their creation, or Capture() would be
// left pointing at a dead object.
AnalyticsLinesCapture::AnalyticsLinesCapture() : previous_(Capture()) { Capture() = this; }

AnalyticsLinesCapture::~AnalyticsLinesCapture() { Capture() = previous_; }

std::vector<nlohmann::ordered_json> AnalyticsLinesCapture::Of(AnalyticsVendor vendor) const {
  std::vector<nlohmann::ordered_json> out;
  for (const auto& line : lines_)
    if (line["vendor"] == VendorName(vendor)) out.push_back(line);
  return out;
}

}  // namespace siege::hub
