/*
 * Turns a currency-change reason into the text used for reports, by indexing a fixed table with
 * the enum's numeric value.
 */
#include "economy/MoneyMethods.h"

#include <array>

namespace siege::economy {

std::string MoneyMethodsName(MoneyMethods method) {
  // Position is the only link to the enum: entry n must be the name of the value n, so 神奇宝箱 = 16
  // reads index 16. A new reason needs its name at the matching index and a larger array size.
  // Raising the size without adding a name would leave a null pointer, which cannot be turned into
  // a std::string.
  static constexpr std::array<const char*, 26> kNames = {"GM",
                                                         "结算",
                                                         "闲置挂机小兵产出",
                                                         "幸运祝福",
                                                         "普通领取",
                                                         "多倍领取",
                                                         "超强必杀技",
                                                         "通用资源补充弹窗",
                                                         "普通宝箱",
                                                         "神秘商店免费领取1",
                                                         "神秘商店免费领取2",
                                                         "神秘商店免费领取3",
                                                         "离线",
                                                         "升级武将",
                                                         "商店获取免费金币",
                                                         "商店获取免费钻石",
                                                         "神奇宝箱",
                                                         "士兵升级",
                                                         "士兵觉醒",
                                                         "建筑升级",
                                                         "建筑觉醒",
                                                         "每日签到",
                                                         "支线通关奖励",
                                                         "段位提升奖励",
                                                         "通行证奖励",
                                                         "通行证重置"};
  const int value = static_cast<int>(method);
  // The lower bound is tested before the cast to size_t, where a negative value would become huge.
  // With 26 names, 25 gives the last one, while 26 and -1 come back as "26" and "-1".
  if (value >= 0 && value < static_cast<int>(kNames.size())) return kNames[static_cast<size_t>(value)];
  return std::to_string(value);
}

}  // namespace siege::economy
