/*
 * Draws the reference-unit canvas through SDL, into a window or an off-screen surface. Calls are
 * mapped to window pixels, and sprites, rounded shapes and text go through cached textures that
 * end up in DrawTextureQuad, while plain rectangles, lines and polygons go straight to SDL. Two
 * further caches save work: stamps keep scaled and tinted copies for the software renderer, and
 * static layers keep whole painted pictures. Both live in target textures and must be dropped when
 * the size changes or the device loses them. BeginFrame must come first in a frame, since it
 * refreshes the mapping and resets the clips.
 */
#include "engine/sdl/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Log.h"

namespace siege::engine {

namespace {

SDL_FRect ToSdl(const RectF& r) { return SDL_FRect{r.x, r.y, r.w, r.h}; }

// The texture coordinates stay zero because the geometry drawn here has no texture.
SDL_Vertex Vertex(Vec2 p, Color c) {
  return SDL_Vertex{SDL_FPoint{p.x, p.y}, SDL_Color{c.r, c.g, c.b, c.a}, SDL_FPoint{0, 0}};
}

}  // namespace

std::unique_ptr<Renderer> Renderer::CreateWindowed(const std::string& title, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("cannot start video: ") + SDL_GetError());
  // SDL reads this hint when a texture is created, so it has to be set before any texture is made;
  // "1" asks for linear filtering.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_RESIZABLE);
  if (!window) {
    // The message is copied before the clean-up, because later SDL calls may overwrite it.
    std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open the window: " + error);
  }
  SDL_SetWindowMinimumSize(window, 270, 480);
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) {
    Log::Info("no accelerated renderer, drawing in software");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) {
    std::string error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot create a renderer: " + error);
  }
  std::unique_ptr<Renderer> r(new Renderer(window, nullptr, renderer));
  // Tells the destructor to balance the SDL_InitSubSystem above. A headless renderer never starts
  // video, so it leaves this false.
  r->ownsVideo_ = true;
  return r;
}

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // A zero or negative size becomes 1, so a surface can still be made.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
  if (!surface) throw std::runtime_error(std::string("cannot create the frame surface: ") + SDL_GetError());
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    SDL_FreeSurface(surface);
    throw std::runtime_error(std::string("cannot create the software renderer: ") + SDL_GetError());
  }
  return std::unique_ptr<Renderer>(new Renderer(nullptr, surface, renderer));
}

// Takes ownership of the handles, including when it throws.
Renderer::Renderer(SDL_Window* window, SDL_Surface* surface, SDL_Renderer* renderer)
    : window_(window), surface_(surface), renderer_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  // True for the headless surface and also for a window that fell back to software drawing; it
  // decides whether stamps are used.
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  mapping_.SetWindowSize(w, h);
  // The destructor does not run for an object whose constructor throws, so the SDL handles must be
  // freed by hand here.
  try {
    fonts_ = std::make_unique<FontLibrary>();
  } catch (...) {
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    throw;
  }
  // The order matters: the rasterizer refers to the fonts, and the text cache to the rasterizer.
  // The destructor takes them down in reverse.
  rasterizer_ = std::make_unique<TextRasterizer>(*fonts_);
  texts_ = std::make_unique<TextCache>(renderer_, *rasterizer_);
  sprites_ = std::make_unique<SpriteAtlas>(renderer_);
}

Renderer::~Renderer() {
  // SDL_DestroyRenderer also frees the renderer's remaining textures, so everything that holds
  // textures has to let go of them before it runs.
  DropRenderTargets();
  sprites_.reset();
  texts_.reset();
  rasterizer_.reset();
  fonts_.reset();
  SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Renderer::BeginFrame(Color bars) {
  int w = 0, h = 0;
  // The size is polled each frame, so a resize is noticed here without handling a window event.
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (w != mapping_.WindowWidth() || h != mapping_.WindowHeight()) {
    mapping_.SetWindowSize(w, h);
    // Sizes changed: old labels and sprites would be drawn blurred.
    texts_->Clear();
    sprites_->Clear();
    DropRenderTargets();
  }
  // A PushClip left without its PopClip in the last frame must not cut this one.
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, bars.r, bars.g, bars.b, 255);
  SDL_RenderClear(renderer_);
  // From here on drawing is held to the viewport, so nothing can paint over the bars just cleared.
  ApplyClip();
}

