"""PNG writing and supersampling shared by the image generators of the core plugin.

Only the standard library is used, so the images can be regenerated on any machine with Python 3.
"""
import struct
import zlib

SAMPLES = 4


def write_png(path, width, height, pixel):
    """Writes an 8-bit RGBA PNG; pixel(x, y) -> (r, g, b, a), straight alpha, 0..255."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        for x in range(width):
            raw.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def sample_points(px, py, samples=SAMPLES):
    """The centres of the samples x samples sub-pixels of pixel (px, py), row by row."""
    for sy in range(samples):
        for sx in range(samples):
            yield px + (sx + 0.5) / samples, py + (sy + 0.5) / samples


def supersampled(coverage, samples=SAMPLES):
    """Averages coverage(x, y) -> 0..1 over the sub-pixels of a pixel."""
    def cov(px, py):
        total = 0.0
        for x, y in sample_points(px, py, samples):
            total += coverage(x, y)
        return total / (samples * samples)
    return cov
