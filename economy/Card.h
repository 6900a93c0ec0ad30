#pragma once

#include <string>
#include <vector>

namespace siege::economy {

// One rewarded-ad placement. Cards are compared by identity: there is exactly
// one of each, in Cards.
class Card {
 public:
  Card(std::string field, std::string title, std::string type);
  Card(const Card&) = delete;
  Card& operator=(const Card&) = delete;

  // The name code knows the card by; it differs from the title for a few.
  std::string field;
  std::string title;
  std::string type;
  // type + "_" + title (title + "_" + title without a type): the placement's
  // name in ads and analytics.
  std::string id;
};

// The fixed list of reward cards, built on first use, in the order below.
struct Cards {
  const Card 神奇宝箱{"神奇宝箱", "神奇宝箱", "商店-免费"};
  const Card 看广告获取金币{"看广告获取金币", "看广告获取金币", "商店-免费"};
  const Card 黄金宝箱{"黄金宝箱", "黄金宝箱", "商店-免费"};
  const Card 看广告获取钻石{"看广告获取钻石", "看广告获取钻石", "商店-免费"};
  const Card 看广告神秘商店CD刷新{"看广告神秘商店CD刷新", "随机商店-刷新", "随机商店"};
  const Card 神秘商店位置1{"神秘商店位置1", "随机商店位置1", "随机商店"};
  const Card 神秘商店位置2{"神秘商店位置2", "随机商店位置2", "随机商店"};
  const Card 神秘商店位置3{"神秘商店位置3", "随机商店位置3", "随机商店"};
  const Card 英雄突破{"英雄突破", "英雄突破", "英雄"};
  const Card 解锁英雄槽位{"解锁英雄槽位", "解锁英雄槽位", "英雄"};
  const Card 建筑突破{"建筑突破", "建筑突破", "军事-建筑"};
  const Card 士兵突破{"士兵突破", "士兵突破", "军事-士兵"};
  const Card 通用不足看广告补充{"通用不足看广告补充", "通用货币", "弹窗"};
  const Card 体力增加{"体力增加", "增加体力", "弹窗"};
  const Card 挂机奖励{"挂机奖励", "挂机奖励", "弹窗"};
  const Card 远征Buff选择{"远征Buff选择", "远征Buff选择", "局内"};
  const Card 远征Buff加倍{"远征Buff加倍", "远征Buff加倍", "局内"};
  const Card 结束2倍奖励{"结束2倍奖励", "结束2倍奖励", "普通关卡"};
  const Card 结束多倍奖励{"结束多倍奖励", "结束3倍奖励", "奖励关卡"};
  const Card 签到双倍奖励{"签到双倍奖励", "签到双倍奖励", "签到"};
  const Card 新春签到双倍奖励{"新春签到双倍奖励", "新春签到双倍奖励", "签到"};
  const Card 局内固定技能{"局内固定技能", "局内固定技能", "局内"};
  const Card 远征Buff更换{"远征Buff更换", "远征Buff更换", "局内"};
  const Card 支线关卡解锁{"支线关卡解锁", "支线关卡解锁", "支线"};
  const Card 支线关卡广告奖励{"支线关卡广告奖励", "支线关卡广告奖励", "支线"};
  const Card 主线剧情双倍奖励{"主线剧情双倍奖励", "主线剧情双倍奖励", "主线剧情"};
  const Card 看广告增加PVP次数{"看广告增加PVP次数", "看广告增加PVP次数", "竞技场"};
  const Card 竞技场看广告改名字{"竞技场看广告改名字", "竞技场看广告改名字", "竞技场"};
  const Card 通行证高级奖励{"通行证高级奖励", "通行证高级奖励", "竞技场"};

  static const Cards& Get();
  // All 29, in the order above.
  static const std::vector<const Card*>& All();
  // The card a feature names: by field name first, then by title, then by id
  // (the result screen says "结束多倍奖励", the card's title is "结束3倍奖励").
  // nullptr for none.
  static const Card* Find(const std::string& name);
};

}  // namespace siege::economy
