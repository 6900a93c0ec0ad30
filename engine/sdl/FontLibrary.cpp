/*
 * Finds the font files, opens them on demand at each pixel size, and keeps both the open fonts and
 * the measured advances for the library's lifetime. Every measurement goes through Get, so it uses
 * the same font that drawing would. Nothing is evicted, so each new combination of size, weight
 * and outline keeps another font open.
 */
#include "engine/sdl/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/Log.h"

namespace siege::engine {

namespace {

// Asks fontconfig for the pattern and writes file and index only on success. Fontconfig answers
// with its closest font even when the wanted one is absent, so the family name must contain "CJK"
// for the match to count.
bool Match(const char* pattern, std::filesystem::path& file, long& index) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return false;
  bool found = false;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (pat) {
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pat, &result);
    if (match) {
      FcChar8* path = nullptr;
      FcChar8* family = nullptr;
      int idx = 0;
      if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
          FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
          std::string(reinterpret_cast<char*>(family)).find("CJK") != std::string::npos) {
        FcPatternGetInteger(match, FC_INDEX, 0, &idx);
        // Copied into the path before the match is destroyed, because the string belongs to that
        // pattern.
        file = reinterpret_cast<char*>(path);
        index = idx;
        found = true;
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  FcConfigDestroy(config);
  return found;
}

}  // namespace

FontLibrary::FontFiles FontLibrary::Find() {
  FontFiles files;
  // An empty variable counts as unset. Files named this way use face index 0.
  if (const char* env = std::getenv("SIEGE_FONT"); env && *env) {
    files.regular = env;
    const char* bold = std::getenv("SIEGE_FONT_BOLD");
    files.bold = bold && *bold ? std::filesystem::path(bold) : files.regular;
    if (!std::filesystem::exists(files.regular))
      throw std::runtime_error("SIEGE_FONT names a missing file: " + files.regular.string());
    return files;
  }
  if (!Match("Noto Sans CJK SC:style=Regular", files.regular, files.regularIndex))
    throw std::runtime_error(
        "no CJK font found: install fonts-noto-cjk (tools/setup) or set SIEGE_FONT to a .ttf/.ttc file");
  // A missing bold face is no error: the regular one takes its place, along with its index, which
  // selects the face inside a collection file.
  if (!Match("Noto Sans CJK SC:style=Bold", files.bold, files.boldIndex)) {
    files.bold = files.regular;
    files.boldIndex = files.regularIndex;
  }
  return files;
}

FontLibrary::FontLibrary(FontFiles files) : files_(std::move(files)) {
  // If this throws, the destructor does not run, so TTF_Quit is not called for a failed start.
  if (TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init failed: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
  // Fonts must be closed before TTF_Quit shuts the library down.
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  TTF_Quit();
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold, int outline) {
  // Sizes of zero or less are opened as 1 and share that cache entry.
  pixelSize = std::max(1, pixelSize);
  auto key = std::make_tuple(pixelSize, bold, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const auto& path = bold ? files_.bold : files_.regular;
  long index = bold ? files_.boldIndex : files_.regularIndex;
  TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixelSize, index);
  if (!font) throw std::runtime_error("cannot open font " + path.string() + ": " + TTF_GetError());
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // The outline is a setting of the font object itself, which is why it is part of the key:
  // changing a shared font would alter the plain glyphs too.
  if (outline > 0) TTF_SetFontOutline(font, outline);
  fonts_[key] = font;
  return font;
}

float FontLibrary::Advance(char32_t cp, int pixelSize, bool bold) {
  // Bit 0 holds the weight, the next 23 bits the size, and the code point lies above them. Size 16
  // in bold puts 33 in the low bits.
  uint64_t key = (uint64_t(cp) << 24) | (uint64_t(pixelSize & 0x7FFFFF) << 1) | (bold ? 1 : 0);
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  int minx, maxx, miny, maxy, advance = 0;
  // A glyph that cannot be measured gets width 0, and that result is cached as well. A font that
  // cannot be opened throws from Get instead.
  if (TTF_GlyphMetrics32(Get(pixelSize, bold), uint32_t(cp), &minx, &maxx, &miny, &maxy, &advance) != 0)
    advance = 0;
  return advances_[key] = float(advance);
}

int FontLibrary::LineSkip(int pixelSize, bool bold) { return TTF_FontLineSkip(Get(pixelSize, bold)); }
int FontLibrary::Ascent(int pixelSize, bool bold) { return TTF_FontAscent(Get(pixelSize, bold)); }

}  // namespace siege::engine
