/*
 * Paints sprites on the CPU, uploads them as SDL textures and caches them by name, look and
 * rounded size. Both lookups round the size, build a key and end in Make, which returns a cached
 * entry or paints a new one. A list ordered by last use owns the entries, and a map points into
 * it; the two and the pixel total must change together. A returned reference holds until its entry
 * is evicted or the cache is cleared.
 */
#include "engine/sdl/SpriteAtlas.h"

#include <SDL.h>

#include <algorithm>

namespace siege::engine {

namespace {
// A new ARGB8888 surface; the caller frees it.
SDL_Surface* ToSurface(const PixelCanvas& canvas) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, canvas.Width(), canvas.Height(), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  for (int y = 0; y < canvas.Height(); ++y) {
    // Rows are found by pitch, which may exceed the width in bytes.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch);
    for (int x = 0; x < canvas.Width(); ++x) {
      Color c = canvas.Pixel(x, y);
      row[x] = (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
    }
  }
  SDL_UnlockSurface(s);
  return s;
}
}  // namespace

SpriteAtlas::SpriteAtlas(SDL_Renderer* renderer, const SpritePainters& painters, size_t maxPixels)
    : renderer_(renderer), painters_(painters), maxPixels_(maxPixels) {}

SpriteAtlas::~SpriteAtlas() { Clear(); }

void SpriteAtlas::Clear() {
  for (Node& n : lru_)
    if (n.entry.texture) SDL_DestroyTexture(n.entry.texture);
  lru_.clear();
  map_.clear();
  pixels_ = 0;
}

int SpriteAtlas::Bucket(int pixels) {
  pixels = std::clamp(pixels, 1, 2048);
  // Small sizes go up to a multiple of 4: 10 becomes 12.
  if (pixels <= 32) return (pixels + 3) / 4 * 4;
  int step = 1;
  while (step * 16 < pixels) step *= 2;  // about 6% steps
  // For 100 the step grows to 8 and the result is 104; for 300 it is 32, giving 320.
  return (pixels + step - 1) / step * step;
}

const SpriteAtlas::Entry& SpriteAtlas::Get(std::string_view name, int w, int h, bool grey) {
  w = Bucket(w), h = Bucket(h);
  std::string key;
  key.reserve(name.size() + 24);
  key.append(name)
      .append(grey ? "|g|" : "|c|")
      .append(std::to_string(w))
      .append("x")
      .append(std::to_string(h));
  return Make(std::move(key), w, h, grey, nullptr, name);
}

const SpriteAtlas::Entry& SpriteAtlas::GetCustom(const std::string& key, int w, int h,
                                                 const SpritePainter& painter) {
  w = Bucket(w), h = Bucket(h);
  // The painter is not part of the key: a different painter under a cached key and size still gets
  // the old picture.
  return Make("@" + key + "|" + std::to_string(w) + "x" + std::to_string(h), w, h, false, &painter, key);
}

const SpriteAtlas::Entry& SpriteAtlas::Make(std::string key, int w, int h, bool grey,
                                            const SpritePainter* painter, std::string_view name) {
  if (auto it = map_.find(key); it != map_.end()) {
    // Splicing moves the node without invalidating the iterator held in the map.
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->entry;
  }
  PixelCanvas canvas(w, h);
  if (painter) {
    (*painter)(canvas, name);
  } else {
    painters_.Paint(name, canvas);
  }
  ++paints_;
  SDL_Surface* surface = ToSurface(canvas);
  if (surface && grey) {
    // The disabled look: luminance only, a little lighter.
    SDL_LockSurface(surface);
    auto* px = static_cast<uint32_t*>(surface->pixels);
    for (int i = 0; i < surface->w * surface->h; ++i) {
      uint32_t p = px[i];
      // The weights add up to 256, so the shift by 8 keeps the result within 0 to 255.
      uint32_t l = (((p >> 16) & 0xFF) * 77 + ((p >> 8) & 0xFF) * 150 + (p & 0xFF) * 29) >> 8;
      // Black becomes 30, and white comes to 259 and is capped at 255.
      l = std::min<uint32_t>(255, l * 9 / 10 + 30);
      px[i] = (p & 0xFF000000u) | (l << 16) | (l << 8) | l;
    }
    SDL_UnlockSurface(surface);
  }
  Entry entry{nullptr, w, h, ++lastId_};
  if (surface) {
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(surface);
  }
  lru_.push_front({key, entry});
  map_[key] = lru_.begin();
  pixels_ += size_t(w) * h;
  // The newest entry stays even if it alone exceeds the bound, as its reference is about to be
  // returned.
  while (lru_.size() > 1 && pixels_ > maxPixels_) {
    Node& old = lru_.back();
    pixels_ -= size_t(old.entry.width) * old.entry.height;
    if (old.entry.texture) SDL_DestroyTexture(old.entry.texture);
    map_.erase(old.key);
    lru_.pop_back();
  }
  return lru_.front().entry;
}

}  // namespace siege::engine