void Renderer::Present() {
  // Without a window there is nothing to show; the surface itself is the frame.
  if (window_) SDL_RenderPresent(renderer_);
}

void Renderer::Flush() { SDL_RenderFlush(renderer_); }

// A headless frame is saved straight from its surface. A windowed one is first read back into a
// temporary surface, which has to happen before Present, as SDL leaves the back buffer undefined
// afterwards.
bool Renderer::SavePng(const std::filesystem::path& path) {
  SDL_Surface* shot = surface_;
  if (!shot) {
    int w = mapping_.WindowWidth(), h = mapping_.WindowHeight();
    shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
      Log::Error(std::string("cannot read the frame: ") + SDL_GetError());
      if (shot) SDL_FreeSurface(shot);
      return false;
    }
  } else {
    // SDL batches its commands, so the surface may lack the latest drawing until this runs.
    SDL_RenderFlush(renderer_);
  }
  std::error_code ec;
  // An error here is not reported on its own; if the folder is missing, the save below fails and
  // is logged.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  bool ok = IMG_SavePNG(shot, path.string().c_str()) == 0;
  if (!ok) Log::Error("cannot write " + path.string() + ": " + IMG_GetError());
  // Only the temporary copy is freed; surface_ stays with the renderer.
  if (shot != surface_) SDL_FreeSurface(shot);
  return ok;
}

Color Renderer::ReadPixel(int x, int y) {
  SDL_Rect r{x, y, 1, 1};
  uint32_t px = 0;
  SDL_RenderFlush(renderer_);
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) return colors::Transparent;
  // ARGB8888 packs alpha in the top byte: 0xFF1B1626 gives red 0x1B, green 0x16, blue 0x26 and
  // alpha 0xFF.
  return Color(uint8_t(px >> 16), uint8_t(px >> 8), uint8_t(px), uint8_t(px >> 24));
}

// Starts from the viewport and narrows it by each pushed rectangle, so an inner clip can never
// show more than an outer one. Must be called after every change to clips_ and after switching
// targets.
void Renderer::ApplyClip() {
  RectF clip = mapping_.Viewport();
  for (const RectF& c : clips_) clip = clip.Intersect(c);
  SDL_Rect r{int(std::floor(clip.x)), int(std::floor(clip.y)), int(std::ceil(clip.w)),
             int(std::ceil(clip.h))};
  SDL_RenderSetClipRect(renderer_, &r);
}

void Renderer::PushClip(const RectF& rect) {
  clips_.push_back(mapping_.ToWindow(rect));
  ApplyClip();
}

