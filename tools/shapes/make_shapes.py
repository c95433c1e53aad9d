#!/usr/bin/env python3
"""Writes the seven sidechain ducking shapes as one-second WAV files.

Each shape is a gain curve 0..1 drawn through its landmarks: the level at the start, the dip
to its minimum, the time it passes half scale, the span it holds full scale and the level it
returns to at the end, so that it joins up when repeated. Between the landmarks the curve is a
monotone cubic (Fritsch-Carlson), flat at every landmark that is a turning point, so it never
overshoots: the minimum, the full-scale span and the end levels are exactly the landmark values.

Usage: make_shapes.py [output directory]   (default: source/resources/shapes)
"""
import os
import struct
import sys

RATE = 44100
FRAMES = RATE  # one second
FULL_SCALE = 32767

# start level, (minimum level, ms), half scale at ms, full scale from..to ms, end level
SHAPES = [
    (0.392, (0.000, 14), 311, (500, 992), 0.394),
    (0.130, (0.018, 81), 223, (463, 990), 0.131),
    (0.137, (0.013, 58), 192, (460, 995), 0.139),
    (0.070, (0.000, 19), 178, (427, 995), 0.071),
    (0.066, (0.007, 8), 105, (273, 995), 0.067),
    (0.244, (0.000, 48), 318, (662, 992), 0.246),
    (0.062, (0.000, 19), 311, (464, 992), 0.063),
]


def knots(shape):
    start, (low, low_ms), half_ms, (full_from, full_to), end = shape
    last_ms = (FRAMES - 1) * 1000.0 / RATE  # the last frame stands for the 1000 ms point
    return [(0.0, start), (low_ms, low), (half_ms, 0.5), (full_from, 1.0), (full_to, 1.0), (last_ms, end)]


def slopes(points):
    """Fritsch-Carlson tangents: zero at the ends and at turning points."""
    h = [points[k + 1][0] - points[k][0] for k in range(len(points) - 1)]
    delta = [(points[k + 1][1] - points[k][1]) / h[k] for k in range(len(h))]
    d = [0.0] * len(points)
    for k in range(1, len(points) - 1):
        if delta[k - 1] * delta[k] > 0.0:
            w1 = 2.0 * h[k] + h[k - 1]
            w2 = h[k] + 2.0 * h[k - 1]
            d[k] = (w1 + w2) / (w1 / delta[k - 1] + w2 / delta[k])
    return d


def curve(shape):
    points = knots(shape)
    d = slopes(points)
    values = []
    k = 0
    for i in range(FRAMES):
        t = i * 1000.0 / RATE
        while k < len(points) - 2 and t > points[k + 1][0]:
            k += 1
        (t0, y0), (t1, y1) = points[k], points[k + 1]
        h = t1 - t0
        s = min(max((t - t0) / h, 0.0), 1.0)
        h00 = (1 + 2 * s) * (1 - s) ** 2
        h10 = s * (1 - s) ** 2
        h01 = s * s * (3 - 2 * s)
        h11 = s * s * (s - 1)
        values.append(h00 * y0 + h10 * h * d[k] + h01 * y1 + h11 * h * d[k + 1])
    return values


def wav_bytes(index, values):
    samples = [min(max(int(round(v * FULL_SCALE)), 0), FULL_SCALE) for v in values]
    data = b"".join(struct.pack("<hh", s, s) for s in samples)
    filler = ("Trellion sidechain shape %d" % index).ljust(28).encode("ascii")
    fmt = struct.pack("<HHIIHH", 1, 2, RATE, RATE * 4, 4, 16)
    body = (b"WAVE"
            + b"JUNK" + struct.pack("<I", len(filler)) + filler
            + b"fmt " + struct.pack("<I", len(fmt)) + fmt
            + b"data" + struct.pack("<I", len(data)) + data)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "source", "resources", "shapes")
    os.makedirs(out_dir, exist_ok=True)
    for index, shape in enumerate(SHAPES):
        blob = wav_bytes(index, curve(shape))
        assert len(blob) == 176480
        with open(os.path.join(out_dir, "sidechainShape%d.wav" % index), "wb") as f:
            f.write(blob)


if __name__ == "__main__":
    main()
