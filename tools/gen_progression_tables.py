#!/usr/bin/env python3
"""Writes the hero, skill and military tables to assets/tables/.

Standard library only. Run from anywhere:  python3 tools/gen_progression_tables.py
The numbers follow the formulas below; docs/content.md explains the intent.
"""
import csv
import io
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "tables")

HERO_TOP_LEVEL = 60
TOP_GRADE = 5
SOLDIER_TOP_LEVEL = 61   # one past the last gate (60), so every gate leads somewhere
BUILDING_TOP_LEVEL = 31  # the same for buildings (last gate at 30)

RARE_NAMES = {1: "精良", 2: "稀有", 3: "史诗", 4: "传说"}

# hero id, name, rarity, skill id, camp, sex, skill_time, force/command/march weights, description
HEROES = [
    (101, "张角", 3, 1001, "群", "男", 12.0, (1.0, 1.2, 0.9), "大贤良师，聚太平道众，引天雷以破敌阵。"),
    (102, "甄姬", 2, 1002, "魏", "女", 10.0, (0.9, 1.2, 1.0), "洛神之姿，护佑城池，令敌军无从下手。"),
    (103, "曹操", 4, 1003, "魏", "男", 11.0, (1.1, 1.2, 1.0), "乱世奸雄，号令三军，驰援危城。"),
    (104, "典韦", 2, 1004, "魏", "男", 13.0, (1.3, 0.8, 0.9), "古之恶来，以身为刃，不惜代价重创敌城。"),
    (201, "刘备", 3, 2001, "蜀", "男", 11.0, (0.9, 1.3, 1.0), "仁德之主，兴国安邦，使城池日益坚固。"),
    (202, "黄月英", 2, 2002, "蜀", "女", 10.0, (0.9, 1.1, 1.1), "巧思无双，以寒冰机关冻结来犯之敌。"),
    (203, "貂蝉", 1, 2003, "群", "女", 10.0, (1.0, 0.9, 1.1), "闭月之貌，一舞惑敌，使敌军倒戈。"),
    (205, "诸葛亮", 4, 2005, "蜀", "男", 12.0, (0.9, 1.4, 1.0), "卧龙先生，火烧博望，智计冠绝天下。"),
    (301, "潘璋", 3, 3001, "吴", "男", 11.0, (1.2, 0.9, 1.0), "吴之猛将，得青龙偃月刀，横扫敌营。"),
    (302, "孙策", 4, 3002, "吴", "男", 10.0, (1.3, 1.0, 1.1), "江东小霸王，勇冠三军，一击破城。"),
    (303, "大乔", 2, 3003, "吴", "女", 10.0, (0.9, 1.1, 1.0), "国色天香，一曲悲歌，令敌军士气尽丧。"),
    (304, "陆逊", 3, 3004, "吴", "男", 12.0, (0.9, 1.3, 1.0), "书生拜将，以守为攻，火烧连营。"),
    (308, "太史慈", 2, 3008, "吴", "男", 11.0, (1.1, 0.9, 1.3), "神射猛将，枪出如龙，冲破敌阵。"),
]

# skill id, name, rarity, skilltype (1 tap, 3 area, 2 building), description, para1 by level, cd by level
SKILLS = [
    (1001, "落雷", 3, 3, "召唤天雷轰击范围内敌军，共造成{0}兵力的伤害。", [8, 10, 12, 14, 16], [20, 19, 18, 17, 16]),
    (1002, "怜香惜玉", 2, 2, "为我方建筑附加{0}兵力的护盾，持续3秒。", [10, 12, 14, 16, 18], [18, 17, 16, 15, 14]),
    (1003, "救死扶伤", 4, 2, "为我方建筑增援{0}兵力。", [10, 13, 16, 19, 22], [20, 19, 18, 17, 16]),
    (1004, "残暴", 2, 2, "抽取我方每座建筑的部分兵力，猛击敌方建筑。", [10, 12, 14, 16, 18], [22, 21, 20, 19, 18]),
    (2001, "兴国安邦", 3, 2, "使我方建筑提升一级，并增援{0}兵力。", [5, 7, 9, 11, 13], [25, 24, 23, 22, 21]),
    (2002, "美丽冻人", 2, 3, "冰封范围内敌军，共造成{0}兵力的伤害并冻结5秒。", [10, 12, 14, 16, 18], [20, 19, 18, 17, 16]),
    (2003, "魅惑", 1, 3, "魅惑范围内至多{0}兵力的敌军，使其为我所用。", [8, 10, 12, 14, 16], [22, 21, 20, 19, 18]),
    (2005, "火攻", 4, 2, "点燃敌方建筑5秒，每次灼烧造成{0}兵力的伤害。", [2, 3, 3, 4, 5], [18, 17, 16, 15, 14]),
    (3001, "青龙偃月", 3, 1, "挥动青龙偃月刀，对随机敌方建筑连斩五次，每次造成{0}兵力的伤害。", [4, 5, 6, 7, 8], [24, 23, 22, 21, 20]),
    (3002, "无双一击", 4, 2, "对敌方建筑发动无双连击，共造成{0}兵力的伤害。", [6, 7, 8, 9, 10], [18, 17, 16, 15, 14]),
    (3003, "悲歌", 2, 1, "悲歌一曲，所有敌方建筑受到{0}兵力的伤害并陷入诅咒。", [3, 4, 5, 6, 7], [26, 25, 24, 23, 22]),
    (3004, "空城计", 3, 2, "我方建筑在数秒内免疫一切伤害，来袭敌军被迫折返。", [3, 3, 4, 4, 5], [24, 23, 22, 21, 20]),
    (3008, "枪出如龙", 2, 3, "长枪化龙沿路突进，每次触碰敌军造成{0}兵力的伤害。", [3, 4, 5, 6, 7], [20, 19, 18, 17, 16]),
    (9999, "海皇之怒", 0, 1, "海皇震怒，打击所有敌方建筑，造成{0}兵力的伤害。", [10] * 5, [30] * 5),
]

