#!/usr/bin/env python3
"""Fails when an include points up: between the top folders, or between battle/'s role folders;
or when the window, font, sound or image libraries show outside engine/sdl/ (the tools link without them).
legacy/ sits above every game folder but the shell: only its screens (legacy/ui/) see the shell."""
import os, re, sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Lower first. A folder may include its own files and anything below it.
TOP = ['engine', 'core', 'hub', 'progression', 'economy', 'campaign', 'battle', 'battle_heroes',
       'arena', 'shell', 'legacy', 'app']
# legacy/ may see everything below it except these; legacy/ui/ may see them too.
LEGACY_UI_ONLY = ('shell', )
BATTLE = ['data', 'buildings', 'routes', 'input', 'units', 'rules', 'scene', 'view', 'result', 'sim',
          'validate']

inc = re.compile(r'^\s*#include "([a-z_]+)/([^"]+)"', re.M)
system_inc = re.compile(r'^\s*#include <((?:SDL|fontconfig)[^>]*)>', re.M)
# Only these see the SDL side's headers: it, the front-end seam, and what links it.
SDL_SIDE = ('engine/sdl/', 'engine/FrontEnd.h', 'shell/', 'legacy/ui/', 'app/siege/')
problems = []
for top in TOP:
    for d, _, files in os.walk(os.path.join(root, top)):
        for f in files:
            if not f.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(d, f)
            rel = os.path.relpath(path, root)
            text = open(path, encoding='utf-8').read()
            sdl_side = rel.startswith(SDL_SIDE)
            for lib in system_inc.findall(text):
                if not rel.startswith('engine/sdl/'):
                    problems.append(f'{rel}: includes <{lib}> outside engine/sdl/')
            if not sdl_side and re.search(r'^\s*#include "engine/sdl/', text, re.M):
                problems.append(f'{rel}: includes engine/sdl/ without linking it')
            for folder, rest in inc.findall(text):
                if folder not in TOP:
                    continue
                if TOP.index(folder) > TOP.index(top):
                    problems.append(f'{rel}: includes {folder}/{rest} from a lower layer')
                legacy_ui = rel.startswith('legacy/ui/')
                if top == 'legacy' and not legacy_ui and (folder in LEGACY_UI_ONLY or rest.startswith('ui/') and folder == 'legacy'):
                    problems.append(f'{rel}: includes {folder}/{rest}; only legacy/ui/ may')
                if top == 'battle' and folder == 'battle' and '/' in rest:
                    src = rel.split('/')[1]
                    dst = rest.split('/')[0]
                    if src in BATTLE and dst in BATTLE and BATTLE.index(dst) > BATTLE.index(src):
                        problems.append(f'{rel}: includes battle/{rest}, above {src}/')
for p in problems:
    print(p)
if problems:
    sys.exit(1)
print('layers: includes point down')
