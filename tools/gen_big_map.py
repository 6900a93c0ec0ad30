#!/usr/bin/env python3
"""Writes a large battle map, for timing the map checks and the simulator.

The buildings stand on a square grid, 20 apart, each joined by straight
lanes to its right and upper neighbours; building 0 is the Player's, the
last one the Enemy's, the others neutral of every kind. The map loads in
the game; on a large grid most routes cost more than the route search
settles, so `siege-tool validate` reports them.

Usage: tools/gen_big_map.py [--buildings N] [--assets-copy DIR] [--out FILE]
  --buildings N     how many buildings (default 10000)
  --assets-copy DIR copy the repository's assets/ to DIR (replacing it) and
                    write the map there as maps/Big_<N>.json
  --out FILE        write the map to FILE instead ("-": standard output)
"""

import argparse
import json
import math
import os
import shutil
import sys

SPACING = 20.0
COMPONENT_BY_KIND = {1: "BuildBaseMgr", 2: "BuildBaseMgr", 3: "TurretBuildMgr", 4: "StaticOccupyBuildMgr",
                     5: "EmptyBuildMgr"}


def building(index, count, x, z):
    if index == 0:
        kind, side = 1, "Player"
    elif index == count - 1:
        kind, side = 1, "Enemy"
    else:
        kind, side = index % 5 + 1, "Neutrality"
    return {"name": "Build_%d" % index,
            "components": [{"type": "Transform", "position": [x, 0.0, z]},
                           {"type": COMPONENT_BY_KIND[kind], "m_Kind": kind, "m_Type": side, "startLevel": 1,
                            "isFinalityBuild": False}]}


def lane(a, b, pa, pb):
    points = [[pa[0] + (pb[0] - pa[0]) * k / 3.0, pa[1] + (pb[1] - pa[1]) * k / 3.0] for k in range(4)]
    return {"name": "Lane_%d_%d" % (a, b), "components": [{"type": "Lane", "from": a, "to": b, "points": points}]}


def big_map(count):
    side = max(2, math.ceil(math.sqrt(count)))
    half = (side - 1) * SPACING / 2
    places = [(col * SPACING - half, row * SPACING - half) for i in range(count)
              for row, col in [divmod(i, side)]]
    builds = [building(i, count, x, z) for i, (x, z) in enumerate(places)]
    lanes = []
    for i in range(count):
        row, col = divmod(i, side)
        for j in ([i + 1] if col + 1 < side else []) + [i + side]:
            if j < count:
                lanes.append(lane(i, j, places[i], places[j]))
    extent = 2 * half + 4 * SPACING
    name = "Big_%d" % count
    return name, {
        "name": name,
        "components": [{"type": "BattleMap", "prefab": name, "sides": ["Player", "Enemy"],
                        "camera": {"center": [0.0, 0.0], "halfHeight": extent / 2}}],
        "children": [
            {"name": "对象023",
             "components": [{"type": "BoxCollider", "center": [0.0, -0.5, 0.0], "size": [extent, 1.0, extent]}]},
            {"name": "Builds", "children": builds},
            {"name": "Lanes", "children": lanes},
        ]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--buildings", type=int, default=10000)
    parser.add_argument("--assets-copy")
    parser.add_argument("--out")
    args = parser.parse_args()
    if args.buildings < 2:
        sys.exit("gen_big_map.py: --buildings needs 2 or more")
    if bool(args.assets_copy) == bool(args.out):
        sys.exit("gen_big_map.py: give one of --assets-copy DIR and --out FILE")
    name, doc = big_map(args.buildings)
    text = json.dumps(doc, ensure_ascii=False)
    if args.out == "-":
        sys.stdout.write(text)
        return
    target = args.out
    if args.assets_copy:
        assets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
        shutil.rmtree(args.assets_copy, ignore_errors=True)
        shutil.copytree(assets, args.assets_copy)
        target = os.path.join(args.assets_copy, "maps", name + ".json")
    with open(target, "w", encoding="utf-8") as out:
        out.write(text)
    print(target)


if __name__ == "__main__":
    main()