# (force, command, march, cooldown) at level 1 by rarity
HERO_BASE = {1: (170, 100, 24, 12), 2: (180, 110, 26, 11), 3: (195, 125, 30, 10), 4: (220, 140, 34, 9)}
STAR_INCREASE = {1: 0.0, 2: 0.10, 3: 0.25, 4: 0.45, 5: 0.70}
UNLOCK_FRAGMENTS = {1: 10, 2: 20, 3: 30, 4: 50}
STAR_FRAGMENT_FACTOR = {1: 1.0, 2: 1.5, 3: 2.5, 4: 4.0, 5: 6.0}
HERO_GOLD_BASE = {1: 40, 2: 50, 3: 65, 4: 80}


def is_gate(level):
    return level % 5 == 0


def round10(x):
    return int(round(x / 10.0)) * 10


def write(name, keys, descriptions, types, rows):
    buf = io.StringIO()
    w = csv.writer(buf, lineterminator="\n")
    w.writerow(keys)
    w.writerow(descriptions)
    if types is not None:
        w.writerow(types)
    for row in rows:
        w.writerow(row)
    with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="") as f:
        f.write(buf.getvalue())


def hero_stats(hero, level):
    _, _, rare, _, _, _, _, (wf, wc, wm), _ = hero
    f0, c0, m0, cd0 = HERO_BASE[rare]
    force = round(f0 * wf * (1 + 0.045 * (level - 1)))
    command = round(c0 * wc * (1 + 0.05 * (level - 1)))
    march = round(m0 * wm * (1 + 0.02 * (level - 1)))
    cooldown = cd0 - (level - 1) // 20
    return force, command, march, cooldown


def heroes():
    write("武将说明.csv",
          ["hero_id", "hero_name", "rare", "rare_name", "skill_id", "hero_des", "hero_icon", "icon_battle",
           "camp", "sex", "skill_time", "enable"],
          ["武将ID", "名称", "品质", "品质名", "技能ID", "描述", "头像", "战斗图标", "阵营", "性别", "技能AI间隔(秒)", "可出现在竞技场"],
          ["int", "string", "int", "string", "int", "string", "string", "string", "string", "string", "float", "int"],
          [(h[0], h[1], h[2], RARE_NAMES[h[2]], h[3], h[8], "hero_%d" % h[0], "hero_battle_%d" % h[0], h[4], h[5],
            h[6], 1) for h in HEROES])
    ids = [h[0] for h in HEROES]
    rows = []
    for level in range(1, HERO_TOP_LEVEL + 1):
        rows.append([level] + ["|".join(str(v) for v in hero_stats(h, level)) for h in HEROES])
    write("武将升级.csv", ["Level"] + [str(i) for i in ids], ["等级"] + ["武力|统筹|行军|冷却"] * len(ids),
          ["int"] + ["string"] * len(ids), rows)
    star_rows = []
    for rare in sorted(RARE_NAMES):
        for grade in range(1, TOP_GRADE + 1):
            cost = round(UNLOCK_FRAGMENTS[rare] * STAR_FRAGMENT_FACTOR[grade])
            star_rows.append([rare, grade, STAR_INCREASE[grade], cost])
    write("武将升星消耗.csv", ["rare", "grade", "increase", "cost_fragment"], ["品质", "星级", "属性加成", "所需碎片"], None,
          star_rows)
    gold_rows = []
    for rare in sorted(RARE_NAMES):
        for level in range(2, HERO_TOP_LEVEL + 1):
            # Reaching 6, 11, 16 ... passes a breakthrough gate: no gold.
            gold = 0 if level % 5 == 1 else round10(HERO_GOLD_BASE[rare] * level ** 1.6)
            gold_rows.append([rare, level, gold])
    write("WJ武将升级表.csv", ["rare", "level", "gold"], ["品质", "等级", "升到该级所需金币"], None, gold_rows)


