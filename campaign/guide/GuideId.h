#pragma once

#include <climits>
#include <string>
#include <string_view>

namespace siege::campaign {

// The steps of the menu tutorial; the names are what triggers carry.
enum class GuideId {
  武将界面 = 1,
  武将解锁,
  武将选中,
  武将查看,
  武将升级,
  武将觉醒,
  武将详情关闭,
  上阵武将,
  选择挑战,
  开始挑战,
  商店界面,
  抽奖,
  抽奖关闭,
  武将界面_抽奖,
  武将选中_抽奖,
  选择挑战_抽奖,
  开始挑战_抽奖,
  军事,
  步兵升级1,
  步兵升级2,
  步兵升级3,
  建筑标签,
  步兵营升级1,
  步兵营升级2,
  步兵营升级3,
  选择挑战_军事,
  开始挑战_军事,
  支线解锁,
  支线_开始按钮,
  支线_目标,
  支线_奖励,
  支线_开战按钮,
  竞技场解锁,
  竞技场_名字编辑,
  竞技场_开始输入,
  竞技场_名字修改,
  竞技场_进入匹配,
};

struct GuideIds {
  static constexpr int kCount = 37;
  // A trigger without a step name.
  static constexpr int kNone = INT_MIN;
  // The name of a step id; empty for an id that names no step.
  static std::string_view Name(int id);
  // The step id a name stands for, kNone for an empty or unknown name.
  static int Parse(std::string_view name);
};

}  // namespace siege::campaign
