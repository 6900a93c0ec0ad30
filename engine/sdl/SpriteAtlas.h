#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/SpritePainters.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace siege::engine {

// Textures of painted sprites, painted at (about) the pixel size they are
// shown at: sizes are rounded up to coarse steps so animated sizes reuse
// textures. Least recently used textures are dropped past the pixel bound.
class SpriteAtlas {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    uint64_t id = 0;  // never reused, so copies made from a texture can be keyed by it
  };

  SpriteAtlas(SDL_Renderer* renderer, const SpritePainters& painters = SpritePainters::Default(),
              size_t maxPixels = size_t(48) << 20);
  ~SpriteAtlas();
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  const Entry& Get(std::string_view name, int pixelWidth, int pixelHeight, bool grey = false);
  // A texture painted by the given painter, cached under key.
  const Entry& GetCustom(const std::string& key, int pixelWidth, int pixelHeight,
                         const SpritePainter& painter);

  const SpritePainters& Painters() const { return painters_; }
  long Paints() const { return paints_; }
  size_t Size() const { return map_.size(); }
  void Clear();

  // The size a texture is painted at for a wanted size.
  static int Bucket(int pixels);

 private:
  struct Node {
    std::string key;
    Entry entry;
  };
  const Entry& Make(std::string key, int w, int h, bool grey, const SpritePainter* painter,
                    std::string_view name);

  SDL_Renderer* renderer_;
  const SpritePainters& painters_;
  size_t maxPixels_, pixels_ = 0;
  std::list<Node> lru_;
  std::unordered_map<std::string, std::list<Node>::iterator> map_;
  long paints_ = 0;
  uint64_t lastId_ = 0;
};

}  // namespace siege::engine
