#pragma once

#include <string>

namespace siege::economy {

// Why a currency changed; the name goes verbatim into the analytics reports.
enum class MoneyMethods {
  GM = 0,
  结算 = 1,
  闲置挂机小兵产出 = 2,
  幸运祝福 = 3,
  普通领取 = 4,
  多倍领取 = 5,
  超强必杀技 = 6,
  通用资源补充弹窗 = 7,
  普通宝箱 = 8,
  神秘商店免费领取1 = 9,
  神秘商店免费领取2 = 10,
  神秘商店免费领取3 = 11,
  离线 = 12,
  升级武将 = 13,
  商店获取免费金币 = 14,
  商店获取免费钻石 = 15,
  神奇宝箱 = 16,
  士兵升级 = 17,
  士兵觉醒 = 18,
  建筑升级 = 19,
  建筑觉醒 = 20,
  每日签到 = 21,
  支线通关奖励 = 22,
  段位提升奖励 = 23,
  通行证奖励 = 24,
  通行证重置 = 25,
};

// The value's name, or its number for a value outside the list.
std::string MoneyMethodsName(MoneyMethods method);

}  // namespace siege::economy
