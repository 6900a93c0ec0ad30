#!/usr/bin/env python3
"""Generates the battle maps, assets/maps/<prefab>.json, one per level.

Reads the level tables (assets/tables/关卡表.csv, 支线关卡表.csv,
pvp关卡表.csv) for the map names, chapters, missions and the levels with a
second computer side; without them it falls back to the default campaign
layout (120 main, 24 branch, 7 arena levels). Deterministic: every map has
its own fixed seed, so running it twice gives the same files.

Usage: tools/gen_maps.py [--root REPO] [--check]
  --check  only compare: exit 1 when a generated map differs from the file.

Layout rules (docs/maps.md tells the format):
  * The ground plane is x (right on screen) by z (up on screen); y = 0.
  * Player starts at the bottom, Enemy at the top; every map is symmetric
    under the half turn (x, z) -> (-x, -z), which maps each Player
    building onto an Enemy one and keeps the neutral buildings in pairs,
    so both sides face the same distances. A YellowEnemy side gets a pair
    of buildings on the middle line, one per flank.
  * Lanes come from the Gabriel graph of the buildings (planar, and it
    contains the shortest tree, so every building is reachable); lanes
    that would brush another building are bent or dropped.
  * Towers stand on the chokepoints (the neutral buildings most shortest
    routes pass through); empty points are neutral waypoints.
"""

import argparse
import csv
import io
import json
import math
import os
import random
import re
import sys

# Building collider is 12 x 12 on the ground, so centres keep a gap.
MIN_SPACING = 19.0
# Lanes keep this far from any building centre but their own ends.
LANE_CLEARANCE = 9.0
# Lanes longer than this are left out when the graph stays connected.
MAX_LANE = 58.0
# Camera framing: 9:16 portrait, HUD top 12 %, hero bar bottom 18 %.
ASPECT = 9.0 / 16.0
HUD_TOP = 0.12
HUD_BOTTOM = 0.18
FRAME_MARGIN = 9.0

KIND_LOW, KIND_HIGH, KIND_TURRET, KIND_OCCUPY, KIND_EMPTY = 1, 2, 3, 4, 5
COMPONENT_BY_KIND = {
    KIND_LOW: "BuildBaseMgr",
    KIND_HIGH: "BuildBaseMgr",
    KIND_TURRET: "TurretBuildMgr",
    KIND_OCCUPY: "StaticOccupyBuildMgr",
    KIND_EMPTY: "EmptyBuildMgr",
}
MISSION_OCCUPY_SPECIFIC = 2
MISSION_OWN_LEVEL_BUILD = 4


# ---------------------------------------------------------------- tables

def read_table(path):
    """Rows of a level table as dicts (header row, then 2 description rows)."""
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8-sig", newline="") as f:
        records = list(csv.reader(io.StringIO(f.read())))
    if not records:
        return []
    header = records[0]
    rows = []
    for line, rec in enumerate(records[3:], start=4):
        if not any(cell.strip() for cell in rec):
            continue
        row = {header[i]: (rec[i] if i < len(rec) else "") for i in range(len(header))}
        row["_line"] = line
        rows.append(row)
    return rows


def has_yellow(row):
    """A level row asks for a YellowEnemy side when any of its cells names it
    or a column about it holds a positive number."""
    for key, value in row.items():
        if key == "_line":
            continue
        text = str(value).strip()
        if "yellow" in key.lower():
            try:
                if float(text or "0") > 0:
                    return True
            except ValueError:
                if text and text.lower() not in ("0", "false", "none"):
                    return True
        if "YellowEnemy" in text:
            return True
    return False


def to_int(text, default=0):
    try:
        return int(float(str(text).strip()))
    except ValueError:
        return default


