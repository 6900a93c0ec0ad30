#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Canvas2D.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SpriteAtlas.h"
#include "engine/sdl/TextCache.h"
#include "engine/sdl/TextRasterizer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;

namespace siege::engine {

// The SDL drawing back-end: either a resizable portrait window or an
// off-screen surface drawn by SDL's software renderer (no display needed).
// Both draw through the same code.
class Renderer : public Canvas2D {
 public:
  // Throws std::runtime_error when SDL cannot make the window or the font is missing.
  static std::unique_ptr<Renderer> CreateWindowed(const std::string& title, int width = 540,
                                                  int height = 960);
  static std::unique_ptr<Renderer> CreateHeadless(int width = 540, int height = 960);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool IsHeadless() const { return window_ == nullptr; }
  // Picks up the window size and paints the letterbox bars.
  void BeginFrame(Color bars = Color::Rgb(0x0E0B16));
  void Present();
  // Carries out any drawing SDL still holds back (the software frame is then complete).
  void Flush();
  // Writes what has been drawn so far; false (and logged) on failure.
  bool SavePng(const std::filesystem::path& path);
  // A pixel of the frame, in window pixels.
  Color ReadPixel(int x, int y);

  const ReferenceCanvas& Mapping() const override { return mapping_; }
  void Clear(Color color) override;
  void FillRect(const RectF& rect, Color color) override;
  void FillRoundedRect(const RectF& rect, float radius, Color color) override;
  void FillCircle(Vec2 centre, float radius, Color color) override;
  void DrawRing(Vec2 centre, float radius, float thickness, Color color) override;
  void DrawLine(Vec2 a, Vec2 b, Color color, float width = 2) override;
  void FillPolygon(const std::vector<Vec2>& points, Color color) override;
  void DrawSprite(std::string_view name, const RectF& rect, const DrawParams& params = {}) override;
  void DrawText(std::string_view text, const TextStyle& style, const RectF& box,
                const DrawParams& params = {}) override;
  Vec2 MeasureText(std::string_view text, const TextStyle& style) override;
  void DrawStaticLayer(std::string_view key, const std::function<void(Canvas2D&)>& paint) override;
  void PushClip(const RectF& rect) override;
  void PopClip() override;
  // Static layers and stamps are made again on next use (after the window
  // system lost their target textures).
  void DropRenderTargets();
  long LayerPaints() const { return layerPaints_; }
  long StampsMade() const { return stampsMade_; }

  SpriteAtlas& Sprites() { return *sprites_; }
  TextCache& Texts() { return *texts_; }
  TextRasterizer& Rasterizer() { return *rasterizer_; }
  SDL_Window* Window() const { return window_; }
  SDL_Renderer* Sdl() const { return renderer_; }

 private:
  Renderer(SDL_Window* window, SDL_Surface* surface, SDL_Renderer* renderer);
  // stampId: the atlas id of texture, or 0 when it must not be stamped.
  void DrawTextureQuad(SDL_Texture* texture, int texW, int texH, const RectF& windowRect, const DrawParams& p,
                       uint64_t stampId = 0);
  bool DrawStamp(SDL_Texture* texture, uint64_t stampId, const SDL_Rect& dst, Color tint);
  void DropStamps();
  void DropLayers();
  void ApplyClip();
  void FillWindowRect(const RectF& windowRect, Color color);
  // Whether every pixel of the current target in the rect is (all but) opaque.
  bool IsOpaque(const RectF& windowRect);

  // A sprite texture copied at the exact pixel size and tint it is drawn
  // with: the software renderer then blits without scaling or modulation.
  struct StampKey {
    uint64_t id;
    int width, height;
    uint32_t tint;
    bool operator==(const StampKey&) const = default;
  };
  struct StampKeyHash {
    size_t operator()(const StampKey& k) const {
      uint64_t h = k.id * 0x9E3779B97F4A7C15ull;
      h ^= (uint64_t(uint32_t(k.width)) << 32 | uint32_t(k.height)) + 0x7F4A7C15ull + (h << 6) + (h >> 2);
      h ^= k.tint + 0x9E3779B9ull + (h << 6) + (h >> 2);
      return size_t(h);
    }
  };
  struct Stamp {
    StampKey key;
    SDL_Texture* texture = nullptr;  // null until the size is seen a second time
  };

  struct Layer {
    std::string key;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool opaque = false;  // copied without blending
  };

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless target
  SDL_Renderer* renderer_ = nullptr;
  ReferenceCanvas mapping_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<TextRasterizer> rasterizer_;
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<SpriteAtlas> sprites_;
  std::vector<RectF> clips_;   // window pixels
  std::vector<Layer> layers_;  // most recently used first
  std::list<Stamp> stamps_;    // most recently used first
  std::unordered_map<StampKey, std::list<Stamp>::iterator, StampKeyHash> stampIndex_;
  size_t stampPixels_ = 0;
  long stampsMade_ = 0;
  bool software_ = false;
  bool inLayer_ = false;
  long layerPaints_ = 0;
  bool ownsVideo_ = false;
};

}  // namespace siege::engine
