#!/usr/bin/env python3
"""Makes the game's sound clips (assets/sounds/*.wav): short synthesized effects, 22050 Hz mono
16-bit. Deterministic (its own noise generator), so running it again gives the same files.
Usage: scripts/make-sounds.py [output folder]"""
import math
import os
import struct
import sys
import wave

RATE = 22050


class Noise:
    """A small linear congruential generator: the same noise on every run."""

    def __init__(self, seed=12345):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def envelope(t, length, attack=0.005, release_power=2.0):
    if t < attack:
        return t / attack
    return max(0.0, 1.0 - (t - attack) / max(length - attack, 1e-6)) ** release_power


def tone(freq_at, length, wave_shape="sine", attack=0.005, release_power=2.0, gain=0.8):
    """freq_at(t) gives the frequency in Hz at time t; the phase is integrated so sweeps are smooth."""
    out, phase = [], 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        phase += 2 * math.pi * freq_at(t) / RATE
        s = math.sin(phase)
        if wave_shape == "soft-square":
            s = math.tanh(3 * s)
        elif wave_shape == "triangle":
            s = 2 / math.pi * math.asin(math.sin(phase))
        out.append(gain * s * envelope(t, length, attack, release_power))
    return out


def noise_burst(length, cutoff_hz, gain=0.8, seed=7, release_power=3.0):
    n, out, low = Noise(seed), [], 0.0
    k = 1 - math.exp(-2 * math.pi * cutoff_hz / RATE)  # one-pole low-pass
    for i in range(int(length * RATE)):
        low += k * (n.next() - low)
        out.append(gain * low * envelope(i / RATE, length, 0.002, release_power))
    return out


def mix(*parts, offsets=None):
    offsets = offsets or [0.0] * len(parts)
    length = max(int(o * RATE) + len(p) for p, o in zip(parts, offsets))
    out = [0.0] * length
    for p, o in zip(parts, offsets):
        start = int(o * RATE)
        for i, s in enumerate(p):
            out[start + i] += s
    return out


def notes(freqs, step, each, shape="triangle", gain=0.5):
    return mix(*[tone(lambda t, f=f: f, each, shape, gain=gain) for f in freqs],
               offsets=[i * step for i in range(len(freqs))])


def write(folder, name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.89 / peak if peak > 0.89 else 1.0  # keep a little headroom, never clip
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples)
    with wave.open(os.path.join(folder, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "sounds")
    os.makedirs(folder, exist_ok=True)
    clips = {
        # A soft thump: low sine drop and a short dull noise.
        "land": mix(tone(lambda t: 140 - 260 * t, 0.16, release_power=2.5, gain=0.9),
                    noise_burst(0.08, 900, gain=0.5)),
        # An upward chirp.
        "jump": tone(lambda t: 320 + 2200 * t, 0.17, "triangle", release_power=1.5, gain=0.7),
        # A flip counted: two bright notes.
        "flip": notes([1318.5, 1975.5], 0.07, 0.16, gain=0.45),
        # Leaving a slide: a rising whoosh with a tone on top.
        "slide_launch": mix(noise_burst(0.35, 2500, gain=0.35, seed=3, release_power=1.5),
                            tone(lambda t: 250 + 1800 * t * t, 0.35, "triangle", release_power=1.2, gain=0.5)),
        # A trampoline: a wobbling spring.
        "bounce": tone(lambda t: 170 + 260 * t + 40 * math.sin(2 * math.pi * 18 * t), 0.38, "soft-square",
                       release_power=1.6, gain=0.55),
        # A heel upgrade: a quick rising arpeggio.
        "heel_upgrade": notes([1046.5, 1318.5, 1568.0, 2093.0], 0.05, 0.14, gain=0.4),
        # A splitter: a glassy chime (the game raises its pitch a little each time).
        "splitter": mix(tone(lambda t: 880, 0.45, release_power=3, gain=0.45),
                        tone(lambda t: 1760, 0.35, release_power=3, gain=0.3),
                        tone(lambda t: 2637, 0.25, release_power=3, gain=0.15)),
        # A death: a falling, buzzing slide.
        "death": tone(lambda t: 420 * math.exp(-2.6 * t), 0.6, "soft-square", release_power=1.2, gain=0.5),
        # A win: a short fanfare.
        "win": mix(notes([523.3, 659.3, 784.0], 0.09, 0.2, gain=0.45),
                   tone(lambda t: 1046.5, 0.55, "triangle", release_power=2, gain=0.5), offsets=[0, 0.27]),
        # A portal pass: a swirl that falls away and comes back, over a soft airy rush.
        "portal": mix(tone(lambda t: 620 - 900 * t + 1600 * t * t + 60 * math.sin(2 * math.pi * 11 * t), 0.42,
                           "triangle", release_power=1.4, gain=0.5),
                      noise_burst(0.3, 1800, gain=0.25, seed=5, release_power=1.8)),
        # An interface click.
        "click": mix(tone(lambda t: 1400 - 3000 * t, 0.045, release_power=3, gain=0.6),
                     noise_burst(0.01, 5000, gain=0.25, seed=11)),
    }
    for name, samples in clips.items():
        write(folder, name, samples)
    print("wrote %d clips to %s" % (len(clips), os.path.normpath(folder)))


if __name__ == "__main__":
    main()
