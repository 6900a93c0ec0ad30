#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <tuple>
#include <unordered_map>

struct _TTF_Font;

namespace siege::engine {

// The interface font (Noto Sans CJK SC, regular and bold) opened at the
// pixel sizes asked for. SIEGE_FONT (and SIEGE_FONT_BOLD) override the
// fontconfig look-up.
class FontLibrary {
 public:
  struct FontFiles {
    std::filesystem::path regular;
    long regularIndex = 0;
    std::filesystem::path bold;
    long boldIndex = 0;
  };
  // Throws std::runtime_error when no usable font is found.
  static FontFiles Find();

  explicit FontLibrary(FontFiles files);
  FontLibrary() : FontLibrary(Find()) {}
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  const FontFiles& Files() const { return files_; }
  // Owned by the library; outline > 0 gives a font drawing the glyph outline.
  _TTF_Font* Get(int pixelSize, bool bold, int outline = 0);
  float Advance(char32_t cp, int pixelSize, bool bold);
  int LineSkip(int pixelSize, bool bold);
  int Ascent(int pixelSize, bool bold);

 private:
  FontFiles files_;
  std::map<std::tuple<int, bool, int>, _TTF_Font*> fonts_;
  std::unordered_map<uint64_t, float> advances_;
};

}  // namespace siege::engine
