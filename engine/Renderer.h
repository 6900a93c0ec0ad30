#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Canvas2D.h"
#include "engine/FontLibrary.h"
#include "engine/SpriteAtlas.h"
#include "engine/TextCache.h"
#include "engine/TextRasterizer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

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
  void PushClip(const RectF& rect) override;
  void PopClip() override;

  SpriteAtlas& Sprites() { return *sprites_; }
  TextCache& Texts() { return *texts_; }
  TextRasterizer& Rasterizer() { return *rasterizer_; }
  SDL_Window* Window() const { return window_; }
  SDL_Renderer* Sdl() const { return renderer_; }

 private:
  Renderer(SDL_Window* window, SDL_Surface* surface, SDL_Renderer* renderer);
  void DrawTextureQuad(struct SDL_Texture* texture, int texW, int texH, const RectF& windowRect,
                       const DrawParams& p);
  void ApplyClip();

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless target
  SDL_Renderer* renderer_ = nullptr;
  ReferenceCanvas mapping_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<TextRasterizer> rasterizer_;
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<SpriteAtlas> sprites_;
  std::vector<RectF> clips_;  // window pixels
  bool ownsVideo_ = false;
};

}  // namespace siege::engine