void Renderer::PopClip() {
  // A PopClip without a matching push is ignored, and the clip stays at the viewport.
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void Renderer::FillWindowRect(const RectF& windowRect, Color color) {
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_FRect r = ToSdl(windowRect);
  // An opaque fill looks the same unblended, and the software renderer then
  // fills rows instead of blending every pixel.
  if (color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRectF(renderer_, &r);
  if (color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Fills only the viewport, so the letterbox bars from BeginFrame remain.
void Renderer::Clear(Color color) { FillWindowRect(mapping_.Viewport(), color); }

void Renderer::FillRect(const RectF& rect, Color color) { FillWindowRect(mapping_.ToWindow(rect), color); }

void Renderer::DropStamps() {
  for (Stamp& s : stamps_)
    if (s.texture) SDL_DestroyTexture(s.texture);
  stamps_.clear();
  stampIndex_.clear();
  stampPixels_ = 0;
}

// Draws a sprite from a ready-made copy at its exact size and tint. The first sight of a key only
// records it, the second makes the copy, and later ones reuse it. False means nothing was drawn
// and the caller must draw the texture itself.
bool Renderer::DrawStamp(SDL_Texture* texture, uint64_t stampId, const SDL_Rect& dst, Color tint) {
  // Eight times 2^20 pixels is about 32 MB at four bytes each, or some 838 stamps of 100 by 100.
  constexpr size_t kMaxStamps = 4096, kMaxStampPixels = size_t(8) << 20;
  const StampKey key{stampId, dst.w, dst.h,
                     (uint32_t(tint.r) << 24) | (uint32_t(tint.g) << 16) | (uint32_t(tint.b) << 8) | tint.a};
  auto found = stampIndex_.find(key);
  if (found == stampIndex_.end()) {
    // Seen once: drawn directly, so a size that changes every frame (a
    // filling bar) costs no copies.
    stamps_.push_front(Stamp{key, nullptr});
    stampIndex_.emplace(key, stamps_.begin());
    // Drops the least recently used entries. The new entry has no texture yet and so costs no
    // pixels; keeping at least one means it is never the one removed.
    while (stamps_.size() > kMaxStamps || (stamps_.size() > 1 && stampPixels_ > kMaxStampPixels)) {
      Stamp& old = stamps_.back();
      if (old.texture) {
        stampPixels_ -= size_t(old.key.width) * size_t(old.key.height);
        SDL_DestroyTexture(old.texture);
      }
      // The key lives inside the list entry, so the index must be cleared before the entry is
      // popped.
      stampIndex_.erase(old.key);
      stamps_.pop_back();
    }
    return false;
  }
  // splice moves the entry to the front without invalidating iterators, so those held in
  // stampIndex_ stay right.
  stamps_.splice(stamps_.begin(), stamps_, found->second);
  Stamp& stamp = *found->second;
  if (!stamp.texture) {
    SDL_Texture* made =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, dst.w, dst.h);
    if (!made) return false;
    // This may be the texture of a static layer being painted, not the frame, so it is kept and
    // restored.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, made) != 0) {
      SDL_DestroyTexture(made);
      return false;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Copied, not blended: the stamp holds the scaled, tinted picture with its alpha.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_Rect whole{0, 0, dst.w, dst.h};
    SDL_RenderCopy(renderer_, texture, nullptr, &whole);
    // The source texture is shared with direct draws, which count on blending. Its colour and
    // alpha may stay changed, because DrawTextureQuad sets them before each direct draw.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, previous);
    // SDL starts a texture target without a clip, so on returning to a layer the current clip has
    // to be set again.
    ApplyClip();
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    stamp.texture = made;
    stampPixels_ += size_t(dst.w) * size_t(dst.h);
    ++stampsMade_;
  }
  SDL_RenderCopy(renderer_, stamp.texture, nullptr, &dst);
  return true;
}

// Reads the pixels back from the current target, which is slow, so it is done once for each layer
// painted. A failed read gives false, and the layer is then blended, which looks right for either
// kind.
bool Renderer::IsOpaque(const RectF& windowRect) {
  SDL_Rect r{int(std::floor(windowRect.x)), int(std::floor(windowRect.y)), int(std::ceil(windowRect.w)),
             int(std::ceil(windowRect.h))};
  if (r.w <= 0 || r.h <= 0) return false;
  std::vector<uint32_t> pixels(size_t(r.w) * size_t(r.h));
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, pixels.data(), r.w * 4) != 0)
    return false;
  // Blending over an opaque pixel can leave its alpha a step or two short of
  // full; such a pixel is what drawing straight into the frame gives too.
  return std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) >= 0xF0; });
}

void Renderer::DropRenderTargets() {
  DropLayers();
  DropStamps();
}

void Renderer::DropLayers() {
  for (Layer& l : layers_)
    if (l.texture) SDL_DestroyTexture(l.texture);
  layers_.clear();
}

