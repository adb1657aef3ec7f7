#!/usr/bin/env python3
"""Synthesises the game's sound effects and background music into content/sounds/.

Every file is mono, 22050 Hz, 16-bit PCM. The output is deterministic: each sound
draws its noise from its own random source with a fixed seed, so running the script
again rewrites byte-identical files.

Usage: tools/make_sounds.py [output folder]   (default: content/sounds next to tools/)
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
MAX_TOTAL_BYTES = 600 * 1024
TAU = 2.0 * math.pi


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(buf, start_s, samples, gain=1.0, wrap=False):
    """Adds samples into buf from start_s seconds on; with wrap, tails continue at the start."""
    start = int(round(start_s * RATE))
    n = len(buf)
    for i, s in enumerate(samples):
        j = start + i
        if wrap:
            j %= n
        elif j >= n:
            break
        buf[j] += s * gain


def envelope(n, attack_s, decay_s):
    """Short linear attack, then exponential decay with time constant decay_s."""
    attack = max(1, int(attack_s * RATE))
    out = []
    for i in range(n):
        if i < attack:
            out.append(i / attack)
        else:
            out.append(math.exp(-(i - attack) / (decay_s * RATE)))
    return out


def fade_out(buf, seconds):
    n = min(len(buf), int(seconds * RATE))
    for k in range(n):
        buf[len(buf) - n + k] *= 0.5 * (1.0 + math.cos(math.pi * (k + 1) / n))
    return buf


def bell(freq, seconds, decay_s, partials=((1.0, 1.0), (2.76, 0.35), (5.40, 0.12)), attack_s=0.002):
    """A struck bell or glass tone: inharmonic partials, higher ones dying faster."""
    n = int(seconds * RATE)
    env = envelope(n, attack_s, decay_s)
    # Partials at or above the Nyquist frequency would fold back as harsh aliases.
    partials = [(r, a) for r, a in partials if freq * r < 0.45 * RATE]
    out = []
    for i in range(n):
        t = i / RATE
        s = 0.0
        for ratio, amp in partials:
            s += amp * math.sin(TAU * freq * ratio * t) * math.exp(-t * (ratio - 1.0) * 6.0)
        out.append(s * env[i])
    return out


def sweep(f0, f1, seconds, decay_s, attack_s=0.003, harmonics=((1, 1.0),)):
    """A tone gliding from f0 to f1 (exponentially) with a decaying envelope."""
    n = int(seconds * RATE)
    env = envelope(n, attack_s, decay_s)
    phase = 0.0
    out = []
    for i in range(n):
        f = f0 * (f1 / f0) ** (i / max(1, n - 1))
        phase += TAU * f / RATE
        s = sum(a * math.sin(h * phase) for h, a in harmonics)
        out.append(s * env[i])
    return out


def noise_burst(rng, seconds, decay_s, cutoff_hz, attack_s=0.0005):
    """White noise through a one-pole low-pass, with a decaying envelope."""
    n = int(seconds * RATE)
    env = envelope(n, attack_s, decay_s)
    a = 1.0 - math.exp(-TAU * cutoff_hz / RATE)
    y = 0.0
    out = []
    for i in range(n):
        y += a * (rng.uniform(-1.0, 1.0) - y)
        out.append(y * env[i])
    return out


def high_pass(samples, cutoff_hz):
    a = math.exp(-TAU * cutoff_hz / RATE)
    out, prev_x, prev_y = [], 0.0, 0.0
    for x in samples:
        y = a * (prev_y + x - prev_x)
        out.append(y)
        prev_x, prev_y = x, y
    return out


def normalise(buf, peak):
    top = max(1e-9, max(abs(s) for s in buf))
    return [s * peak / top for s in buf]


def note(name):
    """Frequency of a note such as 'C5' or 'F#4' (A4 = 440 Hz)."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3,
             "G": -2, "G#": -1, "A": 0, "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2.0 ** ((names[pitch] + 12 * (octave - 4)) / 12.0)


# --- the sounds -------------------------------------------------------------------------

def diamond_placing(freq, detune, seconds=0.15):
    buf = silence(seconds)
    mix_into(buf, 0.0, bell(freq, seconds, 0.035), 1.0)
    mix_into(buf, 0.004, bell(freq * detune, seconds - 0.004, 0.025), 0.45)
    return normalise(fade_out(buf, 0.02), 0.5)


