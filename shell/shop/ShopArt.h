#pragma once

namespace siege::shell {

// Pictures of the shop page, painted from code: the tile behind an offer
// ("shop_tile", "shop_tile_gold" for the boxes), the mystery shop's banner
// with its lanterns ("shop_mystery_banner"), the sold-out stamp
// ("shop_soldout"), the exchange arrow ("shop_exchange"), piles of gold and
// diamonds ("shop_gold_pile", "shop_diamond_pile") and the film badge of an
// ad button ("shop_ad").
struct ShopArt {
  static void Register();
};

}  // namespace siege::shell
