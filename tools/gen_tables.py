#!/usr/bin/env python3
"""Writes the battle configuration tables into assets/tables/.

The game reads the CSV files; this script is for designers: the numbers follow
the formulas below (see docs/content.md for the intent), so a change of curve is
a change here and a run of

    python3 tools/gen_tables.py [--out DIR]

Standard library only. Every table has the column keys on line 1, a Chinese
description on line 2 and the cell types on line 3 (the reader drops those
three lines); "随机名称表.csv" is read dropping two, so it has no type line.
"""

import argparse
import csv
import io
import os

# --- Shared roster -----------------------------------------------------------

# Heroes that a computer side can cast with (hero id -> skill id).
CASTER_HEROES = [101, 102, 201, 202, 203, 301, 302, 303]
AREA_SKILLS = [1001, 2002, 2003, 3008]
OWN_BUILDING_SKILLS = [1002, 1003, 2001, 3004]
HOSTILE_BUILDING_SKILLS = [1004, 2005, 3002]
IMMEDIATE_SKILLS = [3001, 3003, 9999]
ALL_SKILLS = sorted(AREA_SKILLS + OWN_BUILDING_SKILLS + HOSTILE_BUILDING_SKILLS + IMMEDIATE_SKILLS)

CHAPTERS = [
    "黄巾之乱", "讨伐董卓", "群雄割据", "官渡之战", "三顾茅庐", "赤壁之战", "入蜀之战",
    "汉中之战", "襄樊之战", "夷陵之战", "南征南蛮", "北伐中原", "三分归晋",
]
# Levels per chapter: the first chapter is short (tutorial levels 1-4).
CHAPTER_SIZES = [8, 10, 10, 10, 10] + [9] * 8
MAIN_LEVELS = sum(CHAPTER_SIZES)  # 120
BRANCH_EVERY = 5
BRANCH_LEVELS = MAIN_LEVELS // BRANCH_EVERY  # 24
ARENA_LEVELS = 7

DAN_TIERS = ["青铜", "白银", "黄金", "铂金", "钻石", "大师", "王者"]
DANS = [f"{t}{s}" for t in DAN_TIERS for s in range(1, 6)] + ["最强王者"]


def tier_of(dan_index):
    return dan_index // 5  # 0..7 (7 = 最强王者)


def chapter_of(level):
    total = 0
    for i, size in enumerate(CHAPTER_SIZES):
        total += size
        if level <= total:
            return i + 1
    raise ValueError(level)


def last_level_of(chapter):
    return sum(CHAPTER_SIZES[:chapter])


def lerp(a, b, t):
    return a + (b - a) * t


def round_to(value, step):
    return int(round(value / step)) * step


# --- Writing -----------------------------------------------------------------


def write_table(out, name, columns, rows, skip=3):
    """columns: list of (key, description, type)."""
    buf = io.StringIO()
    w = csv.writer(buf, lineterminator="\n")
    w.writerow([c[0] for c in columns])
    if skip == 3:
        w.writerow([c[1] for c in columns])
        w.writerow([c[2] for c in columns])
    else:
        w.writerow([f"{c[1]}({c[2]})" for c in columns])
    for row in rows:
        w.writerow([row[c[0]] for c in columns])
    with open(os.path.join(out, name), "w", encoding="utf-8", newline="") as f:
        f.write(buf.getvalue())


# --- Campaign ------------------------------------------------------------------


# The story map's biography of each chapter.
CHAPTER_BIOGRAPHIES = [
    "东汉末年，张角以太平道聚众，头裹黄巾，号称天公将军。主公起于乡野，招募义勇，转战颍川、广宗，终平黄巾之乱，威名始著。",
    "董卓入洛阳，废少帝，焚宫室，挟天子西迁长安。关东诸侯会盟酸枣，主公随军讨贼，虎牢关前三英战吕布，天下震动。",
    "董卓伏诛，天下大乱。袁绍据河北，曹操迎天子于许都，孙策定江东。主公辗转徐州，广结豪杰，终得立足之地。",
    "袁绍以十倍之众南下，曹操据官渡坚守。许攸夜奔，献计火烧乌巢，袁军大溃。北方由此一统，群雄格局骤变。",
    "主公闻隆中有卧龙，冒雪三顾草庐。诸葛亮感其至诚，献隆中对：东联孙权，北拒曹操，西取益州，三分之势自此而定。",
    "曹操挥师南下，号称八十万。孙刘联军同心，黄盖诈降，借东风火烧战船，曹军大败北还，赤壁一战奠定三分之局。",
    "刘璋暗弱，张松献图。主公率军入蜀，庞统殒命落凤坡，诸葛亮、张飞、赵云分兵来援，终取成都，据有益州。",
    "曹刘争夺汉中，老将黄忠于定军山阵斩夏侯渊。曹操叹汉中为鸡肋，引兵退去。主公进位汉中王，声威达于极盛。",
    "关羽北攻襄樊，逢秋雨连绵，水淹七军，擒于禁、斩庞德，威震华夏。然东吴白衣渡江，袭取荆州，关羽败走麦城。",
    "为报关羽之仇，主公亲率大军东征。陆逊坚守不战，待蜀军连营七百里，一把火烧尽营寨。主公退守白帝城，托孤丞相。",
    "南中诸郡叛乱，孟获屡起兵戈。诸葛亮渡泸水深入不毛，七擒七纵，孟获心服，南中自此安定，后方无忧。",
    "丞相上出师表，六出祁山。街亭失守，上方谷逢雨，功业屡屡功败垂成，然鞠躬尽瘁，死而后已，忠义千古流传。",
    "魏灭蜀、晋代魏、吴归晋，三国纷争近百年，终归一统。主公一路征战，平定四方，天下重归太平，青史留名。",
]