def confetti(rng):
    seconds = 0.6
    buf = silence(seconds)
    mix_into(buf, 0.0, high_pass(noise_burst(rng, 0.12, 0.03, 5000.0), 400.0), 0.9)
    for _ in range(22):
        start = rng.uniform(0.02, 0.5)
        level = 0.6 * math.exp(-start * 4.0)
        pop = high_pass(noise_burst(rng, 0.03, 0.004, 7000.0), 1500.0)
        mix_into(buf, start, pop, level)
    for k in range(6):
        start = 0.05 + 0.07 * k
        sparkle = bell(rng.choice([2093.0, 2349.3, 2637.0, 3136.0]), 0.12, 0.03)
        mix_into(buf, start, sparkle, 0.25 * math.exp(-k * 0.3))
    return normalise(fade_out(buf, 0.08), 0.45)


def close_button():
    buf = sweep(880.0, 587.3, 0.12, 0.04, harmonics=((1, 1.0), (2, 0.15)))
    return normalise(fade_out(buf, 0.02), 0.45)


def play_button():
    buf = silence(0.2)
    mix_into(buf, 0.0, bell(note("C6"), 0.1, 0.04, partials=((1.0, 1.0), (2.0, 0.2))), 0.8)
    mix_into(buf, 0.07, bell(note("G6"), 0.13, 0.05, partials=((1.0, 1.0), (2.0, 0.2))), 1.0)
    return normalise(fade_out(buf, 0.03), 0.5)


def gallery_button():
    buf = sweep(480.0, 960.0, 0.15, 0.05, harmonics=((1, 1.0), (2, 0.25), (3, 0.08)))
    return normalise(fade_out(buf, 0.03), 0.45)


def settings_tick():
    buf = bell(1318.5, 0.08, 0.015, partials=((1.0, 1.0), (3.0, 0.1)), attack_s=0.001)
    return normalise(fade_out(buf, 0.015), 0.4)


def num_selection():
    buf = sweep(900.0, 620.0, 0.1, 0.03, attack_s=0.002, harmonics=((1, 1.0), (2, 0.1)))
    return normalise(fade_out(buf, 0.02), 0.45)


def stick_selection(rng):
    buf = silence(0.12)
    mix_into(buf, 0.0, sweep(520.0, 380.0, 0.12, 0.025, harmonics=((1, 1.0), (2.3, 0.3))), 1.0)
    mix_into(buf, 0.0, noise_burst(rng, 0.03, 0.004, 3000.0), 0.35)
    return normalise(fade_out(buf, 0.02), 0.45)


def diamonds_complete():
    seconds = 0.9
    buf = silence(seconds)
    for k, name in enumerate(["C5", "E5", "G5", "C6"]):
        tone = bell(note(name), seconds - 0.09 * k, 0.12 + 0.08 * k,
                    partials=((1.0, 1.0), (2.0, 0.25), (3.0, 0.08)))
        mix_into(buf, 0.09 * k, tone, 0.7 + 0.1 * k)
    mix_into(buf, 0.36, bell(note("E6"), 0.5, 0.12), 0.25)
    mix_into(buf, 0.36, bell(note("G6"), 0.5, 0.12), 0.2)
    return normalise(fade_out(buf, 0.15), 0.5)


def finish_panel_open(rng):
    seconds = 0.6
    n = int(seconds * RATE)
    buf = []
    chord = [note("F4"), note("A4"), note("C5"), note("F5")]
    for i in range(n):
        t = i / RATE
        swell = math.sin(math.pi * min(1.0, t / seconds)) ** 1.5
        buf.append(swell * sum(math.sin(TAU * f * t) / (1 + k) for k, f in enumerate(chord)))
    for k in range(5):
        mix_into(buf, 0.08 + 0.08 * k, bell(rng.choice([note("F6"), note("A6"), note("C7")]),
                                            0.15, 0.04), 0.3)
    return normalise(fade_out(buf, 0.1), 0.45)


def gem_art_placed(rng):
    seconds = 0.4
    buf = silence(seconds)
    mix_into(buf, 0.0, sweep(160.0, 70.0, 0.2, 0.05, attack_s=0.002), 1.0)
    mix_into(buf, 0.0, noise_burst(rng, 0.05, 0.01, 1200.0), 0.3)
    mix_into(buf, 0.05, bell(note("A5"), 0.35, 0.08), 0.45)
    mix_into(buf, 0.1, bell(note("E6"), 0.3, 0.07), 0.3)
    return normalise(fade_out(buf, 0.08), 0.5)


def product_move_in(rng):
    seconds = 0.6
    n = int(seconds * RATE)
    out = []
    y1 = y2 = 0.0
    for i in range(n):
        t = i / n
        shape = math.sin(math.pi * t) ** 2
        cutoff = 300.0 + 2500.0 * shape
        a = 1.0 - math.exp(-TAU * cutoff / RATE)
        y1 += a * (rng.uniform(-1.0, 1.0) - y1)
        y2 += a * (y1 - y2)
        out.append(y2 * shape)
    return normalise(fade_out(high_pass(out, 120.0), 0.05), 0.45)


