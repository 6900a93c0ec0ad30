#include "campaign/guide/GuideId.h"

#include <array>

#include "core/NumberParse.h"

namespace siege::campaign {

namespace {

constexpr std::array<std::string_view, GuideIds::kCount> kNames = {
    "武将界面",        "武将解锁",        "武将选中",
    "武将查看",        "武将升级",        "武将觉醒",
    "武将详情关闭",    "上阵武将",        "选择挑战",
    "开始挑战",        "商店界面",        "抽奖",
    "抽奖关闭",        "武将界面_抽奖",   "武将选中_抽奖",
    "选择挑战_抽奖",   "开始挑战_抽奖",   "军事",
    "步兵升级1",       "步兵升级2",       "步兵升级3",
    "建筑标签",        "步兵营升级1",     "步兵营升级2",
    "步兵营升级3",     "选择挑战_军事",   "开始挑战_军事",
    "支线解锁",        "支线_开始按钮",   "支线_目标",
    "支线_奖励",       "支线_开战按钮",   "竞技场解锁",
    "竞技场_名字编辑", "竞技场_开始输入", "竞技场_名字修改",
    "竞技场_进入匹配",
};

}  // namespace

std::string_view GuideIds::Name(int id) {
  if (id < 1 || id > kCount) return {};
  return kNames[static_cast<size_t>(id - 1)];
}

int GuideIds::Parse(std::string_view name) {
  if (name.empty()) return kNone;
  // A number stands for itself, so a trigger set to an id without a name is logged by that id.
  if (auto n = core::NumberParse::Int32(name)) return *n;
  for (int i = 0; i < kCount; ++i)
    if (kNames[static_cast<size_t>(i)] == name) return i + 1;
  return kNone;
}

}  // namespace siege::campaign