// Paints a picture once and copies it in later frames. On a hit paint is not called, so the key
// must change whenever the picture would. At most four layers are kept, and each belongs to one
// window size.
void Renderer::DrawStaticLayer(std::string_view key, const std::function<void(Canvas2D&)>& paint) {
  constexpr size_t kMaxLayers = 4;
  const int w = mapping_.WindowWidth(), h = mapping_.WindowHeight();
  // A layer asked for while another is being painted goes straight into the outer one's texture.
  if (inLayer_ || w <= 0 || h <= 0) {
    paint(*this);
    return;
  }
  auto it = std::find_if(layers_.begin(), layers_.end(),
                         [&](const Layer& l) { return l.key == key && l.width == w && l.height == h; });
  if (it == layers_.end()) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!texture) {  // no render targets here: draw it every frame
      paint(*this);
      return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    std::vector<RectF> clips;
    // The caller's clips are set aside so the whole layer is painted; otherwise a picture cut by
    // today's clip would be reused under a different one.
    clips.swap(clips_);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, texture) != 0) {
      clips.swap(clips_);
      SDL_DestroyTexture(texture);
      paint(*this);
      return;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    ApplyClip();
    inLayer_ = true;
    paint(*this);
    inLayer_ = false;
    // Has to run while the layer is still the target, because it reads from whatever target is
    // current.
    const bool opaque = IsOpaque(mapping_.Viewport());
    SDL_SetRenderTarget(renderer_, previous);
    clips.swap(clips_);
    ApplyClip();
    ++layerPaints_;
    // An opaque layer can overwrite the frame without blending, which is cheaper in software.
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    layers_.insert(layers_.begin(), Layer{std::string(key), texture, w, h, opaque});
    while (layers_.size() > kMaxLayers) {
      SDL_DestroyTexture(layers_.back().texture);
      layers_.pop_back();
    }
    it = layers_.begin();
  } else if (it != layers_.begin()) {
    // Moves the hit to the front and keeps the others in order: A, B, C with a hit on C becomes C,
    // A, B. The iterator must then be set again.
    std::rotate(layers_.begin(), it, it + 1);
    it = layers_.begin();
  }
  RectF v = mapping_.Viewport();
  SDL_Rect r{int(std::floor(v.x)), int(std::floor(v.y)), int(std::ceil(v.w)), int(std::ceil(v.h))};
  SDL_SetTextureColorMod(it->texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(it->texture, 255);
  // Texture and window have the same size, so one rectangle serves as source and destination. The
  // caller's clip applies to this copy.
  SDL_RenderCopy(renderer_, it->texture, &r, &r);
}

void Renderer::FillRoundedRect(const RectF& rect, float radius, Color color) {
  RectF w = mapping_.ToWindow(rect);
  // Anti-aliased white shape, tinted; radius relative so buckets stay valid.
  float rel = std::clamp(radius / std::max(1.0f, std::min(rect.w, rect.h)), 0.0f, 0.5f);
  int relKey = int(std::lround(rel * 100));
  const auto& e = sprites_->GetCustom("rrect" + std::to_string(relKey), int(std::ceil(w.w)),
                                      int(std::ceil(w.h)), [relKey](PixelCanvas& c, std::string_view) {
                                        float r = relKey / 100.0f * std::min(c.Width(), c.Height());
                                        c.FillRoundRect(0, 0, float(c.Width()), float(c.Height()), r,
                                                        Paint::Solid(colors::White));
                                      });
  DrawParams p;
  p.tint = color;
  DrawTextureQuad(e.texture, e.width, e.height, w, p, e.id);
}

void Renderer::FillCircle(Vec2 centre, float radius, Color color) {
  RectF w = mapping_.ToWindow(RectF{centre.x - radius, centre.y - radius, radius * 2, radius * 2});
  int size = int(std::ceil(w.w));
  const auto& e = sprites_->GetCustom("circle", size, size, [](PixelCanvas& c, std::string_view) {
    float r = c.Width() / 2.0f;
    c.FillCircle({r, r}, r, Paint::Solid(colors::White));
  });
  DrawParams p;
  p.tint = color;
  DrawTextureQuad(e.texture, e.width, e.height, w, p, e.id);
}

void Renderer::DrawRing(Vec2 centre, float radius, float thickness, Color color) {
  float outer = radius + thickness / 2;
  RectF w = mapping_.ToWindow(RectF{centre.x - outer, centre.y - outer, outer * 2, outer * 2});
  int size = int(std::ceil(w.w));
  // Thickness as a percentage of the outer diameter. Radius 45 with thickness 10 has an outer
  // radius of 50, so the key is 10; on a 100 pixel canvas the stroke is again 10 wide around
  // radius 45. The lower limit of 1 keeps a very thin ring visible.
  int relKey = int(std::lround(std::clamp(thickness / (2 * outer), 0.01f, 1.0f) * 100));
  const auto& e = sprites_->GetCustom("ring" + std::to_string(relKey), size, size,
                                      [relKey](PixelCanvas& c, std::string_view) {
                                        float r = c.Width() / 2.0f, t = relKey / 100.0f * c.Width();
                                        c.StrokeCircle({r, r}, r - t / 2, t, Paint::Solid(colors::White));
                                      });
  DrawParams p;
  p.tint = color;
  DrawTextureQuad(e.texture, e.width, e.height, w, p, e.id);
}

