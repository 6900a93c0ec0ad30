#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/sdl/TextRasterizer.h"
#include "engine/TextStyle.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace siege::engine {

// Rendered labels by (text, style, scale): a static label is rasterised
// once and then only drawn. Least recently used labels go first when the
// entry count or the total pixel count passes its bound.
class TextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // window pixels
  };

  TextCache(SDL_Renderer* renderer, TextRasterizer& rasterizer, size_t maxEntries = 768,
            size_t maxPixels = size_t(24) << 20);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  const Entry& Get(std::string_view text, const TextStyle& style, float scale);

  size_t Size() const { return map_.size(); }
  size_t Pixels() const { return pixels_; }
  long Rasterizations() const { return rasterizations_; }
  void Clear();

 private:
  struct Node {
    std::string key;
    Entry entry;
  };
  void Evict();

  SDL_Renderer* renderer_;
  TextRasterizer& rasterizer_;
  size_t maxEntries_, maxPixels_;
  std::list<Node> lru_;  // front: most recent
  std::unordered_map<std::string, std::list<Node>::iterator> map_;
  size_t pixels_ = 0;
  long rasterizations_ = 0;
};

}  // namespace siege::engine