def level_list(root):
    """(prefab, kind, index, chapter, mission, para, yellow) per map to make."""
    tables = os.path.join(root, "assets", "tables")
    main = read_table(os.path.join(tables, "关卡表.csv"))
    branch = read_table(os.path.join(tables, "支线关卡表.csv"))
    arena = read_table(os.path.join(tables, "pvp关卡表.csv"))
    levels = []
    if main:
        for r in main:
            lid = to_int(r.get("ID"))
            levels.append(dict(prefab=r["prefab"].strip(), kind="main", index=lid,
                               chapter=to_int(r.get("chapterid"), 1),
                               mission=to_int(r.get("mission_type"), 1),
                               para=r.get("para", "").strip(), yellow=has_yellow(r)))
    else:
        for lid in range(1, 121):
            levels.append(dict(prefab="Main_%03d" % lid, kind="main", index=lid,
                               chapter=1 + (lid - 1) // 9, mission=1, para="",
                               yellow=lid >= 60 and lid % 4 == 0))
    if branch:
        for r in branch:
            lid = to_int(r.get("ID"))
            levels.append(dict(prefab=r["prefab"].strip(), kind="branch", index=lid,
                               chapter=to_int(r.get("chapterid"), 1),
                               mission=to_int(r.get("mission_type"), 1),
                               para=r.get("para", "").strip(), yellow=has_yellow(r)))
    else:
        for lid in range(1, 25):
            levels.append(dict(prefab="Branch_%02d" % lid, kind="branch", index=lid,
                               chapter=1 + (lid * 5 - 1) // 9, mission=1, para="",
                               yellow=False))
    arena_names = set()
    if arena:
        for r in arena:
            lid = to_int(r.get("ID"))
            name = r["prefab"].strip()
            arena_names.add(name)
            levels.append(dict(prefab=name, kind="arena", index=lid, chapter=1,
                               mission=to_int(r.get("mission_type"), 1), para="",
                               yellow=False))
    else:
        for lid in range(1, 8):
            arena_names.add("Arena_%02d" % lid)
            levels.append(dict(prefab="Arena_%02d" % lid, kind="arena", index=lid,
                               chapter=1, mission=1, para="", yellow=False))
    # The arena battle replaces the record's map by "1v1_level1".."1v1_level7"
    # just before the battle, so those are the arena maps actually played.
    for k in range(1, 8):
        name = "1v1_level%d" % k
        if name not in arena_names:
            levels.append(dict(prefab=name, kind="arena", index=k, chapter=1,
                               mission=1, para="", yellow=False))
    seen = set()
    unique = []
    for lv in levels:
        if lv["prefab"] and lv["prefab"] not in seen:
            seen.add(lv["prefab"])
            unique.append(lv)
    return unique


# ---------------------------------------------------------------- geometry

def bezier(p0, p1, p2, p3, t):
    u = 1 - t
    return (u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
            u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1])


def samples(ctrl, n=48):
    return [bezier(*ctrl, i / n) for i in range(n + 1)]


def polyline_length(pts):
    return sum(math.dist(pts[i], pts[i + 1]) for i in range(len(pts) - 1))


def point_segment_distance(p, a, b):
    ax, az = b[0] - a[0], b[1] - a[1]
    l2 = ax * ax + az * az
    t = 0 if l2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * ax + (p[1] - a[1]) * az) / l2))
    return math.dist(p, (a[0] + t * ax, a[1] + t * az))


