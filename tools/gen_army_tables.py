#!/usr/bin/env python3
"""Writes the army mode's tables into assets/tables/: the level table
"GQ关卡表.csv" and the soldier value table "GQ士兵数值表.csv".

    python3 tools/gen_army_tables.py [--out DIR]

Standard library only. Both tables have only the column keys on line 1 (the
game reads them skipping one line). The curves below are the design:

- A soldier of level L has its kind's base attack and blood times 1.12^(L-1):
  the warrior is the sturdy one, the archer and the mage hit hard and fall fast.
- "AI等级_A"/"AI等级_B" is the soldier level of side A (Deity) / B (Demon);
  "AI皮肤序列_A"/"_B" the kinds a side sends, in order, "|"-separated
  (0 warrior, 1 archer, 2 cavalry, 3 mage), repeated as long as it sends.
- The player's soldiers fight at soldier level 5 for now (`siege-tool army
  --player-level`; their military strength is not fed from progress yet): foes
  at levels 1 to 10 are weaker, so the first levels are won and the foes
  outgrow the player towards the end.
- Every tenth level is a boss level (游戏模式 1); every seventh a siege level
  (游戏模式 2: the player's reserve and side A's do not grow).
"""

import argparse
import csv
import io
import os

LEVELS = 30
SOLDIER_LEVELS = 30
# kind: (name in the column keys, base attack, base blood)
KINDS = [
    ("战士", 10, 120),
    ("弓箭", 14, 60),
    ("骑兵", 12, 100),
    ("法师", 18, 50),
]
GROWTH = 1.12

LEVEL_KEYS = [
    "难度", "关卡level", "Boss_id", "Boss放大倍数",
    "主将_A", "副将1_A", "副将2_A", "主将_B", "副将1_B", "副将2_B",
    "AI等级_A", "AI皮肤序列_A", "AI等级_B", "AI皮肤序列_B",
    "游戏模式", "敌人数量", "机关index", "机关速度", "场景皮肤", "场景icon",
    "建议战力", "胜利奖励", "失败奖励", "角标文字", "底部文字", "显示图标", "Boss属性", "关卡名称",
]
SOLDIER_KEYS = ["等级", "战士攻击", "战士血量", "弓箭攻击", "弓箭血量", "骑兵攻击", "骑兵血量", "法师攻击", "法师血量"]

SKIN_ORDERS = ["0|1|0|2", "0|0|3", "2|1|3|0", "1|3|0"]


def soldier_rows():
    rows = []
    for level in range(1, SOLDIER_LEVELS + 1):
        scale = GROWTH ** (level - 1)
        row = {"等级": level}
        for name, attack, blood in KINDS:
            row[f"{name}攻击"] = round(attack * scale, 1)
            row[f"{name}血量"] = round(blood * scale, 1)
        rows.append(row)
    return rows


def game_model(level):
    if level % 10 == 0:
        return 1
    if level % 7 == 0:
        return 2
    return 0


def foe_count(level):
    if level <= 3:
        return 1
    return 2 if level % 3 == 0 else 1


def level_rows():
    rows = []
    for level in range(1, LEVELS + 1):
        model = game_model(level)
        level_a = max(1, (level + 1) // 2)
        level_b = max(1, level // 2)
        boss = model == 1
        rows.append({
            "难度": 1 + (level - 1) // 10,
            "关卡level": level,
            "Boss_id": 0,
            "Boss放大倍数": 1.5 if boss else 1,
            "主将_A": f"{101 + level % 3},1,{level_a}",
            "副将1_A": "",
            "副将2_A": "",
            "主将_B": f"{201 + level % 3},1,{level_b}",
            "副将1_B": "",
            "副将2_B": "",
            "AI等级_A": level_a,
            "AI皮肤序列_A": SKIN_ORDERS[level % len(SKIN_ORDERS)],
            "AI等级_B": level_b,
            "AI皮肤序列_B": SKIN_ORDERS[(level + 1) % len(SKIN_ORDERS)],
            "游戏模式": model,
            "敌人数量": foe_count(level),
            "机关index": 0,
            "机关速度": 1,
            "场景皮肤": 0,
            "场景icon": 1 + level % 3,
            "建议战力": -1 if level <= 2 else level * 100,
            "胜利奖励": f"1,{100 + 20 * level}|2,{1 + level // 5}",
            "失败奖励": f"1,{20 + 5 * level}",
            "角标文字": "首领" if boss else "",
            "底部文字": "",
            "显示图标": "1,2" if boss else "1",
            "Boss属性": f"{50 * level},{1000 * level}" if boss else "100,1000",
            "关卡名称": f"第{level}关",
        })
    return rows


def write(out, name, keys, rows):
    buf = io.StringIO()
    w = csv.writer(buf, lineterminator="\n")
    w.writerow(keys)
    for row in rows:
        w.writerow([row[k] for k in keys])
    with open(os.path.join(out, name), "w", encoding="utf-8", newline="") as f:
        f.write(buf.getvalue())


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "tables"))
    args = parser.parse_args()
    write(args.out, "GQ关卡表.csv", LEVEL_KEYS, level_rows())
    write(args.out, "GQ士兵数值表.csv", SOLDIER_KEYS, soldier_rows())


if __name__ == "__main__":
    main()