def chapter_rows():
    rows = []
    for c, name in enumerate(CHAPTERS, start=1):
        rows.append({
            "chapterid": c,
            "cost": 0,
            "name": name,
            # Biography reward: grows with the chapter.
            "reward": f"1,{1000 + 500 * c}|2,{20 + 10 * c}",
            "plot": CHAPTER_BIOGRAPHIES[c - 1],
        })
    return rows


def ai_progress(chapter):
    """0 at chapter 1, 1 at chapter 13."""
    return (chapter - 1) / (len(CHAPTERS) - 1)


def building_ai(t):
    # attack a side, attack neutral, upgrade, move (percent); early sides idle
    # a fifth of their cycles, late ones never.
    attack = round(lerp(20, 35, t))
    neutral = round(lerp(30, 25, t))
    upgrade = round(lerp(20, 25, t))
    move = round(lerp(10, 15, t))
    return f"{attack}|{neutral}|{upgrade}|{move}"


def enemy_heroes(level, chapter, index_in_chapter, count):
    if count <= 0:
        return "0"
    grade = min(5, 1 + (chapter - 1) // 3)
    hero_level = min(60, 3 + 4 * (chapter - 1) + index_in_chapter // 2)
    pieces = []
    for k in range(count):
        hero = CASTER_HEROES[(level * 3 + k * 5) % len(CASTER_HEROES)]
        pieces.append(f"{hero},{grade},{hero_level}")
    return "|".join(pieces)


def hero_count(level, chapter, index_in_chapter, final):
    if level <= 4:
        return 0  # tutorial fights
    count = 1 + (chapter - 1) // 4  # 1 .. 4
    if final:
        count += 1
    return min(count, 4)


MISSION_TEXT = {
    1: "占领所有敌方建筑",  # the mission panel adds "全歼模式：" itself
    2: "成功占领建筑{0}秒",  # the mission panel adds "占领模式：" itself
    3: "坚守模式：坚守到倒计时结束",
    4: "发展模式：拥有{0}座{1}级以上的建筑",
}


def level_row(kind, level, chapter, index_in_chapter, final, prefab, mission, para, yellow):
    t = ai_progress(chapter)
    time = 150 + 10 * (chapter - 1) + (60 if final else 0)
    win_gold = round_to(100 + 20 * level, 10)
    win = f"1,{win_gold}"
    if final:
        win += f"|2,{10 + 5 * chapter}"
    row = {
        "ID": level,
        "prefab": prefab,
        "prefab_type": 2 if final else 1,
        "chapterid": chapter,
        "chaptername": CHAPTERS[chapter - 1],
        "main_map": f"chapter_bg_{chapter:02d}",
        "battle_map": f"battle_bg_{(chapter - 1) % 4 + 1:02d}",
        "time": time,
        "fight_time": int(time * 0.6),
        "fight_mul": 1.5 if chapter < 8 else 2.0,
        "mission_type": mission,
        "mission_des": MISSION_TEXT[mission],
        "para": para,
        "winreward": win,
        "losereward": f"1,{round_to(win_gold / 5, 10)}",
        "roadName": f"road_{(chapter - 1) % 4 + 1:02d}",
        "boss": enemy_heroes(level, chapter, index_in_chapter,
                             hero_count(level, chapter, index_in_chapter, final)),
        "AIaction_pro": building_ai(t),
        "AIaction_rate": round(lerp(6.0, 2.5, t), 2),
        "enemy_qorl_level": 1 + (level - 1) // 7,
        "enemy_brastle_level": max(1, (level - 1) // 7 - 1),
        "enemy_qorlbingying_level": (chapter - 1) // 2,
        "enemy_brastlebingying_level": (chapter - 1) // 3,
        "enemy_jianta_level": (chapter - 1) // 3,
        "wujiang_kill_AIaction_level": min(5, 1 + (chapter - 1) // 3),
        "wujiang_kill_AIaction_rate": round(lerp(1.5, 0.8, t), 2),
        "AItype": 1 + (chapter - 1) * 4 // len(CHAPTERS),
        "yellow_enemy": 1 if yellow else 0,
    }
    if kind == "branch":
        del row["losereward"]
    return row


LEVEL_COLUMNS = [
    ("ID", "关卡id", "int"),
    ("prefab", "地图模板", "string"),
    ("prefab_type", "关卡类型(1普通2奖励)", "int"),
    ("chapterid", "章节id", "int"),
    ("chaptername", "章节名", "string"),
    ("main_map", "主页章节背景", "string"),
    ("battle_map", "战斗背景", "string"),
    ("time", "倒计时(秒)", "int"),
    ("fight_time", "决战时刻(秒)", "int"),
    ("fight_mul", "决战速度倍率", "float"),
    ("mission_type", "任务类型", "int"),
    ("mission_des", "任务描述", "string"),
    ("para", "任务参数", "string"),
    ("winreward", "胜利奖励", "reward[]"),
    ("losereward", "失败奖励", "reward[]"),
    ("roadName", "道路图片", "string"),
    ("boss", "敌方武将(id,阶,级|…)", "string"),
    ("AIaction_pro", "AI行为权重(进攻|中立|升级|调兵)", "int[]"),
    ("AIaction_rate", "AI行动间隔(秒)", "float"),
    ("enemy_qorl_level", "敌方步兵等级", "int"),
    ("enemy_brastle_level", "敌方骑兵等级", "int"),
    ("enemy_qorlbingying_level", "敌方步兵营等级", "int"),
    ("enemy_brastlebingying_level", "敌方骑兵营等级", "int"),
    ("enemy_jianta_level", "敌方箭塔等级", "int"),
    ("wujiang_kill_AIaction_level", "武将技能AI等级", "int"),
    ("wujiang_kill_AIaction_rate", "武将技能AI间隔倍率", "float"),
    ("AItype", "AI等级", "int"),
    ("yellow_enemy", "第二敌方(黄方)", "int"),
]


def main_rows():
    rows = []
    level = 0
    for chapter, size in enumerate(CHAPTER_SIZES, start=1):
        for i in range(size):
            level += 1
            final = i == size - 1
            # Every fourth level (not a tutorial fight) is a hold-the-building fight.
            if level > 4 and level % 4 == 2:
                mission, para = 2, str(20 + 5 * ((chapter - 1) // 3))
            else:
                mission, para = 1, "0"
            # A second computer side joins some fights from chapter 9 on.
            yellow = chapter >= 9 and mission == 1 and level % 3 == 0 and not final
            rows.append(level_row("main", level, chapter, i, final, f"Main_{level:03d}", mission, para, yellow))
    return rows


def branch_rows():
    rows = []
    for b in range(1, BRANCH_LEVELS + 1):
        main_level = b * BRANCH_EVERY
        chapter = chapter_of(main_level)
        # Branch fights carry the other missions too.
        cycle = b % 4
        if cycle == 0:
            mission, para = 3, "0"
        elif cycle == 2:
            mission, para = 2, str(25 + 5 * ((chapter - 1) // 3))
        elif cycle == 3 and b > 4:
            mission, para = 4, f"{2 + b // 8}|{2 + b // 12}"
        else:
            mission, para = 1, "0"
        row = level_row("branch", b, chapter, main_level - last_level_of(chapter - 1) - 1, False,
                        f"Branch_{b:02d}", mission, para, False)
        # Branch fights are a step harder than the main level they follow.
        row["boss"] = enemy_heroes(main_level + 1, chapter, 9, min(4, 1 + chapter // 4))
        rows.append(row)
    return rows


def arena_rows():
    rows = []
    for a in range(1, ARENA_LEVELS + 1):
        row = level_row("main", a, 1, 0, False, f"1v1_level{a}", 1, "0", False)
        row["chapterid"] = 0
        row["chaptername"] = "竞技场"
        row["time"] = 180
        row["fight_time"] = 180
        row["fight_mul"] = 1.0
        row["winreward"] = "4,20|5,10"
        row["losereward"] = "5,3"
        rows.append(row)
    return rows


def branch_reward_rows():
    rows = []
    for b in range(1, BRANCH_LEVELS + 1):
        if b % 6 == 0:
            free = f"3,{CASTER_HEROES[b % 8]},10|{CASTER_HEROES[(b + 3) % 8]},10"
        elif b % 3 == 0:
            free = f"2,{20 + 5 * b}"
        else:
            free = f"1,{300 + 100 * b}"
        rows.append({"ID": b, "freereward": free, "ADreward": f"2,{10 + 5 * b}"})
    return rows


# The dialogue before each branch fight: (speaker, line) on the left, then on the right.
BRANCH_DIALOGUES = [
    ("刘备", "黄巾余党盘踞山寨，劫掠乡里，随我剿灭！", "张角", "黄天当立！尔等草莽也敢阻我大业？"),
    ("关羽", "华雄守汜水关，某愿斩其首级献于帐下！", "董卓", "区区马弓手，也敢犯我西凉铁骑？"),
    ("张飞", "虎牢关前，三姓家奴休走！", "吕布", "人中吕布，马中赤兔，谁敢一战！"),
    ("曹操", "宁教我负天下人，此城我志在必得！", "貂蝉", "将军且慢，城中早有重兵埋伏。"),
    ("赵云", "常山赵子龙在此，贼将速速下马受降！", "吕布", "无名小卒，且接我方天画戟！"),
    ("关羽", "斩颜良、诛文丑，只在今日！", "曹操", "云长若肯留下，许你高官厚禄。"),
    ("张飞", "袁军粮草囤于乌巢，俺老张去放一把火！", "曹操", "此处乃孤必争之地，休想得逞！"),
    ("刘备", "先生大才，备愿以师礼相待。", "诸葛亮", "既蒙将军不弃，亮愿效犬马之劳。"),
    ("诸葛亮", "博望坡地势狭窄，可设伏火攻。", "曹操", "山野村夫，焉知兵法！"),
    ("周瑜", "曹贼号称八十万，吾以三万破之！", "曹操", "周郎小儿，也敢与孤争锋？"),
    ("诸葛亮", "草船借箭十万支，足够一战。", "周瑜", "孔明神机妙算，瑜自愧不如。"),
    ("赵云", "入川之路险峻，末将愿为先锋！", "张飞", "子龙兄弟，功劳可别全让你抢了！"),
    ("张飞", "巴郡守军据险不出，看俺前去骂阵！", "董卓", "西凉残部在此，谁敢上前？"),
    ("刘备", "汉中乃兴王之地，此战必胜！", "曹操", "鸡肋，鸡肋……食之无味，弃之可惜。"),
    ("赵云", "曹军粮队在此，随我截下！", "曹操", "又是赵子龙！快放箭！"),
    ("关羽", "水淹七军，正在此时！", "曹操", "云长威震华夏，孤欲迁都以避其锋。"),
    ("刘备", "二弟之仇，不共戴天！", "小乔", "江东儿郎，誓守故土！"),
    ("张飞", "俺二哥的仇，今日便报！", "周瑜", "火借风势，连营尽毁！"),
    ("诸葛亮", "攻心为上，攻城为下。", "赵云", "丞相放心，末将定擒孟获回营！"),
    ("蔡文姬", "南中瘴气弥漫，将士们务必小心。", "诸葛亮", "以泸水为界，今日再擒孟获！"),
    ("诸葛亮", "出祁山，复汉室，在此一举！", "曹操", "魏国兵强马壮，岂容尔等放肆！"),
    ("赵云", "老将尚能饭否？末将愿再为先锋！", "诸葛亮", "子龙老当益壮，此阵托付于你。"),
    ("刘备", "天下大势，分久必合，此战定乾坤！", "曹操", "鹿死谁手，尚未可知！"),
    ("关羽", "青龙偃月在手，何惧千军万马！", "吕布", "最后一战，让我看看你的本事！"),
]
assert len(BRANCH_DIALOGUES) == BRANCH_LEVELS


def branch_plot_rows():
    rows = []
    for b, (a, line_a, c, line_c) in enumerate(BRANCH_DIALOGUES, start=1):
        rows.append({"ID": b, "name": f"支线{b}", "plot1": f"{a}|{line_a}", "plot2": f"{c}|{line_c}"})
    return rows


# The advisor's two lines on reaching each chapter; "@" is where the red keyword goes.
CHAPTER_ARRIVALS = [
    ("苍天已死，黄天当立！@四起，百姓流离。", "黄巾军", "主公，招募@，先平颍川之乱！", "义勇之士"),
    ("@入京专权，废立天子，天下共愤。", "董卓", "诸侯会盟@，主公当率军前往！", "酸枣"),
    ("董卓已诛，@，诸侯各据一方。", "汉室倾颓", "先取@立足，再图天下！", "徐州"),
    ("@挟天子以令诸侯，袁绍拥兵十万南下。", "曹操", "两军对峙@，断其粮道者胜！", "官渡"),
    ("欲成大业，必得贤才。隆中有@，人称卧龙。", "诸葛亮", "主公当亲往@，以诚相邀！", "隆中"),
    ("曹军八十万顺江而下，@危在旦夕。", "江东", "借东风，行@，一举破敌！", "火攻"),
    ("@沃野千里，乃成帝业之地。", "益州", "兵分两路，直取@！", "成都"),
    ("@乃益州门户，曹军据守定军山。", "汉中", "老将@请战，定斩夏侯渊！", "黄忠"),
    ("关将军水淹@，威震华夏。", "七军", "然@背盟，荆州危急，速援！", "东吴"),
    ("为报关将军之仇，主公倾国东征@。", "东吴", "连营七百里，须防@！", "火攻"),
    ("南中@作乱，蜀中后方不稳。", "孟获", "攻心为上，@方能服众！", "七擒七纵"),
    ("丞相上@，誓复汉室。", "出师表", "兵出@，直指长安！", "祁山"),
    ("三国鼎立数十载，@已现。", "天下归一之势", "成败在此@，主公，出征吧！", "一战"),
]
assert len(CHAPTER_ARRIVALS) == len(CHAPTERS)


def main_plot_rows():
    rows = []
    for c, (name, (line1, key1, line2, key2)) in enumerate(zip(CHAPTERS, CHAPTER_ARRIVALS), start=1):
        rows.append({"ID": c, "name": name, "plot1": line1, "plot2": line2, "plot1_key": key1, "plot2_key": key2})
    return rows


# --- Buildings -----------------------------------------------------------------


def build_rows():
    rows = []

    def add(kind, levels, limits, speeds, radius=(0,) * 5, bullet=0.0):
        for i in range(levels):
            top = i == levels - 1
            rows.append({
                "buildid": kind,
                "level": i + 1,
                # Half the capacity is spent to start the next level.
                "cost": 0 if top else limits[i] // 2,
                "Upgrade time": 0 if top else 3 + i,
                "recoveryspeed": speeds[i],
                "limit": limits[i],
                "debuff": 1.0,
                "attackradius": radius[i],
                "bulletspeed": bullet,
            })

    add(1, 5, [20, 30, 45, 60, 80], [1.0, 0.9, 0.8, 0.7, 0.6])
    add(2, 5, [15, 25, 35, 50, 65], [1.5, 1.35, 1.2, 1.05, 0.9])
    # Towers stop at level 5: their firing interval 1 - 0.15 x level stays positive.
    add(3, 5, [10, 15, 20, 25, 30], [2.0] * 5, radius=(1.0, 1.1, 1.2, 1.3, 1.4), bullet=50.0)
    add(4, 3, [30, 40, 50], [1.2, 1.1, 1.0])
    add(5, 1, [0], [1.0])
    return rows


# --- AI ------------------------------------------------------------------------

AI_LEVELS = 4
# Weights at AI level 4 (attack a side, attack neutral, upgrade, move); lower
# levels scale them down and leave the rest of the draw idle.
AI_BASE = {
    "Idle": (5, 5, 20, 0),
    "Rescue": (5, 5, 10, 60),
    "Dispatch": (40, 30, 0, 30),
    "Upgrade": (10, 10, 70, 10),
    "Attack1": (80, 10, 5, 5),
    "Attack2": (55, 15, 15, 5),
    "UpgradeProbabilityUp": (10, 10, 60, 10),
}


def ai_rows():
    rows = []
    for level in range(1, AI_LEVELS + 1):
        scale = 0.7 + 0.1 * (level - 1)
        row = {"typeid": level}
        for key, base in AI_BASE.items():
            row[key] = "|".join(str(int(round(v * scale))) for v in base)
        rows.append(row)
    return rows


def ai_attack_rows():
    # Share of attacks aimed at the player rather than the other computer side.
    shares = {1: 100, 2: 85, 3: 75, 4: 65}
    return [{"AItype": k, "Weight": f"{v}|{100 - v}"} for k, v in shares.items()]


SKILL_AI_LEVELS = 5


def skill_ai_cell(skill, level, pvp):
    t = (level - 1) / (SKILL_AI_LEVELS - 1)
    total = round(lerp(70, 100, t))  # the rest of the draw casts nothing
    if skill in AREA_SKILLS:
        modes = [(14, 0.35), (1, 0.25), (3, 0.25), (5, 0.15)]
        if pvp:
            modes = [(14, 0.3), (1, 0.2), (3, 0.2), (15, 0.1), (4, 0.1), (2, 0.1)]
    elif skill in OWN_BUILDING_SKILLS:
        modes = [(10, 0.4), (12, 0.3), (13, 0.2), (11, 0.1)]
    elif skill in HOSTILE_BUILDING_SKILLS:
        modes = [(17, 0.45), (19, 0.35), (18, 0.1), (20, 0.1)]
    else:
        modes = [(16, 1.0)]
    return "|".join(f"{m},{round(total * w)}" for m, w in modes)


def skill_ai_rows(pvp):
    rows = []
    for level in range(1, SKILL_AI_LEVELS + 1):
        row = {"AILevel": level}
        for skill in ALL_SKILLS:
            row[str(skill)] = skill_ai_cell(skill, level, pvp)
        rows.append(row)
    return rows


# --- Arena ----------------------------------------------------------------------


def dan_rows():
    rows = []
    for i, dan in enumerate(DANS):
        tier = tier_of(i)
        top = i == len(DANS) - 1
        rows.append({
            "rank": dan,
            "rankName": "最强王者" if top else DAN_TIERS[tier],
            "lowestScore": 100 * i,
            "highestScore": 99999 if top else 100 * i + 99,
            "lowestWarpower": 1000 + 400 * i,
            "highestWarpower": 1000 + 400 * (i + 1) - 1,
            "rankWard": f"1,{500 * (tier + 1)}|2,{10 + 5 * tier}",
        })
    return rows


def enemy_rows():
    rows = []
    for i, dan in enumerate(DANS):
        tier = tier_of(i)
        for grade in range(1, 6):
            slots = min(4, 1 + (tier + grade - 1) // 3)
            general = {}
            for s in range(4):
                if s < slots:
                    # Rarer heroes grow likelier with the dan.
                    common = max(5, 55 - 6 * tier - 2 * grade)
                    rare = 30
                    epic = min(40, 10 + 4 * tier + grade)
                    legend = 100 - common - rare - epic
                    general[s] = f"1,{common}|2,{rare}|3,{epic}|4,{legend}"
                else:
                    general[s] = "1,0|2,0|3,0|4,0"
            lo = min(56, 1 + 7 * tier + grade)
            soldier = 1 + 2 * tier + (grade - 1) // 2
            build = tier
            rows.append({
                "rank": dan,
                "grade": grade,
                "general1": general[0],
                "general2": general[1],
                "general3": general[2],
                "general4": general[3],
                "general_star_range": min(5, 1 + (tier * 5 + grade) // 9),
                "general_level_range": f"{lo},{min(60, lo + 4)}",
                "enemy_level_range": f"{soldier},{soldier + 2}",
                "build_level_range": f"{build},{build + 2}",
                "AItype": 1 + min(3, (tier * 2 + grade) // 4),
                "AIaction_pro": building_ai(min(1.0, (tier + grade / 5) / 8)),
                "AIaction_rate": round(max(1.5, 5.0 - 0.4 * tier - 0.1 * grade), 2),
                "wujiang_kill_AIaction_level": min(5, 1 + (tier + grade) // 3),
                "wujiang_kill_AIaction_rate": round(max(0.6, 1.4 - 0.08 * tier - 0.03 * grade), 2),
                "winreward": f"4,{25 + 5 * grade}|5,10|1,{200 + 50 * tier}",
                "losereward": f"4,{-(5 + 2 * tier)}|5,3|1,{50 + 10 * tier}",
            })
    return rows


SURNAMES = ["赵", "钱", "孙", "李", "周", "吴", "郑", "王", "冯", "陈", "褚", "卫", "蒋", "沈", "韩",
            "杨", "朱", "秦", "尤", "许", "何", "吕", "施", "张", "孔", "曹", "严", "华", "金", "魏"]
GIVEN = ["子龙", "孟德", "云长", "翼德", "奉先", "公瑾", "伯符", "仲谋", "子敬", "元直",
         "文远", "儁乂", "公明", "伯约", "士元"]
EN_FIRST = ["Ash", "Blake", "Cody", "Dale", "Evan", "Finn", "Gale", "Hugo", "Ivan", "Jude",
            "Kane", "Liam", "Milo", "Nash", "Owen", "Pike", "Quin", "Reed", "Seth", "Troy"]
EN_LAST = ["Stone", "Wolf", "Hart", "Reed", "Frost"]


def leaderboard_rows():
    rows = []
    n = 150
    for i in range(n):
        name = SURNAMES[i % len(SURNAMES)] + GIVEN[(i // len(SURNAMES) + i) % len(GIVEN)]
        score = 3600 - i * 24
        rows.append({"placing": i + 1, "name": name, "score": score, "power": 15000 - i * 90})
    names = [r["name"] for r in rows]
    assert len(set(names)) == len(names), "leaderboard names must be unique"
    return rows


def matching_rows():
    rules = {1: (10, 30, 30, 20, 10), 2: (40, 35, 15, 8, 2), 3: (2, 8, 20, 35, 35)}
    rows = []
    for state, weights in rules.items():
        row = {"state": state}
        for k, w in enumerate(weights, start=1):
            row[f"level{k}"] = w
        rows.append(row)
    return rows


def random_name_rows():
    rows = []
    for i in range(60):
        zh = SURNAMES[i % len(SURNAMES)] + GIVEN[(i * 7) % len(GIVEN)]
        en = EN_FIRST[i % len(EN_FIRST)] + EN_LAST[i // len(EN_FIRST) % len(EN_LAST)]
        rows.append({"id": i + 1, "name_chinese": zh, "name_english": en})
    return rows


def pvp_reward_rows():
    rows = []
    for tier, name in enumerate(DAN_TIERS + ["最强王者"]):
        for state in (1, 2, 3):
            share = {1: 1.0, 2: 0.6, 3: 0.3}[state]
            for variant in (0, 1):
                gold = round_to((300 + 150 * tier) * share * (1 + 0.2 * variant), 10)
                diamond = max(1, round((5 + 2 * tier) * share))
                reward = f"1,{gold}|2,{diamond}|5,{5 + variant}"
                # A battle decided on the clock pays a bit more than half.
                df = f"1,{round_to(gold * 0.6, 10)}|5,{3 + variant}"
                rows.append({"rank": name, "state": state, "reward": reward, "df_reward": df})
    return rows


def pass_card_rows():
    rows = []
    for level in range(1, 31):
        if level % 5 == 0:
            free = f"3,{CASTER_HEROES[level // 5 % 8]},5|{CASTER_HEROES[(level // 5 + 4) % 8]},5"
        else:
            free = f"1,{100 * level}"
        rows.append({
            "level": level,
            "lowestScore": 10 * (level - 1),
            "highestScore": 10 * level,
            "freeReward": free,
            "ADReward": f"2,{5 + level}",
        })
    return rows


# --- Main ------------------------------------------------------------------------


# --- Battle buffs ---------------------------------------------------------------

# type: (name, description with {0}, value and highlighted text per quality 1..3).
# Values by type: 1, 2 fractions added to march speed and attack; 3 levels;
# 4 not read (the stones always strike up to three enemy buildings ten times);
# 5 extra places; 7, 9 fractions of the growth interval taken off; 8 shield in
# infantry soldiers; 10 the cooldown factor.
BUFFS = {
    1: ("士气高涨", "我方士兵行军速度提升{0}", [(0.1, "10%"), (0.2, "20%"), (0.3, "30%")]),
    2: ("全副武装", "我方士兵攻击力提升{0}", [(0.1, "10%"), (0.2, "20%"), (0.3, "30%")]),
    3: ("幸运礼物", "随机一座我方建筑提升{0}", [(1, "1级"), (2, "2级"), (3, "3级")]),
    4: ("天降陨石", "开战时陨石砸向{0}", [(0, "三座敌方建筑")] * 3),
    5: ("兵强马壮", "我方建筑兵力上限增加{0}", [(5, "5"), (10, "10"), (15, "15")]),
    6: ("维京勇士", "{0}", [(0, "维京勇士助阵")] * 3),
    7: ("生产双倍", "我方兵营造兵速度提升{0}", [(0.2, "20%"), (0.35, "35%"), (0.5, "50%")]),
    8: ("护盾", "我方建筑获得可抵挡{0}兵力的护盾", [(5, "5"), (10, "10"), (20, "20")]),
    9: ("巩固防线", "我方兵营受击后2秒内造兵速度提升{0}", [(0.3, "30%"), (0.5, "50%"), (0.7, "70%")]),
    10: ("冷却缩减", "武将技能冷却时间缩短{0}", [(0.9, "10%"), (0.8, "20%"), (0.7, "30%")]),
}
# 维京勇士 has no effect in battle: listed in the table, never offered.
UNOFFERED_BUFFS = {6}
# Draw weights of the offered types; pool N holds quality N.
BUFF_WEIGHTS = {1: 100, 2: 100, 3: 60, 4: 60, 5: 100, 7: 100, 8: 80, 9: 80, 10: 60}


def buff_id(kind, quality):
    return kind * 100 + quality


def buff_rows():
    rows = []
    for kind, (name, des, levels) in BUFFS.items():
        listed = 0 if kind in UNOFFERED_BUFFS else 1
        for quality, (value, imp) in enumerate(levels, start=1):
            rows.append({"skill_uid": buff_id(kind, quality), "type": kind, "name": name, "des": des,
                         "quality": quality, "value": value, "startskill": listed, "is_appear": listed,
                         "des_imp": imp})
    return rows


def buff_pool_rows():
    rows = []
    for pool in (1, 2, 3):
        # The unoffered buff stays in the cell at weight 0: switched off, never drawn.
        cells = [f"{buff_id(k, pool)}_0" for k in sorted(UNOFFERED_BUFFS)]
        cells += [f"{buff_id(k, pool)}_{w}" for k, w in BUFF_WEIGHTS.items()]
        rows.append({"pool_id": pool, "skill_uid_weight": "|".join(cells)})
    return rows


# --- Shop and sign-in ----------------------------------------------------------

# Campaign stages a shop row applies to (inclusive level ranges).
SHOP_STAGES = [(1, 30), (31, 70), (71, MAIN_LEVELS)]
FRAGMENT_HEROES = [101, 102, 103, 104, 201, 202, 203, 205, 301, 302, 303, 304, 308]


# Mystery-shop slots whose goods cost ads instead of diamonds.
MYSTERY_AD_SLOTS = (2, 5)


def mystery_offer(hero, tier, slot):
    """A fragment offer: hero,count then $diamonds, or @ads alone for an ad price."""
    ads = 1 + slot // 3
    if slot in MYSTERY_AD_SLOTS:
        return f"{hero},{1 + tier}@{ads}"
    return f"{hero},{1 + tier}${15 * (1 + tier) + 5 * slot}@{ads}"


def mystery_rows():
    """The catalogue of the mystery shop: every hero it can list, per slot."""
    rows = []
    for position in (1, 2, 3):
        for slot in range(position, 7, 3):
            heroes = FRAGMENT_HEROES[(slot - 1) * 2 % len(FRAGMENT_HEROES):][:4] or FRAGMENT_HEROES[:4]
            for hero in heroes:
                rows.append({"goods_id": len(rows) + 1, "goods_position": position, "goods_type": 3,
                             "goods_number": f"{hero},1"})
    return rows


def shop_rows():
    """Pools: 1 diamonds for an ad, 2 gold for an ad, 3 golden box, 4 miracle
    box, 5 mystery-shop slots, 6 gold bought with diamonds."""
    rows = []

    def add(pool, position, stage, kind, content, weight):
        rows.append({"id": len(rows) + 1, "stage_id": f"{stage[0]},{stage[1]}", "jackpottype": pool,
                     "rewardpos": position, "type": kind, "prop": content, "groupprop": weight})

    for tier, stage in enumerate(SHOP_STAGES):
        grow = 1 + tier
        add(1, 1, stage, 2, 20 * grow, 70)
        add(1, 1, stage, 2, 40 * grow, 30)
        add(2, 1, stage, 1, 800 * grow, 70)
        add(2, 1, stage, 1, 1500 * grow, 30)
        # Golden box: gold, then diamonds, then a fragment of a common hero.
        add(3, 1, stage, 1, 1000 * grow, 60)
        add(3, 1, stage, 1, 2000 * grow, 40)
        add(3, 2, stage, 2, 10 * grow, 100)
        add(3, 3, stage, 3, "|".join(f"{h},{1 + tier}" for h in FRAGMENT_HEROES[:8]), 100)
        # Miracle box: more of everything, fragments of any hero.
        add(4, 1, stage, 1, 3000 * grow, 100)
        add(4, 2, stage, 2, 30 * grow, 100)
        add(4, 3, stage, 3, "|".join(f"{h},{2 + tier}" for h in FRAGMENT_HEROES), 100)
        add(4, 4, stage, 3, "|".join(f"{h},{1 + tier}" for h in FRAGMENT_HEROES[8:]), 100)
        # Mystery shop: six slots of fragment offers, bought with diamonds or,
        # in the slots of MYSTERY_AD_SLOTS, by watching ads.
        for slot in range(1, 7):
            heroes = FRAGMENT_HEROES[(slot - 1) * 2 % len(FRAGMENT_HEROES):][:4] or FRAGMENT_HEROES[:4]
            add(5, slot, stage, 3, "|".join(mystery_offer(h, tier, slot) for h in heroes), 100)
        # Gold for diamonds: gold gained $ diamonds paid.
        add(6, 1, stage, 1, f"{5000 * grow}${50}", 100)
    return rows


def sign_in_rows():
    rows = []

    def week(sign_in, gold, diamonds, heroes):
        for day in range(1, 8):
            if day == 7:
                kind, content = 3, "|".join(f"{h},5" for h in heroes)
            elif day % 3 == 0:
                kind, content = 2, diamonds * day // 3
            else:
                kind, content = 1, gold * day
            rows.append({"id": len(rows) + 1, "signin": sign_in, "day": day, "type": kind, "prop": content})

    week(1, 500, 30, [201, 101, 301])
    week(2, 800, 40, FRAGMENT_HEROES)
    week(-1, 1200, 60, [205, 304, 308])
    return rows


def offline_rows():
    # Hourly income per ten main levels: gold grows a quarter a step, diamonds slowly;
    # eight hours at the start pay about one early upgrade.
    rows = []
    for i, low in enumerate(range(1, MAIN_LEVELS + 1, 10)):
        high = min(low + 9, MAIN_LEVELS)
        rows.append({"id": i + 1, "stage_id": f"{low},{high}", "coin_speed": int(round(600 * 1.25 ** i, -1)),
                     "diamonds_speed": 6 + 2 * i})
    return rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "tables"))
    args = parser.parse_args()
    out = args.out
    os.makedirs(out, exist_ok=True)

    write_table(out, "商城表.csv", [
        ("id", "编号", "int"), ("stage_id", "关卡范围", "int[]"), ("jackpottype", "奖池", "int"),
        ("rewardpos", "奖励位置", "int"), ("type", "奖励类型", "int"), ("prop", "奖励内容", "string"),
        ("groupprop", "权重", "int")], shop_rows())
    write_table(out, "神秘商店表.csv", [
        ("goods_id", "商品编号", "int"), ("goods_position", "商品位置", "int"),
        ("goods_type", "奖励类型", "int"), ("goods_number", "奖励内容", "string")], mystery_rows(), skip=2)
    write_table(out, "签到表.csv", [
        ("id", "编号", "int"), ("signin", "签到类型", "int"), ("day", "天数", "int"),
        ("type", "奖励类型", "int"), ("prop", "奖励内容", "string")], sign_in_rows())
    write_table(out, "挂机表.csv", [
        ("id", "编号", "int"), ("stage_id", "关卡范围", "int[]"), ("coin_speed", "金币每小时", "int"),
        ("diamonds_speed", "钻石每小时", "int")], offline_rows())
    write_table(out, "章节表.csv", [
        ("chapterid", "章节id", "int"), ("cost", "价格", "int"), ("name", "章节名", "string"),
        ("reward", "传记奖励", "reward[]"), ("plot", "传记", "string")], chapter_rows())
    write_table(out, "关卡表.csv", LEVEL_COLUMNS, main_rows())
    write_table(out, "支线关卡表.csv", [c for c in LEVEL_COLUMNS if c[0] != "losereward"], branch_rows())
    write_table(out, "支线通关奖励表.csv", [
        ("ID", "支线关卡(星数)", "int"), ("freereward", "免费奖励", "reward"),
        ("ADreward", "广告奖励", "reward")], branch_reward_rows())
    write_table(out, "远征建筑表.csv", [
        ("buildid", "建筑类型", "int"), ("level", "等级", "int"), ("cost", "升级消耗兵力", "int"),
        ("Upgrade time", "升级时间", "float"), ("recoveryspeed", "产兵间隔", "float"),
        ("limit", "兵力上限", "int"), ("debuff", "超上限衰减间隔", "float"),
        ("attackradius", "攻击范围", "float"), ("bulletspeed", "箭速", "float")], build_rows())
    write_table(out, "AI表.csv", [("typeid", "AI等级", "int")] +
                [(k, f"{k}权重(进攻|中立|升级|调兵)", "int[]") for k in AI_BASE], ai_rows())
    write_table(out, "AI攻击权重表.csv", [
        ("AItype", "AI等级", "int"), ("Weight", "攻击玩家权重|攻击另一方", "int[]")], ai_attack_rows())
    write_table(out, "支线剧情.csv", [
        ("ID", "支线关卡", "int"), ("name", "名称", "string"), ("plot1", "对白1(武将|台词)", "string"),
        ("plot2", "对白2(武将|台词)", "string")], branch_plot_rows())
    write_table(out, "主线章节剧情.csv", [
        ("ID", "章节", "int"), ("name", "名称", "string"), ("plot1", "对白1", "string"),
        ("plot2", "对白2", "string"), ("plot1_key", "对白1关键字", "string"),
        ("plot2_key", "对白2关键字", "string")], main_plot_rows())
    skill_columns = [("AILevel", "技能AI等级", "int")] + [(str(s), f"技能{s}(模式,权重|…)", "string")
                                                       for s in ALL_SKILLS]
    write_table(out, "AI技能表PVP（1v1）.csv", skill_columns, skill_ai_rows(True))
    write_table(out, "主线AI技能表.csv", skill_columns, skill_ai_rows(False))
    write_table(out, "pvp段位对手表.csv", [
        ("rank", "段位", "string"), ("grade", "难度", "int"),
        ("general1", "武将1稀有度权重", "string"), ("general2", "武将2稀有度权重", "string"),
        ("general3", "武将3稀有度权重", "string"), ("general4", "武将4稀有度权重", "string"),
        ("general_star_range", "武将阶", "int"), ("general_level_range", "武将等级范围", "range"),
        ("enemy_level_range", "士兵等级范围", "range"), ("build_level_range", "建筑等级范围", "range"),
        ("AItype", "AI等级", "int"), ("AIaction_pro", "AI行为权重", "int[]"),
        ("AIaction_rate", "AI行动间隔", "float"), ("wujiang_kill_AIaction_level", "技能AI等级", "int"),
        ("wujiang_kill_AIaction_rate", "技能AI间隔倍率", "float"), ("winreward", "胜利奖励", "reward[]"),
        ("losereward", "失败奖励", "reward[]")], enemy_rows())
    write_table(out, "pvp段位表.csv", [
        ("rank", "段位", "string"), ("rankName", "段位名", "string"), ("lowestScore", "最低积分", "int"),
        ("highestScore", "最高积分", "int"), ("lowestWarpower", "最低战力", "int"),
        ("highestWarpower", "最高战力", "int"), ("rankWard", "段位奖励", "reward[]")], dan_rows())
    write_table(out, "pvp关卡表.csv", LEVEL_COLUMNS, arena_rows())
    write_table(out, "竞技场排行榜.csv", [
        ("placing", "名次", "int"), ("name", "名字", "string"), ("score", "积分", "int"),
        ("power", "战力", "int")], leaderboard_rows())
    write_table(out, "pvp匹配权重表.csv", [("state", "匹配状态", "int")] +
                [(f"level{k}", f"难度{k}权重", "int") for k in range(1, 6)], matching_rows())
    write_table(out, "随机名称表.csv", [
        ("id", "id", "int"), ("name_chinese", "中文名", "string"),
        ("name_english", "英文名", "string")], random_name_rows(), skip=2)
    write_table(out, "pvp奖励表.csv", [
        ("rank", "段位名", "string"), ("state", "名次", "int"), ("reward", "奖励", "reward[]"),
        ("df_reward", "超时奖励", "reward[]")], pvp_reward_rows())
    write_table(out, "远征buff表.csv", [
        ("skill_uid", "buff编号", "int"), ("type", "buff类型", "int"), ("name", "名称", "string"),
        ("des", "描述", "string"), ("quality", "品质", "int"), ("value", "数值", "float"),
        ("startskill", "开局可选", "int"), ("is_appear", "是否出现", "int"),
        ("des_imp", "描述高亮", "string")], buff_rows())
    write_table(out, "远征buff池表.csv", [
        ("pool_id", "池编号", "int"), ("skill_uid_weight", "buff编号_权重|…", "string")], buff_pool_rows())
    write_table(out, "通行证奖励表.csv", [
        ("level", "等级", "int"), ("lowestScore", "最低积分", "int"), ("highestScore", "最高积分", "int"),
        ("freeReward", "免费奖励", "reward"), ("ADReward", "广告奖励", "reward")], pass_card_rows())


if __name__ == "__main__":
    main()