def capture(rng):
    buf = silence(0.2)
    mix_into(buf, 0.0, high_pass(noise_burst(rng, 0.04, 0.006, 6000.0), 800.0), 1.0)
    mix_into(buf, 0.0, sweep(1800.0, 1200.0, 0.03, 0.006), 0.3)
    mix_into(buf, 0.07, high_pass(noise_burst(rng, 0.06, 0.01, 4500.0), 600.0), 0.8)
    mix_into(buf, 0.07, sweep(900.0, 700.0, 0.05, 0.01), 0.25)
    return normalise(fade_out(buf, 0.05), 0.5)


def background_music():
    """Eight seconds at 120 beats a minute: C, G, Am, F. Every note is added modulo the
    loop length, so tails that run past the end continue at the start and the loop is
    seamless."""
    seconds = 8.0
    buf = silence(seconds)
    beat = 0.5
    chords = [["C4", "E4", "G4"], ["B3", "D4", "G4"], ["C4", "E4", "A4"], ["C4", "F4", "A4"]]
    basses = ["C3", "G2", "A2", "F2"]
    arps = [["C5", "G4", "E5", "G4"], ["B4", "G4", "D5", "G4"],
            ["C5", "A4", "E5", "A4"], ["C5", "A4", "F5", "A4"]]
    for bar, chord in enumerate(chords):
        start = bar * 4 * beat
        pad_len = int(2.4 * RATE)
        for name in chord:
            f = note(name)
            pad = []
            for i in range(pad_len):
                t = i / RATE
                env = min(1.0, t / 0.3) * math.exp(-t / 1.6)
                if t > 2.0:
                    env *= max(0.0, 1.0 - (t - 2.0) / 0.4)
                pad.append(env * (math.sin(TAU * f * t) + 0.15 * math.sin(TAU * 2 * f * t)))
            mix_into(buf, start, pad, 0.12, wrap=True)
        bass = bell(note(basses[bar]), 1.8, 0.6, partials=((1.0, 1.0), (2.0, 0.3)), attack_s=0.01)
        mix_into(buf, start, bass, 0.35, wrap=True)
        mix_into(buf, start + 2 * beat, bell(note(basses[bar]), 0.9, 0.3,
                                             partials=((1.0, 1.0), (2.0, 0.3)),
                                             attack_s=0.01), 0.2, wrap=True)
        for step in range(8):
            name = arps[bar][step % 4]
            pluck = bell(note(name), 0.6, 0.18, partials=((1.0, 1.0), (2.0, 0.2), (3.0, 0.05)),
                         attack_s=0.004)
            accent = 0.22 if step % 2 == 0 else 0.15
            mix_into(buf, start + step * beat / 2, pluck, accent, wrap=True)
    return normalise(buf, 0.35)


# --- writing ----------------------------------------------------------------------------

def write_wav(path, samples):
    frames = bytearray()
    for s in samples:
        v = int(round(max(-1.0, min(1.0, s)) * 32767.0))
        frames += struct.pack("<h", v)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    return os.path.getsize(path)


def sounds():
    def rng(seed):
        return random.Random(seed)

    return [
        ("DiamongPlacing_1.wav", lambda: diamond_placing(note("G6"), 1.5)),
        ("DiamongPlacing_2.wav", lambda: diamond_placing(note("A6"), 1.335)),
        ("DiamongPlacing_3.wav", lambda: diamond_placing(note("C7"), 1.26)),
        ("confetti.wav", lambda: confetti(rng(101))),
        ("CloseButton.wav", close_button),
        ("PlayButton.wav", play_button),
        ("GalleryButton.wav", gallery_button),
        ("SettingsPanelButtons.wav", settings_tick),
        ("NumSelectionButton.wav", num_selection),
        ("StickSelection.wav", lambda: stick_selection(rng(102))),
        ("DiamondsComplete.wav", diamonds_complete),
        ("FinishPanelOpen.wav", lambda: finish_panel_open(rng(103))),
        ("GemArtPlaced.wav", lambda: gem_art_placed(rng(104))),
        ("ProductMoveIn.wav", lambda: product_move_in(rng(105))),
        ("Capture.wav", lambda: capture(rng(106))),
        ("BackgroundMusic.wav", background_music),
    ]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    total = 0
    for name, make in sounds():
        size = write_wav(os.path.join(out_dir, name), make())
        total += size
        print(f"{name}: {size} bytes")
    print(f"total: {total} bytes")
    if total > MAX_TOTAL_BYTES:
        sys.exit(f"the sounds take {total} bytes, more than {MAX_TOTAL_BYTES}")


if __name__ == "__main__":
    main()
