#!/usr/bin/env python3
"""Largest sample difference between two 32-bit float WAV files of the same shape.

Usage: wavdiff.py A.wav B.wav [within|apart LIMIT]
Prints the difference and where it is; exits 1 when the shapes differ, or the difference is above
LIMIT ("within") or below it ("apart": the two must sound different). sox's own comparison
(sox -m a -v -1 b -n stat) clips above full scale, which would hide a loud take's differences.
"""
import struct
import sys
from array import array


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"wavdiff: {path} is not a WAV file")
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif tag == b"data":
            samples = body
        pos += 8 + size + (size & 1)
    if fmt is None or samples is None:
        sys.exit(f"wavdiff: {path} has no fmt or data chunk")
    code, channels, rate, _, _, bits = fmt
    # 3 is IEEE float; 0xFFFE (extensible) is accepted when the samples are 32 bits wide.
    if code not in (3, 0xFFFE) or bits != 32:
        sys.exit(f"wavdiff: {path} is not 32-bit float (format {code}, {bits} bits)")
    values = array("f")
    values.frombytes(samples[: len(samples) // 4 * 4])
    if sys.byteorder != "little":
        values.byteswap()
    return channels, rate, values


def main():
    if len(sys.argv) not in (3, 5) or (len(sys.argv) == 5 and sys.argv[3] not in ("within", "apart")):
        sys.exit(__doc__)
    (ca, ra, a), (cb, rb, b) = read(sys.argv[1]), read(sys.argv[2])
    if (ca, ra, len(a)) != (cb, rb, len(b)):
        print(f"wavdiff: shapes differ: {ca} ch {ra} Hz {len(a) // max(ca, 1)} frames against "
              f"{cb} ch {rb} Hz {len(b) // max(cb, 1)} frames")
        return 1
    worst, at = 0.0, 0
    for i, (x, y) in enumerate(zip(a, b)):
        d = abs(x - y)
        if d > worst or d != d:
            worst, at = d, i
    print(f"wavdiff: largest difference {worst:.3g} at frame {at // ca} ({len(a) // ca} frames, {ca} ch, {ra} Hz)")
    if len(sys.argv) == 5:
        limit = float(sys.argv[4])
        if not (worst <= limit if sys.argv[3] == "within" else worst >= limit):
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