def segments_cross(a, b, c, d):
    def orient(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    o1, o2, o3, o4 = orient(a, b, c), orient(a, b, d), orient(c, d, a), orient(c, d, b)
    return o1 * o2 < 0 and o3 * o4 < 0


def mirror(p):
    return (-p[0], -p[1])


# ---------------------------------------------------------------- layout

class Layout:
    def __init__(self, name):
        self.name = name
        self.points = []   # (x, z)
        self.kinds = []
        self.sides = []
        self.levels = []
        self.marked = []
        self.lanes = []    # (a, b, [4 control points])

    def add(self, p, side="Neutrality", kind=KIND_LOW, level=1):
        self.points.append((round(float(p[0]), 2), round(float(p[1]), 2)))
        self.sides.append(side)
        self.kinds.append(kind)
        self.levels.append(level)
        self.marked.append(False)
        return len(self.points) - 1

    def partner(self, i):
        m = mirror(self.points[i])
        for j, q in enumerate(self.points):
            if math.dist(m, q) < 1e-6:
                return j
        raise ValueError("%s: building %d has no mirror" % (self.name, i))


def sample_points(rng, pairs, centre_pairs, centre, width, depth):
    """Symmetric point set: `pairs` in the lower half and their mirrors,
    `centre_pairs` on the middle line and the centre point when asked.
    Best-candidate sampling: of several random spots the one farthest from
    the points so far, which packs evenly without a visible grid."""
    for _ in range(40):
        pts = [(0.0, 0.0)] if centre else []
        ok = True
        todo = [True] * centre_pairs + [False] * pairs
        for on_middle in todo:
            best, best_d = None, -1.0
            for _try in range(60):
                if on_middle:
                    p = (rng.uniform(MIN_SPACING / 2 + 2, width), rng.uniform(-2.0, 2.0))
                else:
                    p = (rng.uniform(-width, width), rng.uniform(-depth, -MIN_SPACING / 2 - 1))
                m = mirror(p)
                d = min([math.dist(p, m)] + [math.dist(c, q) for c in (p, m) for q in pts])
                if d > best_d:
                    best, best_d = p, d
            if best_d < MIN_SPACING:
                ok = False
                break
            pts.extend([best, mirror(best)])
        if ok:
            return pts
    raise RuntimeError("no layout fits")


def lane_clear(layout, a, b, pts):
    for k, c in enumerate(layout.points):
        if k in (a, b):
            continue
        if any(math.dist(p, c) < LANE_CLEARANCE for p in pts):
            return False
        for i in range(len(pts) - 1):
            if point_segment_distance(c, pts[i], pts[i + 1]) < LANE_CLEARANCE:
                return False
    return True


def lanes_cross(layout, a, b, pts, others):
    """True when the polyline crosses another lane away from shared ends."""
    for (c, d, ctrl) in others:
        qs = samples(ctrl, 24)
        shared = {a, b} & {c, d}
        for i in range(len(pts) - 1):
            for j in range(len(qs) - 1):
                if shared:
                    near = min(math.dist(pts[i], layout.points[s]) for s in shared)
                    if near < 6:
                        continue
                if segments_cross(pts[i], pts[i + 1], qs[j], qs[j + 1]):
                    return True
    return False


def curve(pa, pb, b1, b2):
    dx, dz = pb[0] - pa[0], pb[1] - pa[1]
    length = math.hypot(dx, dz)
    nx, nz = -dz / length, dx / length
    p1 = (pa[0] + dx / 3 + nx * b1 * length, pa[1] + dz / 3 + nz * b1 * length)
    p2 = (pa[0] + 2 * dx / 3 + nx * b2 * length, pa[1] + 2 * dz / 3 + nz * b2 * length)
    return [pa, p1, p2, pb]


def mirror_ctrl(ctrl):
    return [mirror(p) for p in ctrl]


def make_lanes(layout, rng, dense):
    pts = layout.points
    n = len(pts)
    candidates = []
    for a in range(n):
        for b in range(a + 1, n):
            mid = ((pts[a][0] + pts[b][0]) / 2, (pts[a][1] + pts[b][1]) / 2)
            r = math.dist(pts[a], pts[b]) / 2
            # Gabriel test, a touch stricter than the circle when sparse
            # (tutorial and early maps read better with fewer lanes).
            factor = 1.0 if dense else 1.15
            if all(math.dist(mid, pts[c]) >= r * factor or c in (a, b) for c in range(n)):
                candidates.append((math.dist(pts[a], pts[b]), a, b))
    candidates.sort()
    lanes = []
    done = set()

    def try_add(a, b, allow_long):
        if (a, b) in done:
            return True
        ma, mb = layout.partner(a), layout.partner(b)
        self_mirror = {ma, mb} == {a, b}
        length = math.dist(pts[a], pts[b])
        if length > MAX_LANE and not allow_long:
            return False
        bends = [rng.uniform(0.04, 0.12) * rng.choice((-1, 1)) for _ in range(3)] + [0.0]
        for bend in bends:
            if self_mirror:
                ctrl = curve(pts[a], pts[b], bend, -bend)
            else:
                ctrl = curve(pts[a], pts[b], bend, bend * rng.uniform(0.6, 1.0))
            s = samples(ctrl, 24)
            if not lane_clear(layout, a, b, s) or lanes_cross(layout, a, b, s, lanes):
                continue
            new = [(a, b, ctrl)]
            if not self_mirror:
                mctrl = mirror_ctrl(ctrl)
                ms = samples(mctrl, 24)
                if not lane_clear(layout, ma, mb, ms) or lanes_cross(layout, ma, mb, ms, lanes + new):
                    continue
                new.append((ma, mb, mctrl))
            for (x, y, c) in new:
                if x > y:
                    x, y, c = y, x, list(reversed(c))
                lanes.append((x, y, c))
                done.add((x, y))
            return True
        return False

    for _d, a, b in candidates:
        try_add(a, b, False)
    # Keep every building reachable: join components with the shortest
    # lanes that still fit, longer ones allowed.
    while True:
        comp = components(n, lanes)
        if len(set(comp)) == 1:
            break
        best = sorted((math.dist(pts[a], pts[b]), a, b) for a in range(n) for b in range(a + 1, n)
                      if comp[a] != comp[b])
        if not any(try_add(a, b, True) for _d, a, b in best):
            raise RuntimeError("%s: cannot connect the map" % layout.name)
    layout.lanes = sorted(lanes)


def components(n, lanes):
    comp = list(range(n))

    def find(x):
        while comp[x] != x:
            comp[x] = comp[comp[x]]
            x = comp[x]
        return x
    for a, b, _c in lanes:
        comp[find(a)] = find(b)
    return [find(i) for i in range(n)]


def betweenness(n, lanes, pts):
    """How many shortest routes (by lane length) pass through each building."""
    adj = {i: [] for i in range(n)}
    for a, b, ctrl in lanes:
        w = polyline_length(samples(ctrl)) + 10
        adj[a].append((b, w))
        adj[b].append((a, w))
    score = [0.0] * n
    for s in range(n):
        dist = [math.inf] * n
        prev = [-1] * n
        dist[s] = 0
        todo = set(range(n))
        while todo:
            u = min(todo, key=lambda k: dist[k])
            todo.discard(u)
            for v, w in adj[u]:
                if dist[u] + w < dist[v]:
                    dist[v] = dist[u] + w
                    prev[v] = u
        for t in range(n):
            v = prev[t]
            while v not in (-1, s):
                score[v] += 1
                v = prev[v]
    return score


# ---------------------------------------------------------------- levels

def tutorial_layout(name, index):
    """The first four fights: tiny, clear maps."""
    lay = Layout(name)
    if index == 1:
        lay.add((0, -26), "Player")
        lay.add((0, 0), "Neutrality")
        lay.add((0, 26), "Enemy")
    elif index == 2:
        lay.add((0, -28), "Player")
        lay.add((-16, -2), "Neutrality")
        lay.add((16, 2), "Neutrality")
        lay.add((0, 28), "Enemy")
    elif index == 3:
        # The tutorial's hero step: the hero and half the soldiers take the
        # tower on the left, then the enemy's attack on it meets the skill.
        lay.add((0, -30), "Player")
        lay.add((-18, -4), "Neutrality", KIND_TURRET)
        lay.add((18, 4), "Neutrality", KIND_HIGH)
        lay.add((0, 30), "Enemy")
    else:
        # The tutorial's attack on cue takes the middle tower: the enemy
        # starts a level up, so half its soldiers outnumber the tower's.
        lay.add((0, -34), "Player")
        lay.add((-20, -12), "Neutrality")
        lay.add((0, 0), "Neutrality", KIND_TURRET)
        lay.add((20, 12), "Neutrality")
        lay.add((0, 34), "Enemy", level=2)
    return lay


def size_for(level):
    """Building count, starts per side and neutral extras for a level."""
    kind, idx = level["kind"], level["index"]
    if kind == "arena":
        return dict(total=8 + 2 * ((idx - 1) % 4), starts=2 if idx > 3 else 1)
    if kind == "branch":
        main_equiv = idx * 5
    else:
        main_equiv = idx
    total = min(20, 6 + (max(0, main_equiv - 5) * 14) // 100)
    starts = 1 if main_equiv < 25 else (2 if main_equiv < 70 else 3)
    return dict(total=total, starts=starts)


def generate(level, seed):
    rng = random.Random(seed)
    name = level["prefab"]
    if level["kind"] == "main" and level["index"] <= 4:
        lay = tutorial_layout(name, level["index"])
        make_lanes(lay, rng, dense=False)
        return finish(lay, level)

    size = size_for(level)
    total = size["total"]
    yellow = level["yellow"]
    specific = level["mission"] == MISSION_OCCUPY_SPECIFIC
    centre = (total % 2 == 1) or specific
    if centre and total % 2 == 0:
        total += 1
    centre_pairs = 1 if yellow else (1 if total >= 12 and rng.random() < 0.5 else 0)
    pairs = (total - (1 if centre else 0) - 2 * centre_pairs) // 2
    width = min(34.0, 14.0 + total * 1.1)
    depth = 22.0 + total * 1.4
    lay = None
    for attempt in range(60):
        try:
            pts = sample_points(rng, pairs, centre_pairs, centre, width, depth + attempt * 2.0)
        except RuntimeError:
            continue
        lay = Layout(name)
        for p in pts:
            lay.add(p)
        try:
            make_lanes(lay, rng, dense=total >= 9)
        except RuntimeError:
            continue
        break
    else:
        raise RuntimeError("%s: no layout fits" % name)
    assign_roles(lay, level, size, rng, yellow, centre_pairs, centre, specific)
    return finish(lay, level)


def assign_roles(lay, level, size, rng, yellow, centre_pairs, centre, specific):
    n = len(lay.points)
    lower = [i for i in range(n) if lay.points[i][1] < -3]
    lower.sort(key=lambda i: (lay.points[i][1], abs(lay.points[i][0])))
    main_equiv = level["index"] * (5 if level["kind"] == "branch" else 1)
    start_level = 1 if main_equiv < 40 or level["kind"] == "arena" else 2
    # Player starts: the lowest building, then its nearest lower neighbours.
    starts = [lower[0]]
    adj = {i: set() for i in range(n)}
    for a, b, _c in lay.lanes:
        adj[a].add(b)
        adj[b].add(a)
    while len(starts) < size["starts"]:
        near = [j for s in starts for j in adj[s] if j in lower and j not in starts]
        if not near:
            break
        near.sort(key=lambda j: (lay.points[j][1], lay.points[j][0]))
        starts.append(near[0])
    for k, s in enumerate(starts):
        kind = KIND_LOW if k == 0 else (KIND_HIGH if k == 1 else KIND_TURRET)
        for i, side in ((s, "Player"), (lay.partner(s), "Enemy")):
            lay.sides[i], lay.kinds[i], lay.levels[i] = side, kind, start_level

    middle = [i for i in range(n) if abs(lay.points[i][1]) <= 3 and lay.points[i] != (0.0, 0.0)]
    if yellow and middle:
        y = max(middle, key=lambda i: lay.points[i][0])
        for i in (y, lay.partner(y)):
            lay.sides[i], lay.kinds[i], lay.levels[i] = "YellowEnemy", KIND_LOW, start_level

    neutral = [i for i in range(n) if lay.sides[i] == "Neutrality"]
    # One entry per symmetric pair (the centre stands alone).
    reps = sorted({min(i, lay.partner(i)) for i in neutral})
    score = betweenness(n, lay.lanes, lay.points)
    centre_idx = next((i for i in range(n) if lay.points[i] == (0.0, 0.0)), None)
    if specific and centre_idx is not None:
        lay.kinds[centre_idx] = KIND_OCCUPY
        lay.marked[centre_idx] = True
        reps = [r for r in reps if r != centre_idx]
    # Towers on the chokepoints, about one pair in four.
    towers = max(1 if main_equiv >= 6 else 0, len(reps) // 4)
    by_choke = sorted(reps, key=lambda i: (-score[i] - score[lay.partner(i)], i))
    chosen_towers = by_choke[:towers]
    rest = [r for r in reps if r not in chosen_towers]
    # Empty waypoints from level 10 on, on the least used neutral spots
    # that have at least two lanes (a waypoint is only worth it on a way).
    empties = len(reps) // 5 if main_equiv >= 10 else 0
    quiet = sorted((r for r in rest if len(adj[r]) >= 2), key=lambda i: (score[i], i))
    chosen_empty = quiet[:empties]
    for r in reps:
        group = {r, lay.partner(r)}
        if r in chosen_towers:
            kind = KIND_TURRET
        elif r in chosen_empty:
            kind = KIND_EMPTY
        else:
            kind = KIND_HIGH if rng.random() < min(0.45, 0.1 + main_equiv / 200) else KIND_LOW
        lvl = 1 if kind == KIND_EMPTY else rng.choice((1, 1, 2) if main_equiv >= 30 else (1,))
        for i in group:
            lay.kinds[i], lay.levels[i] = kind, lvl
    if specific and centre_idx is None:
        # No centre point: mark the neutral pair nearest the middle.
        r = min(rest or reps, key=lambda i: math.hypot(*lay.points[i]))
        for i in (r, lay.partner(r)):
            lay.marked[i] = True
            if lay.kinds[i] == KIND_EMPTY:
                lay.kinds[i] = KIND_LOW


def finish(lay, level):
    """Orders the buildings (bottom to top) and builds the template."""
    n = len(lay.points)
    order = sorted(range(n), key=lambda i: (lay.points[i][1], lay.points[i][0]))
    new_no = {old: k for k, old in enumerate(order)}
    xs = [p[0] for p in lay.points]
    zs = [p[1] for p in lay.points]
    half_w = max(abs(x) for x in xs) + FRAME_MARGIN
    half_d = max(abs(z) for z in zs) + FRAME_MARGIN
    band = 1 - HUD_TOP - HUD_BOTTOM
    half_height = max(half_w / ASPECT, half_d / band)
    half_height = math.ceil(half_height * 100) / 100
    # Shift the camera down so the board sits in the band between the HUD
    # and the hero bar.
    centre_z = round(-(HUD_BOTTOM - HUD_TOP) * half_height, 2)
    ground = {"type": "BoxCollider", "center": [0.0, -0.5, centre_z],
              "size": [round(2 * half_height * ASPECT, 2), 1.0, round(2 * half_height, 2)]}
    builds = []
    for k, old in enumerate(order):
        kind = lay.kinds[old]
        comp = {"type": COMPONENT_BY_KIND[kind], "m_Kind": kind, "m_Type": lay.sides[old],
                "startLevel": lay.levels[old], "isFinalityBuild": lay.marked[old],
                "initialHaveHero": False, "m_box_hight": 5.0}
        if kind == KIND_TURRET:
            comp["m_TurretAttackPos"] = [0.0, 6.0, 0.0]
        x, z = lay.points[old]
        builds.append({"name": "Build_%02d" % k,
                       "components": [{"type": "Transform", "position": [x, 0.0, z]}, comp]})
    lanes = []
    for a, b, ctrl in lay.lanes:
        na, nb = new_no[a], new_no[b]
        if na > nb:
            na, nb, ctrl = nb, na, list(reversed(ctrl))
        lanes.append((na, nb, [[round(p[0], 2), round(p[1], 2)] for p in ctrl]))
    lanes.sort()
    lane_nodes = [{"name": "Lane_%02d_%02d" % (a, b),
                   "components": [{"type": "Lane", "from": a, "to": b, "points": pts}]}
                  for a, b, pts in lanes]
    sides = [s for s in ("Player", "Enemy", "YellowEnemy") if s in lay.sides]
    root = {
        "name": lay.name,
        "components": [{"type": "BattleMap", "prefab": lay.name, "sides": sides,
                        "camera": {"center": [0.0, centre_z], "halfHeight": half_height}}],
        "children": [
            {"name": "对象023", "components": [ground]},
            {"name": "Builds", "children": builds},
            {"name": "Lanes", "children": lane_nodes},
        ],
    }
    return root


def seed_for(prefab):
    # Stable across runs and Python versions (no hash randomisation).
    h = 2166136261
    for byte in prefab.encode("utf-8"):
        h = ((h ^ byte) * 16777619) & 0xFFFFFFFF
    return h


def render(doc):
    """Indented JSON with number lists (points, positions) kept on one line."""
    text = json.dumps(doc, ensure_ascii=False, indent=1)
    number_list = re.compile(r"\[\s*(-?[0-9.e+-]+(?:,\s*-?[0-9.e+-]+)*)\s*\]")
    text = number_list.sub(lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    # Lane points: a list of [x, z] pairs on one line too.
    pair_list = re.compile(r"\[\s*(\[[^\[\]]*\](?:,\s*\[[^\[\]]*\])*)\s*\]")
    text = pair_list.sub(lambda m: "[" + re.sub(r"\],\s*\[", "], [", m.group(1)) + "]", text)
    return text + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    out_dir = os.path.join(args.root, "assets", "maps")
    os.makedirs(out_dir, exist_ok=True)
    stale = 0
    levels = level_list(args.root)
    for level in levels:
        text = render(generate(level, seed_for(level["prefab"])))
        path = os.path.join(out_dir, level["prefab"] + ".json")
        if args.check:
            old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if old != text:
                print("%s: differs from the generator" % path)
                stale += 1
            continue
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    if args.check:
        return 1 if stale else 0
    print("wrote %d maps to %s" % (len(levels), out_dir))
    return 0


if __name__ == "__main__":
    sys.exit(main())