void Renderer::DrawLine(Vec2 a, Vec2 b, Color color, float width) {
  Vec2 wa = mapping_.ToWindow(a), wb = mapping_.ToWindow(b);
  Vec2 d = wb - wa;
  float len = d.Length();
  // Two equal points draw nothing; the division by len below needs this.
  if (len <= 0) return;
  // Half a pixel on each side keeps a thin line at least one pixel wide at small scales.
  float half = std::max(0.5f, width * mapping_.Scale() / 2);
  if (d.x == 0 || d.y == 0) {
    // Axis-aligned (a spear, a bar): a rectangle covers the same pixels, and
    // filling it is far cheaper than two triangles in the software renderer.
    float x0 = std::min(wa.x, wb.x), y0 = std::min(wa.y, wb.y);
    RectF r = d.x == 0 ? RectF{x0 - half, y0, 2 * half, std::fabs(d.y)}
                       : RectF{x0, y0 - half, std::fabs(d.x), 2 * half};
    FillWindowRect(r, color);
    return;
  }
  // The direction turned by a right angle and cut to half the width: for d = (30, 40) and half = 5
  // it is (-4, 3). Adding and subtracting it at both ends gives the four corners, so the line has
  // flat ends.
  Vec2 n{-d.y / len * half, d.x / len * half};
  SDL_Vertex v[4] = {Vertex(wa + n, color), Vertex(wb + n, color), Vertex(wb - n, color),
                     Vertex(wa - n, color)};
  int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

void Renderer::FillPolygon(const std::vector<Vec2>& points, Color color) {
  if (points.size() < 3) return;
  std::vector<SDL_Vertex> v;
  v.reserve(points.size());
  for (Vec2 p : points) v.push_back(Vertex(mapping_.ToWindow(p), color));
  std::vector<int> idx;
  // Makes a fan from the first point: five points give (0,1,2), (0,2,3) and (0,3,4). This fills
  // convex outlines correctly; a dented one may be filled outside its edge.
  for (size_t i = 1; i + 1 < points.size(); ++i) idx.insert(idx.end(), {0, int(i), int(i + 1)});
  SDL_RenderGeometry(renderer_, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

void Renderer::DrawTextureQuad(SDL_Texture* texture, int texW, int texH, const RectF& wr, const DrawParams& p,
                               uint64_t stampId) {
  if (!texture || wr.w <= 0 || wr.h <= 0) return;
  // source holds fractions of the texture. A quarter width of a 200 pixel texture drawn 100 wide
  // takes 50 pixels from it and covers 25 on screen.
  RectF src01 = p.source;
  SDL_Rect src{int(std::lround(src01.x * texW)), int(std::lround(src01.y * texH)),
               std::max(1, int(std::lround(src01.w * texW))), std::max(1, int(std::lround(src01.h * texH)))};
  // The destination shrinks with the source part (fill amount).
  RectF d{wr.x + wr.w * src01.x, wr.y + wr.h * src01.y, wr.w * src01.w, wr.h * src01.h};
  // The pivot is taken from the full rectangle, not the part shown, so a half-filled bar still
  // turns and scales about the same point.
  Vec2 pivot{wr.x + wr.w * p.pivot.x, wr.y + wr.h * p.pivot.y};
  RectF scaled{pivot.x + (d.x - pivot.x) * p.scale.x, pivot.y + (d.y - pivot.y) * p.scale.y,
               d.w * std::fabs(p.scale.x), d.h * std::fabs(p.scale.y)};
  // A negative scale turns the left edge into the right one. With x = 0, width 100, pivot 25 and
  // scale -1, the edge lands on 50, and taking off the width gives -50, the mirrored left edge.
  if (p.scale.x < 0) scaled.x -= scaled.w;
  if (p.scale.y < 0) scaled.y -= scaled.h;
  SDL_FRect dst = ToSdl(scaled);
  int flip = (p.scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (p.scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
  const bool whole = src.x == 0 && src.y == 0 && src.w == texW && src.h == texH;
  // A stamp holds the whole picture upright, so partial, turned or mirrored draws, and textures
  // without an id, take the direct path below.
  if (software_ && stampId != 0 && p.rotation == 0 && flip == 0 && whole) {
    // The software renderer places a copy at truncated pixel positions.
    SDL_Rect at{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
    if (at.w <= 0 || at.h <= 0) return;
    Color tint = p.tint.WithAlpha(uint8_t(std::clamp(p.tint.a * p.alpha, 0.0f, 255.0f)));
    // Already the right size and untinted: the direct copy is as cheap, so no stamp is spent on
    // it.
    bool plain = at.w == texW && at.h == texH && tint == colors::White;
    if (!plain && DrawStamp(texture, stampId, at, tint)) return;
  }
  SDL_SetTextureColorMod(texture, p.tint.r, p.tint.g, p.tint.b);
  SDL_SetTextureAlphaMod(texture, uint8_t(std::clamp(p.tint.a * p.alpha, 0.0f, 255.0f)));
  if (p.rotation == 0 && flip == 0) {
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
  } else {
    // SDL measures the rotation centre from the destination's corner, so the pivot is moved into
    // that space.
    SDL_FPoint centre{pivot.x - scaled.x, pivot.y - scaled.y};
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, p.rotation, &centre, SDL_RendererFlip(flip));
  }
}

void Renderer::DrawSprite(std::string_view name, const RectF& rect, const DrawParams& params) {
  RectF w = mapping_.ToWindow(rect);
  const auto& e = sprites_->Get(name, int(std::ceil(w.w)), int(std::ceil(w.h)), params.grey);
  DrawTextureQuad(e.texture, e.width, e.height, w, params, e.id);
}

void Renderer::DrawText(std::string_view text, const TextStyle& style, const RectF& box,
                        const DrawParams& params) {
  if (text.empty()) return;
  TextStyle s = style;
  // A negative wrapWidth means the box decides; zero and positive values go to the text cache
  // unchanged.
  if (s.wrapWidth <= 0 && box.w > 0 && style.wrapWidth < 0) s.wrapWidth = box.w;
  const auto& e = texts_->Get(text, s, mapping_.Scale());
  RectF wb = mapping_.ToWindow(box);
  float x = wb.x, y = wb.y;
  // Text wider than its box gives a negative offset here and sticks out equally on both sides, as
  // nothing clips it.
  if (s.align == TextAlign::Center) x += (wb.w - e.width) / 2;
  if (s.align == TextAlign::Right) x += wb.w - e.width;
  if (s.valign == TextVAlign::Middle) y += (wb.h - e.height) / 2;
  if (s.valign == TextVAlign::Bottom) y += wb.h - e.height;
  // Whole pixels keep the letters sharp; a fractional position would be smoothed by the linear
  // filter.
  RectF dst{std::round(x), std::round(y), float(e.width), float(e.height)};
  DrawParams p = params;
  // Rotation and scale turn about the box's pivot, as for sprites.
  Vec2 pivot{wb.x + wb.w * p.pivot.x, wb.y + wb.h * p.pivot.y};
  // Restates the box's pivot as a fraction of the text's own rectangle. With a 200 wide box at 0
  // and 50 wide text centred at 75, a pivot of 0 becomes -1.5. Empty text sizes fall back to 0.5
  // to avoid dividing by zero.
  p.pivot = {dst.w > 0 ? (pivot.x - dst.x) / dst.w : 0.5f, dst.h > 0 ? (pivot.y - dst.y) / dst.h : 0.5f};
  // No stamp id is passed, so text never uses the stamp cache.
  DrawTextureQuad(e.texture, e.width, e.height, dst, p);
}

Vec2 Renderer::MeasureText(std::string_view text, const TextStyle& style) {
  // Uses the same scale as DrawText, but there is no box here to supply a wrap width; a caller
  // that wants wrapping must set it in the style.
  return rasterizer_->Measure(text, style, mapping_.Scale());
}

}  // namespace siege::engine
