#!/usr/bin/env python3
"""Synthesises every sound of the game from scratch and writes it to data/sfx/.

Effects are 16-bit mono WAV at 22050 Hz (the mixer's default rate, so nothing
is resampled at play time). Music is rendered to a temporary WAV and encoded
to Ogg Vorbis with sox (Debian package "sox" with libsox-fmt-base).

The output is deterministic: every random choice comes from a seeded
generator, so running the script again reproduces the committed files.

    python3 tools/audio/make_sounds.py [output folder, default data/sfx]
"""

import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
TWO_PI = 2.0 * math.pi


# --- building blocks -------------------------------------------------------

def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(target, source, start_seconds, gain=1.0):
    start = int(start_seconds * RATE)
    needed = start + len(source)
    if needed > len(target):
        target.extend([0.0] * (needed - len(target)))
    for i, s in enumerate(source):
        target[start + i] += s * gain


def envelope(n, attack, decay_rate):
    """Linear attack of `attack` seconds, then exponential decay."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            out.append(math.exp(-decay_rate * (i - a) / RATE))
    return out


def fade_edges(samples, seconds=0.004):
    """Short ramps at both ends so that no effect starts or stops with a click."""
    n = min(len(samples) // 2, int(seconds * RATE))
    for i in range(n):
        g = i / n
        samples[i] *= g
        samples[-1 - i] *= g
    return samples


def normalise(samples, peak):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


def one_pole_lowpass(samples, cutoff_hz):
    k = 1.0 - math.exp(-TWO_PI * cutoff_hz / RATE)
    y = 0.0
    out = []
    for s in samples:
        y += k * (s - y)
        out.append(y)
    return out


def highpass(samples, cutoff_hz):
    low = one_pole_lowpass(samples, cutoff_hz)
    return [s - l for s, l in zip(samples, low)]


def tone(freq, seconds, partials=((1, 1.0),), attack=0.005, decay=6.0, detune=0.0):
    n = int(seconds * RATE)
    env = envelope(n, attack, decay)
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for mult, amp in partials:
            v += amp * math.sin(TWO_PI * freq * mult * (1.0 + detune) * t)
        out.append(v * env[i])
    return out


def note_hz(semitones_from_a4):
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


def write_wav(path, channels):
    """channels: one list of floats (mono) or two (stereo), values in -1..1."""
    frames = len(channels[0])
    data = bytearray()
    for i in range(frames):
        for ch in channels:
            v = max(-1.0, min(1.0, ch[i]))
            data += struct.pack('<h', int(round(v * 32767)))
    with wave.open(path, 'wb') as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(data))


# --- effects ---------------------------------------------------------------

def make_draw(rng):
    """A soft pencil scratch: band-limited noise with a quick swell."""
    n = int(0.16 * RATE)
    noise = [rng.uniform(-1, 1) for _ in range(n)]
    band = highpass(one_pole_lowpass(noise, 3800), 900)
    out = []
    for i, s in enumerate(band):
        t = i / n
        env = math.sin(math.pi * t) ** 1.5
        grain = 0.75 + 0.25 * math.sin(TWO_PI * 38 * i / RATE)
        out.append(s * env * grain)
    return fade_edges(normalise(out, 0.45))


def make_hit(rng, strength):
    """An impact of a drawn body; strength 0 (light tap) .. 1 (heavy crash)."""
    seconds = 0.12 + 0.33 * strength
    n = int(seconds * RATE)
    body_hz = 150.0 - 55.0 * strength
    decay = 28.0 - 18.0 * strength
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        # The pitch drops as the struck body settles.
        f = body_hz * (1.0 + 0.8 * math.exp(-t * 40.0))
        phase += TWO_PI * f / RATE
        out.append(math.sin(phase) * math.exp(-decay * t))
    click_n = int((0.012 + 0.03 * strength) * RATE)
    click = one_pole_lowpass([rng.uniform(-1, 1) for _ in range(click_n)],
                             1500 + 2500 * strength)
    for i in range(click_n):
        out[i] += click[i] * (1.0 - i / click_n) * (0.6 + 0.8 * strength)
    if strength > 0.5:
        rumble = one_pole_lowpass([rng.uniform(-1, 1) for _ in range(n)], 300)
        for i in range(n):
            out[i] += rumble[i] * 2.5 * (strength - 0.5) * math.exp(-9.0 * i / RATE)
    return fade_edges(normalise(out, 0.35 + 0.55 * strength))


def make_star_pick(rng):
    """A bright rising arpeggio with a shimmer on top."""
    out = silence(0.55)
    bell = ((1, 1.0), (2, 0.35), (3.01, 0.18), (4.2, 0.08))
    for k, semis in enumerate((3, 7, 10, 15)):
        mix_into(out, tone(note_hz(semis + 12), 0.38, bell, attack=0.002, decay=9.0),
                 k * 0.045, 0.55)
    sparkle_n = int(0.3 * RATE)
    sparkle = highpass([rng.uniform(-1, 1) for _ in range(sparkle_n)], 5000)
    for i in range(sparkle_n):
        sparkle[i] *= math.exp(-14.0 * i / RATE) * 0.25
    mix_into(out, sparkle, 0.12)
    return fade_edges(normalise(out, 0.8))


def make_menu_click(rng):
    """A short wooden tick."""
    out = tone(1250.0, 0.045, ((1, 1.0), (2.7, 0.4)), attack=0.0005, decay=110.0)
    click = one_pole_lowpass([rng.uniform(-1, 1) for _ in range(int(0.006 * RATE))], 4000)
    mix_into(out, click, 0.0, 0.5)
    return fade_edges(normalise(out, 0.7), 0.001)


# --- music -----------------------------------------------------------------

def pluck(freq, seconds, rng):
    """A plucked string (Karplus-Strong), soft and round."""
    period = max(2, int(RATE / freq))
    buf = [rng.uniform(-1, 1) for _ in range(period)]
    buf = one_pole_lowpass(buf, 2500)
    n = int(seconds * RATE)
    out = []
    idx = 0
    for _ in range(n):
        nxt = (idx + 1) % period
        v = 0.5 * (buf[idx] + buf[nxt]) * 0.996
        out.append(buf[idx])
        buf[idx] = v
        idx = nxt
    return out


def pad(freqs, seconds):
    """A slow chord of slightly detuned sines, swelling in and out."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for f in freqs:
        for det in (-0.003, 0.003):
            step = TWO_PI * f * (1.0 + det) / RATE
            ph = 0.0
            for i in range(n):
                ph += step
                out[i] += math.sin(ph) + 0.2 * math.sin(2 * ph)
    for i in range(n):
        t = i / n
        out[i] *= math.sin(math.pi * t) ** 0.7 / (2 * len(freqs))
    return out


