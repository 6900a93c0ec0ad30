#!/usr/bin/env python3
"""Synthesises the game's sound effects and three music loops into assets/sounds/.

Standard library only. 22.05 kHz mono 16-bit WAV; deterministic (fixed seed),
so running it again gives the same files. Also writes sounds.json, the map
from the names the game plays to the files.

usage: tools/gen_sounds.py [output-dir]
"""
import json
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2 * math.pi


def silence(sec):
    return [0.0] * int(sec * RATE)


def env_adsr(n, a=0.005, d=0.05, s=0.6, r=0.1):
    out = []
    na, nd, nr = int(a * RATE), int(d * RATE), int(r * RATE)
    ns = max(0, n - na - nd - nr)
    for i in range(n):
        if i < na:
            out.append(i / max(1, na))
        elif i < na + nd:
            out.append(1 - (1 - s) * (i - na) / max(1, nd))
        elif i < na + nd + ns:
            out.append(s)
        else:
            out.append(s * max(0.0, 1 - (i - na - nd - ns) / max(1, nr)))
    return out


def tone(freq, sec, wave_kind="sine", vol=0.5, decay=None, sweep=None):
    """A tone; sweep=(end_freq) glides exponentially; decay: exponential time constant."""
    n = int(sec * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq if sweep is None else freq * (sweep / freq) ** (i / max(1, n - 1))
        phase += TAU * f / RATE
        if wave_kind == "sine":
            v = math.sin(phase)
        elif wave_kind == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
            v *= 0.5
        elif wave_kind == "tri":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:  # saw
            v = ((phase / TAU) % 1.0) * 2 - 1
            v *= 0.6
        e = math.exp(-t / decay) if decay else 1.0
        out.append(v * vol * e)
    fade(out)
    return out


def noise(sec, vol=0.5, decay=None, seed=1, lowpass=1.0):
    rnd = random.Random(seed)
    n = int(sec * RATE)
    out = []
    last = 0.0
    for i in range(n):
        t = i / RATE
        v = rnd.uniform(-1, 1)
        last = last + lowpass * (v - last)
        e = math.exp(-t / decay) if decay else 1.0
        out.append(last * vol * e)
    fade(out)
    return out


def pluck(freq, sec, vol=0.5, seed=3, brightness=0.5):
    """Karplus-Strong plucked string: a guzheng-like note."""
    rnd = random.Random(seed + int(freq))
    period = max(2, int(RATE / freq))
    buf = [rnd.uniform(-1, 1) for _ in range(period)]
    # Soften the attack.
    for _ in range(2):
        buf = [(buf[i] + buf[i - 1]) / 2 for i in range(period)]
    n = int(sec * RATE)
    out = []
    idx = 0
    damp = 0.996 - (1 - brightness) * 0.004
    for i in range(n):
        v = buf[idx]
        nxt = buf[(idx + 1) % period]
        buf[idx] = damp * (v + nxt) / 2
        out.append(v * vol)
        idx = (idx + 1) % period
    fade(out, 0.02)
    return out


def fade(s, sec=0.004):
    n = min(len(s) // 2, int(sec * RATE))
    for i in range(n):
        k = i / max(1, n)
        s[i] *= k
        s[-1 - i] *= k
    return s


def mix(*tracks, at=None):
    at = at or [0.0] * len(tracks)
    length = max(int(o * RATE) + len(t) for t, o in zip(tracks, at))
    out = [0.0] * length
    for t, o in zip(tracks, at):
        start = int(o * RATE)
        for i, v in enumerate(t):
            out[start + i] += v
    return out


def add_into(out, track, at):
    start = int(at * RATE)
    if start + len(track) > len(out):
        out.extend([0.0] * (start + len(track) - len(out)))
    for i, v in enumerate(track):
        out[start + i] += v


def gain(s, g):
    return [v * g for v in s]


def lowpass(s, k):
    out, last = [], 0.0
    for v in s:
        last += k * (v - last)
        out.append(last)
    return out


def normalize(s, peak=0.85):
    m = max(1e-9, max(abs(v) for v in s))
    return [v * peak / m for v in s]


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for v in samples:
            v = max(-1.0, min(1.0, v))
            frames += struct.pack("<h", int(v * 32767))
        w.writeframes(bytes(frames))


# Pentatonic (gong, shang, jue, zhi, yu) on D.
def penta(step, base=293.66):
    degrees = [0, 2, 4, 7, 9]
    octave, d = divmod(step, 5)
    return base * 2 ** ((degrees[d] + 12 * octave) / 12)


# ---- effects -------------------------------------------------------------

def fx_click():
    return normalize(mix(tone(1800, 0.05, "sine", 0.6, decay=0.012), noise(0.03, 0.3, decay=0.006, lowpass=0.6)), 0.7)


def fx_card():
    return normalize(mix(noise(0.18, 0.5, decay=0.05, lowpass=0.35), tone(900, 0.12, "sine", 0.2, decay=0.04, sweep=1400)), 0.6)


def fx_whoosh():
    n = noise(0.35, 0.6, seed=5, lowpass=0.12)
    e = env_adsr(len(n), 0.12, 0.1, 0.5, 0.12)
    return normalize([a * b for a, b in zip(n, e)], 0.6)


def fx_arrow():
    return normalize(mix(noise(0.2, 0.5, decay=0.07, seed=7, lowpass=0.5), tone(2400, 0.18, "sine", 0.15, decay=0.06, sweep=900)), 0.55)


def fx_hit(seed=11, pitch=140):
    return normalize(mix(tone(pitch, 0.22, "sine", 0.8, decay=0.06, sweep=pitch * 0.5), noise(0.12, 0.6, decay=0.03, seed=seed, lowpass=0.4)), 0.8)


def fx_capture():
    notes = [penta(5), penta(7), penta(9), penta(10)]
    return normalize(mix(*[pluck(f, 0.5, 0.5) for f in notes], at=[0, 0.07, 0.14, 0.21]), 0.8)


def fx_coin():
    return normalize(mix(tone(1976, 0.25, "square", 0.3, decay=0.08), tone(2637, 0.3, "square", 0.3, decay=0.1), at=[0, 0.06]), 0.6)


def fx_spin():
    out = []
    for i in range(10):
        add_into(out, tone(1200 + i * 40, 0.03, "sine", 0.4, decay=0.01), 0.06 * i + 0.002 * i * i)
    return normalize(out, 0.6)


def fx_levelup():
    notes = [penta(0), penta(2), penta(4), penta(5), penta(7)]
    parts = [tone(f, 0.3, "tri", 0.5, decay=0.15) for f in notes]
    return normalize(mix(*parts, at=[0.0, 0.07, 0.14, 0.21, 0.28]), 0.8)


def fx_chest():
    return normalize(mix(fx_hit(13, 90), fx_levelup(), at=[0, 0.15]), 0.8)


def fx_victory():
    seq = [(penta(5), 0.0, 0.25), (penta(7), 0.18, 0.25), (penta(9), 0.36, 0.25), (penta(10), 0.54, 0.8)]
    parts = [mix(tone(f, d, "saw", 0.35, decay=0.5), tone(f * 2, d, "sine", 0.15, decay=0.4)) for f, _, d in seq]
    brass = mix(*parts, at=[s for _, s, _ in seq])
    drums = mix(fx_hit(17, 80), fx_hit(19, 80), fx_hit(23, 70), at=[0, 0.36, 0.54])
    return normalize(lowpass(mix(brass, drums), 0.5), 0.85)


def fx_defeat():
    seq = [(penta(4), 0.0), (penta(3), 0.3), (penta(1), 0.6), (penta(0) / 2 * 1.5, 0.9)]
    parts = [tone(f, 0.6, "tri", 0.5, decay=0.4, sweep=f * 0.97) for f, _ in seq]
    return normalize(mix(*parts, at=[s for _, s in seq]), 0.8)


def fx_start():
    # A war horn over a big drum.
    horn = tone(147, 1.0, "saw", 0.5, sweep=165)
    e = env_adsr(len(horn), 0.15, 0.2, 0.7, 0.3)
    horn = lowpass([a * b for a, b in zip(horn, e)], 0.15)
    return normalize(mix(horn, fx_hit(29, 70), fx_hit(31, 70), at=[0, 0, 0.45]), 0.85)


def fx_build():
    return normalize(mix(fx_hit(37, 300), fx_hit(41, 320), at=[0, 0.16]), 0.7)


def fx_lock():
    return normalize(mix(tone(880, 0.1, "square", 0.3, decay=0.04), tone(1320, 0.12, "square", 0.3, decay=0.05), at=[0, 0.08]), 0.6)


def fx_death(pitch):
    v = tone(pitch, 0.6, "saw", 0.5, sweep=pitch * 0.6)
    e = env_adsr(len(v), 0.03, 0.1, 0.6, 0.3)
    return normalize(lowpass([a * b for a, b in zip(v, e)], 0.2), 0.7)


def fx_thunder():
    crack = noise(0.15, 1.0, decay=0.04, seed=43, lowpass=0.9)
    rumble = noise(1.2, 0.8, decay=0.4, seed=47, lowpass=0.03)
    return normalize(mix(crack, rumble, at=[0, 0.05]), 0.9)


def fx_fire():
    roar = noise(0.9, 0.7, seed=53, lowpass=0.08)
    e = env_adsr(len(roar), 0.08, 0.2, 0.7, 0.4)
    crackle = []
    rnd = random.Random(59)
    for _ in range(14):
        add_into(crackle, noise(0.02, rnd.uniform(0.3, 0.7), decay=0.005, seed=rnd.randint(0, 999)), rnd.uniform(0, 0.8))
    return normalize(mix([a * b for a, b in zip(roar, e)], crackle), 0.85)


def fx_sparkle(seed=61, base=7):
    rnd = random.Random(seed)
    out = []
    for i in range(7):
        add_into(out, tone(penta(base + rnd.randint(0, 5)) * 2, 0.25, "sine", 0.35, decay=0.08), i * 0.05)
    return normalize(out, 0.7)


def fx_blade():
    return normalize(mix(fx_whoosh(), fx_hit(67, 110), at=[0, 0.22]), 0.85)


def fx_ice():
    parts = [tone(f, 0.8, "sine", 0.3, decay=0.3) for f in (1568, 2093, 2637, 3136)]
    return normalize(mix(*parts, noise(0.3, 0.2, decay=0.1, seed=71, lowpass=0.9), at=[0, 0.05, 0.1, 0.15, 0]), 0.7)


def fx_guqin():
    return normalize(mix(pluck(penta(0) / 2, 1.2, 0.6, brightness=0.2), pluck(penta(2) / 2, 1.0, 0.4, brightness=0.2), at=[0, 0.3]), 0.8)


def fx_wave():
    n = noise(1.4, 0.8, seed=73, lowpass=0.05)
    e = env_adsr(len(n), 0.5, 0.3, 0.6, 0.5)
    return normalize(mix([a * b for a, b in zip(n, e)], fx_hit(79, 60), at=[0, 0.5]), 0.85)


def fx_roar():
    v = tone(90, 0.8, "saw", 0.6, sweep=70)
    n = noise(0.8, 0.4, seed=83, lowpass=0.2)
    e = env_adsr(len(v), 0.05, 0.2, 0.7, 0.4)
    return normalize(lowpass([(a + b) * c for a, b, c in zip(v, n, e)], 0.25), 0.85)


def fx_heal():
    return normalize(mix(*[tone(penta(s), 0.6, "sine", 0.3, decay=0.3) for s in (5, 7, 9)], at=[0, 0.1, 0.2]), 0.7)


def fx_charge():
    return normalize(mix(fx_start(), fx_whoosh(), at=[0, 0.5]), 0.85)


def fx_drumroll():
    out = []
    for i in range(16):
        add_into(out, fx_hit(89 + i, 120 + (i % 2) * 20), i * 0.06)
    add_into(out, fx_hit(97, 70), 1.0)
    return normalize(out, 0.85)


def fx_gong():
    parts = [tone(f, 1.6, "sine", 0.3, decay=0.6, sweep=f * 0.98) for f in (180, 271, 397, 530)]
    return normalize(mix(*parts, noise(0.1, 0.3, decay=0.03, seed=101)), 0.85)


def fx_lament():
    """A mournful two-string phrase sliding down: the curse of 悲歌."""
    out = []
    for i, (f, end) in enumerate(((440, 392), (392, 330), (330, 262))):
        v = tone(f, 0.45, "saw", 0.4, sweep=end)
        e = env_adsr(len(v), 0.06, 0.1, 0.7, 0.2)
        add_into(out, lowpass([a * b for a, b in zip(v, e)], 0.15), i * 0.38)
    return normalize(mix(out, pluck(penta(0) / 2, 1.4, 0.3, seed=109, brightness=0.15), at=[0, 0]), 0.8)


def fx_dragon():
    """A rushing spear-charge and a dragon's roar: 枪出如龙."""
    rush = noise(1.0, 0.8, seed=113, lowpass=0.15)
    e = env_adsr(len(rush), 0.25, 0.2, 0.8, 0.4)
    rush = [a * b for a, b in zip(rush, e)]
    return normalize(mix(rush, fx_roar(), fx_hit(127, 100), at=[0, 0.2, 0.05]), 0.85)


# ---- music ---------------------------------------------------------------

def music_home():
    """Calm home theme: guzheng melody over a drone, 24 s, loops cleanly."""
    beat = 0.5
    melody = [5, 7, 8, 7, 5, 4, 2, 4, 5, -1, 7, 9, 10, 9, 7, 8, 7, 5, 4, 5, 2, -1, 0, -1,
              5, 7, 8, 10, 9, 7, 8, 7, 5, 4, 2, 4, 5, 4, 2, 0, 2, -1, 0, -1, -1, -1, -1, -1]
    total = beat * len(melody)
    out = [0.0] * int(total * RATE)
    for i, step in enumerate(melody):
        if step < 0:
            continue
        add_into(out, pluck(penta(step), beat * 2.2, 0.42, seed=i), i * beat)
    # Drone on the tonic and fifth, swelling.
    n = len(out)
    for i in range(n):
        t = i / RATE
        swell = 0.6 + 0.4 * math.sin(TAU * t / total)
        out[i] += 0.07 * swell * (math.sin(TAU * 73.4 * t) + 0.6 * math.sin(TAU * 110.0 * t))
    # Soft fade at both ends so the loop point does not click.
    fade(out, 0.05)
    return normalize(out, 0.7)


def music_march():
    """Second chapter theme: a bowed erhu-like line over a plucked walking bass, 22.4 s."""
    beat = 0.35
    line = [7, 8, 10, 8, 7, 5, 7, -1, 4, 5, 7, 5, 4, 2, 4, -1,
            5, 7, 8, 7, 5, 4, 5, 7, 8, 10, 9, 7, 8, -1, -1, -1]
    bass = [0, 3, 2, 3, 0, 3, 4, 3]
    total = beat * 2 * len(line)
    out = [0.0] * int(total * RATE)
    for i, step in enumerate(line):
        if step < 0:
            continue
        note = beat * 2 * 1.05
        n = int(note * RATE)
        f = penta(step)
        # Bowed: a soft attack, a slow vibrato, a little of the octave.
        h = []
        phase = 0.0
        for k in range(n):
            t = k / RATE
            vib = 1 + 0.006 * math.sin(TAU * 5.2 * t) * min(1.0, t / 0.25)
            phase += TAU * f * vib / RATE
            h.append(math.sin(phase) * 0.6 + math.sin(2 * phase) * 0.25 + math.sin(3 * phase) * 0.1)
        e = env_adsr(n, 0.09, 0.1, 0.85, 0.12)
        add_into(out, lowpass([a * b * 0.3 for a, b in zip(h, e)], 0.3), i * beat * 2)
    for i in range(int(total / beat)):
        step = bass[i % len(bass)] + (2 if (i // 16) % 2 else 0)
        add_into(out, pluck(penta(step) / 4, beat * 1.5, 0.32, seed=300 + i, brightness=0.35), i * beat)
    fade(out, 0.05)
    return normalize(out, 0.7)


def music_battle():
    """Battle loop: taiko pattern and a driving pentatonic ostinato, 19.2 s."""
    beat = 0.3
    bars = 16
    out = [0.0] * int(beat * 4 * bars * RATE)
    big = fx_hit(211, 65)
    small = fx_hit(223, 180)
    pattern = [1, 0, 2, 0, 1, 1, 2, 0]
    for bar in range(bars):
        for k, p in enumerate(pattern):
            t = (bar * 8 + k) * beat / 2
            if p == 1:
                add_into(out, gain(big, 0.8), t)
            elif p == 2:
                add_into(out, gain(small, 0.45), t)
    riff = [0, 2, 3, 2, 0, 2, 4, 3]
    for bar in range(bars):
        shift = [0, 0, 2, -1][bar % 4]
        for k, step in enumerate(riff):
            t = (bar * 8 + k) * beat / 2
            add_into(out, pluck(penta(step + shift + 5) / 2, beat, 0.3, seed=bar * 8 + k, brightness=0.8), t)
    # A horn line in the second half.
    horn_notes = [7, 5, 8, 7, 5, 4, 5, 2]
    for i, step in enumerate(horn_notes):
        t = beat * 4 * bars / 2 + i * beat * 4
        h = tone(penta(step) / 2, beat * 3.5, "saw", 0.22)
        e = env_adsr(len(h), 0.08, 0.1, 0.8, 0.2)
        add_into(out, lowpass([a * b for a, b in zip(h, e)], 0.12), t)
    fade(out, 0.02)
    return normalize(out, 0.8)


EFFECTS = {
    "click.wav": (fx_click, ["dianji", "button", "click"]),
    "card.wav": (fx_card, ["Card"]),
    "whoosh.wav": (fx_whoosh, ["Send", "whoosh"]),
    "arrow.wav": (fx_arrow, ["Arrow", "arrow"]),
    "hit.wav": (fx_hit, ["Hit", "hit", "audioClip_Pengzhuang"] + ["expedition_attack%d" % i for i in range(0, 6)]),
    "capture.wav": (fx_capture, ["capture", "占领"]),
    "coin.wav": (fx_coin, ["audioClip_Jinbi", "coin"]),
    "spin.wav": (fx_spin, ["audioClip_Zhuanpan"]),
    "level_up.wav": (fx_levelup, ["Upgrade", "hero_level_up", "HeroLevelUp", "觉醒", "level_up"]),
    "chest.wav": (fx_chest, ["开箱"]),
    "victory.wav": (fx_victory, ["胜利", "victory", "audioClip_Tongguan"]),
    "defeat.wav": (fx_defeat, ["失败", "defeat"]),
    "battle_start.wav": (fx_start, ["expedition_start"]),
    "build.wav": (fx_build, ["expedition_build"]),
    "lock_target.wav": (fx_lock, ["expedition_lock_target"]),
    "death_male.wav": (lambda: fx_death(160), ["男武将死亡"]),
    "death_female.wav": (lambda: fx_death(300), ["女武将死亡"]),
    "skill_thunder.wav": (fx_thunder, ["落雷"]),
    "skill_fire.wav": (fx_fire, ["火攻", "Fire", "fire"]),
    "skill_charm.wav": (fx_sparkle, ["魅惑"]),
    "skill_blade.wav": (fx_blade, ["青龙偃月"]),
    "skill_ice.wav": (fx_ice, ["美丽冻人"]),
    "skill_guqin.wav": (fx_guqin, ["空城计"]),
    "skill_wave.wav": (fx_wave, ["海皇之怒"]),
    "skill_roar.wav": (fx_roar, ["残暴"]),
    "skill_strike.wav": (lambda: fx_hit(107, 90), ["无双一击"]),
    "skill_heal.wav": (fx_heal, ["怜香惜玉"]),
    "skill_charge.wav": (fx_charge, ["号令冲锋", "救死扶伤"]),
    "skill_lament.wav": (fx_lament, ["悲歌"]),
    "skill_dragon.wav": (fx_dragon, ["枪出如龙"]),
    "skill_drums.wav": (fx_drumroll, ["决战时刻"]),
    "skill_gong.wav": (fx_gong, ["兴国安邦"]),
}

# bgm1 and bgm2 take turns by chapter on the home page; the battle has its own.
MUSIC = {
    "music_home.wav": (music_home, ["bgm1", "home"]),
    "music_march.wav": (music_march, ["bgm2"]),
    "music_battle.wav": (music_battle, ["battle"]),
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    manifest = {"effects": {}, "music": {}}
    for table, key in ((EFFECTS, "effects"), (MUSIC, "music")):
        for file, (make, names) in table.items():
            write(os.path.join(out_dir, file), make())
            for name in names:
                manifest[key][name] = file
    with open(os.path.join(out_dir, "sounds.json"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, ensure_ascii=False, indent=1, sort_keys=True)
        f.write("\n")
    print("wrote %d effects and %d music loops to %s" % (len(EFFECTS), len(MUSIC), out_dir))


if __name__ == "__main__":
    main()
