#!/usr/bin/env python3
"""Synthesises the game's music and sounds into assets/audio/ as small mono
16-bit WAV files. Deterministic: the same files come out every run.

    python3 scripts/make_sounds.py [OUTPUT_DIR]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
MUSIC_RATE = 11025


def envelope(i, n, attack, release):
    a = max(1, int(attack * n))
    r = max(1, int(release * n))
    if i < a:
        return i / a
    if i > n - r:
        return max(0.0, (n - i) / r)
    return 1.0


def tone(duration, f0, f1=None, shape="sine", attack=0.02, release=0.6, rate=RATE, gain=0.6):
    f1 = f0 if f1 is None else f1
    n = int(duration * rate)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / n
        f = f0 * (f1 / f0) ** t
        phase += 2 * math.pi * f / rate
        if shape == "square":
            s = 1.0 if math.sin(phase) >= 0 else -1.0
            s *= 0.5
        elif shape == "triangle":
            s = 2 / math.pi * math.asin(math.sin(phase))
        elif shape == "saw":
            s = ((phase / (2 * math.pi)) % 1.0) * 2 - 1
            s *= 0.6
        else:
            s = math.sin(phase)
        out.append(s * envelope(i, n, attack, release) * gain)
    return out


def noise(duration, seed, cutoff=0.2, attack=0.01, release=0.8, rate=RATE, gain=0.6):
    rng = random.Random(seed)
    n = int(duration * rate)
    out = []
    low = 0.0
    for i in range(n):
        low += cutoff * (rng.uniform(-1, 1) - low)
        out.append(low * envelope(i, n, attack, release) * gain * 2)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def then(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def silence(duration, rate=RATE):
    return [0.0] * int(duration * rate)


def note(name):
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    octave = int(name[-1])
    return 440.0 * 2 ** ((names[name[0]] + (octave - 4) * 12) / 12)


def melody(notes, beat, shape, rate, gain, release=0.4):
    return then(*[tone(beat * length, note(n), shape=shape, rate=rate, gain=gain, release=release) if n != "-"
                  else silence(beat * length, rate) for n, length in notes])


def music_main_menu():
    beat = 0.25
    lead = [("E5", 1), ("G5", 1), ("C6", 2), ("B5", 1), ("G5", 1), ("A5", 2),
            ("F5", 1), ("A5", 1), ("C6", 2), ("B5", 1), ("G5", 1), ("D5", 2),
            ("E5", 1), ("G5", 1), ("C6", 2), ("D6", 1), ("C6", 1), ("A5", 2),
            ("G5", 2), ("E5", 2), ("D5", 2), ("C5", 2)]
    bass = [("C3", 4), ("A2", 4), ("F2", 4), ("G2", 4), ("C3", 4), ("A2", 4), ("G2", 4), ("C3", 4)]
    return mix(melody(lead, beat, "triangle", MUSIC_RATE, 0.35),
               melody(bass, beat, "sine", MUSIC_RATE, 0.4, release=0.2))


def music_play_scene():
    beat = 0.2
    lead = [("A4", 1), ("C5", 1), ("E5", 1), ("A5", 1), ("G5", 2), ("E5", 2),
            ("F5", 1), ("E5", 1), ("D5", 1), ("C5", 1), ("D5", 2), ("-", 2),
            ("A4", 1), ("C5", 1), ("E5", 1), ("A5", 1), ("B5", 2), ("G5", 2),
            ("A5", 2), ("E5", 2), ("C5", 2), ("A4", 2)]
    bass = [("A2", 2), ("A2", 2), ("F2", 2), ("F2", 2), ("D2", 2), ("D2", 2), ("E2", 2), ("E2", 2)] * 2
    drums = then(*[mix(noise(0.05, seed=i, cutoff=0.6, gain=0.25, rate=MUSIC_RATE), silence(beat, MUSIC_RATE))
                   for i in range(40)])
    return mix(melody(lead, beat, "square", MUSIC_RATE, 0.18), melody(bass, beat, "triangle", MUSIC_RATE, 0.45),
               drums)


def arpeggio(names, step, shape="sine", gain=0.4):
    return then(*[tone(step, note(n), shape=shape, gain=gain, release=0.5) for n in names])


SOUNDS = {
    "music_mainmenu": (music_main_menu, MUSIC_RATE),
    "music_playscene": (music_play_scene, MUSIC_RATE),
    "player_die": (lambda: mix(tone(0.5, 600, 90, "saw", gain=0.5), noise(0.3, 1, 0.1, gain=0.3)), RATE),
    "player_win": (lambda: arpeggio(["C5", "E5", "G5", "C6"], 0.09, "triangle"), RATE),
    "player_land_01": (lambda: noise(0.08, 2, 0.08, gain=0.7), RATE),
    "player_land_02": (lambda: noise(0.09, 3, 0.06, gain=0.7), RATE),
    "player_jump_ground_01": (lambda: tone(0.12, 300, 650, "square", gain=0.3), RATE),
    "player_jump_ground_02": (lambda: tone(0.12, 330, 700, "square", gain=0.3), RATE),
    "player_jump_air": (lambda: tone(0.14, 500, 1000, "triangle", gain=0.4), RATE),
    "level_won": (lambda: then(arpeggio(["G4", "C5", "E5", "G5"], 0.1, "square", 0.25),
                               tone(0.5, note("C6"), shape="square", gain=0.25)), RATE),
    "level_collectible": (lambda: then(tone(0.06, note("E6"), shape="sine", gain=0.4),
                                       tone(0.14, note("B6"), shape="sine", gain=0.4)), RATE),
    "countdown_object": (lambda: tone(0.15, 880, shape="sine", gain=0.5), RATE),
    "gameplay_cannon_explosion": (lambda: mix(noise(0.6, 4, 0.05, gain=0.9), tone(0.3, 120, 40, gain=0.5)), RATE),
    "groundchaser_hit_vo": (lambda: tone(0.25, 220, 140, "saw", gain=0.5, release=0.4), RATE),
    "text_bubble_01": (lambda: tone(0.05, 700, 900, "triangle", gain=0.35), RATE),
    "ui_click": (lambda: tone(0.03, 1400, 900, "sine", attack=0.01, release=0.8, gain=0.5), RATE),
    "ui_next_page": (lambda: noise(0.18, 5, 0.3, attack=0.4, release=0.5, gain=0.35), RATE),
    "ui_pop": (lambda: tone(0.08, 400, 1200, "sine", gain=0.5), RATE),
    "ui_shelf_out": (lambda: noise(0.2, 6, 0.15, attack=0.2, release=0.7, gain=0.35), RATE),
    "ui_project_delete": (lambda: mix(tone(0.3, 500, 150, "saw", gain=0.3), noise(0.3, 7, 0.2, gain=0.2)), RATE),
    "ui_colorsample_drop": (lambda: tone(0.1, 900, 500, "sine", gain=0.45), RATE),
    "ui_colorsample_suckin": (lambda: tone(0.16, 300, 1100, "triangle", gain=0.4), RATE),
    "ui_rankup_confetti_fanfare": (lambda: then(arpeggio(["C5", "C5", "C5", "G5"], 0.1, "square", 0.25),
                                                tone(0.6, note("C6"), shape="square", gain=0.25)), RATE),
    "ui_rewards_base_move_up": (lambda: tone(0.25, 200, 500, "triangle", gain=0.4), RATE),
    "ui_rewards_base_move_down": (lambda: tone(0.25, 500, 200, "triangle", gain=0.4), RATE),
    "editor_delete_instance": (lambda: mix(tone(0.15, 700, 200, "square", gain=0.2), noise(0.15, 8, 0.3, gain=0.2)),
                               RATE),
    "editor_shelf_open": (lambda: tone(0.12, 350, 600, "sine", gain=0.45), RATE),
    "editor_shelf_close": (lambda: tone(0.12, 600, 350, "sine", gain=0.45), RATE),
    "editor_shelf_drag": (lambda: noise(0.07, 9, 0.25, gain=0.3), RATE),
    "editor_shelf_place": (lambda: then(tone(0.04, 500, gain=0.4), tone(0.06, 750, gain=0.4)), RATE),
}


def write(path, samples, rate):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "audio")
    os.makedirs(out_dir, exist_ok=True)
    for name, (make, rate) in SOUNDS.items():
        write(os.path.join(out_dir, name + ".wav"), make(), rate)


if __name__ == "__main__":
    main()
