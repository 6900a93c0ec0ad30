/*
 * Keeps rendered labels as textures so that a repeated label skips rasterising. Get looks up a key
 * made of text, style and scale, and on a miss rasterises, stores the result in front and then
 * evicts from the back. The list, the map into it and the pixel total must change together, and a
 * returned reference holds only until its entry is evicted or cleared.
 */
#include "engine/sdl/TextCache.h"

#include <SDL.h>

#include <cstdio>

namespace siege::engine {

TextCache::TextCache(SDL_Renderer* renderer, TextRasterizer& rasterizer, size_t maxEntries, size_t maxPixels)
    : renderer_(renderer),
      rasterizer_(rasterizer),
      maxEntries_(std::max<size_t>(1, maxEntries)),
      maxPixels_(maxPixels) {}

TextCache::~TextCache() { Clear(); }

void TextCache::Clear() {
  for (Node& n : lru_)
    if (n.entry.texture) SDL_DestroyTexture(n.entry.texture);
  lru_.clear();
  map_.clear();
  pixels_ = 0;
}

const TextCache::Entry& TextCache::Get(std::string_view text, const TextStyle& style, float scale) {
  char scaleText[16];
  // Four decimals decide identity: scales 1.00001 and 1.00002 share one entry.
  std::snprintf(scaleText, sizeof scaleText, "|%.4f", scale);
  std::string key;
  key.reserve(text.size() + 96);
  key.append(text).append("\x1f").append(style.Key()).append(scaleText);
  if (auto it = map_.find(key); it != map_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->entry;
  }
  Entry entry;
  ++rasterizations_;
  if (SDL_Surface* surface = rasterizer_.Rasterize(text, style, scale)) {
    entry.width = surface->w;
    entry.height = surface->h;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(surface);
  }
  // A failed render is stored too, with a null texture, and is not retried while it stays cached.
  lru_.push_front({key, entry});
  map_[key] = lru_.begin();
  pixels_ += size_t(entry.width) * entry.height;
  Evict();
  return lru_.front().entry;
}

void TextCache::Evict() {
  // The newest entry always stays, even when it alone passes the bound.
  while (lru_.size() > 1 && (lru_.size() > maxEntries_ || pixels_ > maxPixels_)) {
    Node& old = lru_.back();
    pixels_ -= size_t(old.entry.width) * old.entry.height;
    if (old.entry.texture) SDL_DestroyTexture(old.entry.texture);
    map_.erase(old.key);
    lru_.pop_back();
  }
}

}  // namespace siege::engine
