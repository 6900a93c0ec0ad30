/*
 * Builds the one shared set of reward cards and finds a card by any of its three names. The set
 * and a pointer list over it are function-local statics, so every caller gets the same addresses
 * and can compare cards by pointer. Find walks that list, so a card has to be in it to be found.
 */
#include "economy/Card.h"

#include <utility>

namespace siege::economy {

namespace {

std::string MakeId(const std::string& title, const std::string& type) {
  return (type.empty() ? title : type) + "_" + title;
}

}  // namespace

// Members initialise in declaration order, so id must stay declared after title and type. It is
// built from those members because the parameters have already been moved from.
Card::Card(std::string field_, std::string title_, std::string type_)
    : field(std::move(field_)), title(std::move(title_)), type(std::move(type_)), id(MakeId(title, type)) {}

const Cards& Cards::Get() {
  static const Cards cards;
  return cards;
}

const std::vector<const Card*>& Cards::All() {
  // The pointers stay valid because they point into the static that Get returns.
  static const std::vector<const Card*> all = [] {
    const Cards& c = Get();
    return std::vector<const Card*>{&c.神奇宝箱,
                                    &c.看广告获取金币,
                                    &c.黄金宝箱,
                                    &c.看广告获取钻石,
                                    &c.看广告神秘商店CD刷新,
                                    &c.神秘商店位置1,
                                    &c.神秘商店位置2,
                                    &c.神秘商店位置3,
                                    &c.英雄突破,
                                    &c.解锁英雄槽位,
                                    &c.建筑突破,
                                    &c.士兵突破,
                                    &c.通用不足看广告补充,
                                    &c.体力增加,
                                    &c.挂机奖励,
                                    &c.远征Buff选择,
                                    &c.远征Buff加倍,
                                    &c.结束2倍奖励,
                                    &c.结束多倍奖励,
                                    &c.签到双倍奖励,
                                    &c.新春签到双倍奖励,
                                    &c.局内固定技能,
                                    &c.远征Buff更换,
                                    &c.支线关卡解锁,
                                    &c.支线关卡广告奖励,
                                    &c.主线剧情双倍奖励,
                                    &c.看广告增加PVP次数,
                                    &c.竞技场看广告改名字,
                                    &c.通行证高级奖励};
  }();
  return all;
}

// Each kind of name is tried on all cards before the next kind, so a field match on a late card
// beats a title match on an early one. "结束3倍奖励" matches no field and is found by title in the
// second pass.
const Card* Cards::Find(const std::string& name) {
  for (auto member : {&Card::field, &Card::title, &Card::id})
    for (const Card* card : All())
      if (card->*member == name) return card;
  return nullptr;
}

}  // namespace siege::economy
