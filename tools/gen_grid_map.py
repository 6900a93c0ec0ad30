#!/usr/bin/env python3
"""Writes a copy of the assets folder whose map for one level is a large grid,
to measure how the battle and its tools scale with the number of buildings.

The grid is SIZE rows of COLS barracks 24 apart (the spacing of the shipped
maps' closest buildings), each joined by a straight lane to its right and
upper neighbours; the player holds the 2 x 2 corner at the
bottom left, the enemy the one at the top right, the rest is neutral. The
copy is written fresh; the repository's assets are only read.

Usage: tools/gen_grid_map.py OUT [--size N] [--cols N] [--prefab NAME] [--root REPO]
  OUT       folder to write; OUT/assets is the assets folder to pass to
            siege-tool (--assets OUT/assets)
  --size    rows of the grid (default 100: 10,000 buildings)
  --cols    buildings per row (default: as many as rows)
  --prefab  the map to replace (default Main_009, main level 9)

The route search settles only routes cheaper than 1000 (a lane costs its
length plus 10), so a grid passes `siege-tool validate` while
(rows + cols - 2) * 34 < 1000: 10 x 20 (200 buildings) does, 20 x 20 does not.

Example: tools/gen_grid_map.py /tmp/grid --size 10 --cols 20 &&
         siege-tool sim --assets /tmp/grid/assets --level 9 --bot --max-seconds 60
"""

import argparse
import json
import os
import shutil
import sys

SPACING = 24.0
CORNER = 2  # each side's starting block is CORNER x CORNER


def building(no, x, z, side):
    return {
        "name": "Build_%05d" % no,
        "components": [
            {"type": "Transform", "position": [x, 0.0, z]},
            {"type": "BuildBaseMgr", "m_Kind": 1, "m_Type": side, "startLevel": 1,
             "isFinalityBuild": False, "initialHaveHero": False, "m_box_hight": 5.0},
        ],
    }


def lane(a, b, pa, pb):
    # A straight cubic: handles a third and two thirds of the way.
    (ax, az), (bx, bz) = pa, pb
    points = [[ax, az],
              [ax + (bx - ax) / 3, az + (bz - az) / 3],
              [ax + 2 * (bx - ax) / 3, az + 2 * (bz - az) / 3],
              [bx, bz]]
    return {"name": "Lane_%05d_%05d" % (a, b),
            "components": [{"type": "Lane", "from": a, "to": b, "points": points}]}


def grid_map(prefab, size, cols):
    half_x = (cols - 1) * SPACING / 2
    half_z = (size - 1) * SPACING / 2
    pos = {}
    builds = []
    for row in range(size):
        for col in range(cols):
            no = row * cols + col
            x, z = col * SPACING - half_x, row * SPACING - half_z
            pos[no] = (x, z)
            if row < CORNER and col < CORNER:
                side = "Player"
            elif row >= size - CORNER and col >= cols - CORNER:
                side = "Enemy"
            else:
                side = "Neutrality"
            builds.append(building(no, x, z, side))
    lanes = []
    for row in range(size):
        for col in range(cols):
            no = row * cols + col
            if col + 1 < cols:
                lanes.append(lane(no, no + 1, pos[no], pos[no + 1]))
            if row + 1 < size:
                lanes.append(lane(no, no + cols, pos[no], pos[no + cols]))
    extent = 2 * max(half_x, half_z) + 2 * SPACING
    return {
        "name": prefab,
        "components": [{"type": "BattleMap", "prefab": prefab, "sides": ["Player", "Enemy"],
                        "camera": {"center": [0.0, 0.0], "halfHeight": extent}}],
        "children": [
            {"name": "对象023",
             "components": [{"type": "BoxCollider", "center": [0.0, -0.5, 0.0],
                             "size": [extent * 2, 1.0, extent * 2]}]},
            {"name": "Builds", "children": builds},
            {"name": "Lanes", "children": lanes},
        ],
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--size", type=int, default=100)
    parser.add_argument("--cols", type=int)
    parser.add_argument("--prefab", default="Main_009")
    parser.add_argument("--root", default=os.path.dirname(here))
    args = parser.parse_args()
    cols = args.size if args.cols is None else args.cols
    if args.size < CORNER * 2 or cols < CORNER * 2:
        sys.exit("gen_grid_map.py: --size and --cols must be at least %d" % (CORNER * 2))
    source = os.path.join(args.root, "assets")
    target_map = os.path.join(source, "maps", args.prefab + ".json")
    if not os.path.isfile(target_map):
        sys.exit("gen_grid_map.py: no map %s to replace" % target_map)
    assets = os.path.join(args.out, "assets")
    if os.path.exists(assets):
        shutil.rmtree(assets)
    shutil.copytree(source, assets, ignore=shutil.ignore_patterns("sounds"))
    with open(os.path.join(assets, "maps", args.prefab + ".json"), "w", encoding="utf-8") as f:
        json.dump(grid_map(args.prefab, args.size, cols), f, ensure_ascii=False)
    print("%s: %d buildings in %s" % (args.prefab, args.size * cols, assets))


if __name__ == "__main__":
    main()