def skills():
    write("技能说明.csv", ["skill_id", "skill_name", "rare", "skilltype", "rare_name", "skill_des", "battle_icon"],
          ["技能ID", "名称", "品质", "释放方式(1点击 3范围 其他建筑)", "品质名", "描述", "战斗图标"],
          ["int", "string", "int", "int", "string", "string", "string"],
          [(s[0], s[1], s[2], s[3], RARE_NAMES.get(s[2], ""), s[4], "skill_%d" % s[0]) for s in SKILLS])
    rows = []
    for level in range(1, TOP_GRADE + 1):
        rows.append([level] + ["%d|%g" % (s[5][level - 1], s[6][level - 1]) for s in SKILLS])
    write("Tavrik-技能升级.csv", ["level"] + [str(s[0]) for s in SKILLS], ["技能等级"] + ["强度|冷却"] * len(SKILLS),
          ["int"] + ["string"] * len(SKILLS), rows)


def military():
    rows = []
    for level in range(1, SOLDIER_TOP_LEVEL + 1):
        infantry = round(10 * 1.05 ** (level - 1))
        cavalry = round(18 * 1.05 ** (level - 1))
        free = is_gate(level) or level == SOLDIER_TOP_LEVEL  # a gate or the top: no gold step out
        rows.append([level, infantry, 0 if free else round10(120 * level ** 1.5), cavalry,
                     0 if free else round10(180 * level ** 1.5)])
    write("士兵升级表.csv", ["Level", "bubing_Power", "bubing_Cost", "qibing_Power", "qibing_Cost"],
          ["等级", "步兵战力", "步兵升级金币", "骑兵战力", "骑兵升级金币"], ["int", "int", "int", "int", "int"], rows)
    rows = []
    for level in range(1, BUILDING_TOP_LEVEL + 1):
        free = is_gate(level) or level == BUILDING_TOP_LEVEL
        cost = lambda base: 0 if free else round10(base * level ** 1.5)
        rows.append([level, round(0.02 * (level - 1), 2), cost(250), round(0.02 * (level - 1), 2), cost(300),
                     round(0.03 * (level - 1), 2), cost(280)])
    write("建筑升级.csv", ["Level", "bubing_speed", "bubing_Cost", "qibing_speed", "qibing_Cost", "jianta_attack",
                        "jianta_Cost"],
          ["等级", "步兵营产兵加成", "步兵营升级金币", "骑兵营产兵加成", "骑兵营升级金币", "箭塔攻击加成", "箭塔升级金币"],
          ["int", "float", "int", "float", "int", "float", "int"], rows)
    skill = [0, 5, 8, 12, 16, 20]
    soldier_level = [10, 20, 30, 40, 50, 0]
    building_level = [5, 10, 15, 20, 25, 0]
    diamonds = [50, 100, 200, 300, 500, 0]
    keys = ["Level"]
    desc = ["觉醒等级"]
    for word, name in (("bubing", "步兵"), ("qibing", "骑兵"), ("bubingying", "步兵营"), ("qibingying", "骑兵营"),
                       ("jianta", "箭塔")):
        keys += [word + "_skill", word + "_awaken_Level", word + "_awaken_Cost"]
        desc += [name + "觉醒技能数值%", name + "觉醒所需等级(0为满级)", name + "觉醒钻石"]
    rows = []
    for grade in range(0, TOP_GRADE + 1):
        row = [grade]
        for word in ("bubing", "qibing", "bubingying", "qibingying", "jianta"):
            need = soldier_level[grade] if word in ("bubing", "qibing") else building_level[grade]
            row += [skill[grade], need, diamonds[grade]]
        rows.append(row)
    write("军事升星表.csv", keys, desc, ["int"] + ["float", "int", "int"] * 5, rows)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    heroes()
    skills()
    military()
