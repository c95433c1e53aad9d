#!/usr/bin/env python3
"""Compares two PCM WAV files of the same shape sample by sample and prints the largest absolute
difference (full scale = 1.0). --max D fails when it is above D (the two should match); --min D
fails when it is below D (the two should differ)."""
import argparse
import sys
import wave


def read(path):
    with wave.open(path, "rb") as w:
        shape = (w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes())
        data = w.readframes(w.getnframes())
    width = shape[1]
    scale = float(1 << (8 * width - 1))
    if width == 1:
        values = [(b - 128) / scale for b in data]
    else:
        values = [int.from_bytes(data[i:i + width], "little", signed=True) / scale
                  for i in range(0, len(data), width)]
    return shape, values


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("first")
    parser.add_argument("second")
    parser.add_argument("--max", type=float)
    parser.add_argument("--min", type=float)
    args = parser.parse_args()

    shape_a, a = read(args.first)
    shape_b, b = read(args.second)
    if shape_a != shape_b:
        print(f"{args.first} {shape_a} and {args.second} {shape_b} differ in shape "
              "(channels, bytes per sample, rate, frames)")
        return 1
    if not a:
        print(f"{args.first} holds no samples")
        return 1
    peak = max(abs(x) for x in a)
    difference = max(abs(x - y) for x, y in zip(a, b))
    print(f"{args.first} vs {args.second}: max abs difference {difference:.3g} "
          f"(peak {peak:.3g}, {shape_a[3]} frames)")
    if args.max is not None and difference > args.max:
        print(f"more than {args.max}")
        return 1
    if args.min is not None and difference < args.min:
        print(f"less than {args.min}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