def make_music(rng, chords, melody_scale, bpm, bars, pan_seed):
    beat = 60.0 / bpm
    bar = 4 * beat
    length = bars * bar + 2.0
    left = silence(length)
    right = silence(length)
    prng = random.Random(pan_seed)
    for b in range(bars):
        root, quality = chords[b % len(chords)]
        third = 3 if quality == 'm' else 4
        chord = [root, root + third, root + 7]
        start = b * bar
        p = pad([note_hz(s - 12) for s in chord], bar + 0.6)
        mix_into(left, p, start, 0.30)
        mix_into(right, p, start, 0.30)
        bass = tone(note_hz(root - 24), bar * 0.9, ((1, 1.0), (2, 0.3)),
                    attack=0.02, decay=1.2)
        mix_into(left, bass, start, 0.35)
        mix_into(right, bass, start, 0.35)
        # Melody: eighth notes that walk the scale near the chord tones.
        pos = 0.0
        current = chord[prng.randrange(3)] + 12
        while pos < bar - 1e-6:
            dur = beat * prng.choice((0.5, 0.5, 1.0, 1.5))
            if prng.random() < 0.82:
                if prng.random() < 0.5:
                    target = chord[prng.randrange(3)] + 12
                else:
                    step = prng.choice((-2, -1, 1, 2))
                    idx = min(range(len(melody_scale)),
                              key=lambda k: abs(melody_scale[k] - current))
                    target = melody_scale[max(0, min(len(melody_scale) - 1, idx + step))]
                current = target
                note = pluck(note_hz(current), min(dur * 2.2, 1.6), rng)
                pan = prng.uniform(0.3, 0.7)
                mix_into(left, note, start + pos, 0.5 * (1 - pan))
                mix_into(right, note, start + pos, 0.5 * pan)
            pos += dur
    tail = int(2.0 * RATE)
    for ch in (left, right):
        for i in range(tail):
            ch[-1 - i] *= i / tail
    peak = max(1e-9, max(max(abs(s) for s in left), max(abs(s) for s in right)))
    g = 0.85 / peak
    return [s * g for s in left], [s * g for s in right]


def encode_ogg(wav_path, ogg_path):
    sox = shutil.which('sox')
    if sox is None:
        sys.exit('sox is needed to encode music: apt-get install sox libsox-fmt-base')
    subprocess.run([sox, wav_path, '-C', '3', ogg_path], check=True)


# --- main ------------------------------------------------------------------

def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data', 'sfx')
    os.makedirs(out_dir, exist_ok=True)
    rng = random.Random(20261212)

    effects = {
        'draw.wav': make_draw(rng),
        'star_pick.wav': make_star_pick(rng),
        'menu_click.wav': make_menu_click(rng),
    }
    # The impact player picks hit_002 (lightest) to hit_007 (heaviest).
    for index in range(2, 8):
        effects['hit_%03d.wav' % index] = make_hit(rng, (index - 2) / 5.0)
    for name, samples in effects.items():
        write_wav(os.path.join(out_dir, name), [samples])

    # Semitones relative to A4; C major and A minor colours.
    scale = [-9, -7, -5, -4, -2, 0, 2, 3, 5, 7, 8, 10, 12]
    tracks = {
        # The menu theme: calm, major, walking pace.
        'quillo07.ogg': (20261207, [(-9, ''), (-4, 'm'), (-7, ''), (-2, '')], 96, 16),
        # The dreamy intro: slower, minor colours.
        'quillo_dreams.ogg': (20261208, [(0, 'm'), (-4, ''), (-9, ''), (-2, '')], 72, 10),
    }
    with tempfile.TemporaryDirectory() as tmp:
        for name, (seed, chords, bpm, bars) in tracks.items():
            left, right = make_music(random.Random(seed), chords, scale, bpm, bars, seed + 1)
            wav_path = os.path.join(tmp, name + '.wav')
            write_wav(wav_path, [left, right])
            encode_ogg(wav_path, os.path.join(out_dir, name))


if __name__ == '__main__':
    main()
