#!/usr/bin/env python3
"""Draws the desktop icons (hicolor/NxN/apps/tessarin.png) from the shapes of
the program icon, viewer/res/mainframe.xpm: a page with three lines of text,
a method's magenta diamond and a field's cyan diamond, drawn anew at each size
so that every size is sharp. Outside the page and the diamonds the icon is
transparent."""

import os
import struct
import zlib

SIZES = (16, 32, 48, 128, 256)

BLACK = (0x00, 0x00, 0x00)
WHITE = (0xFF, 0xFF, 0xFF)
GREY = (0x80, 0x80, 0x80)
MAGENTA, PURPLE = (0xFF, 0x00, 0xFF), (0x80, 0x00, 0x80)
CYAN, TEAL = (0x00, 0xFF, 0xFF), (0x00, 0x80, 0x80)


def box(x0, y0, x1, y1, colour):
    return lambda x, y: colour if x0 <= x < x1 and y0 <= y < y1 else None


def diamond(cx, cy, r, edge_width, fill, edge):
    def shape(x, y):
        d = abs(x - cx) + abs(y - cy)
        if d <= r - edge_width:
            return fill
        return edge if d <= r else None
    return shape


def shapes(size):
    """The picture at size pixels, topmost shape first. Positions are the XPM's
    pixel grid (a pixel spans [x, x+1)) scaled, with the page and its lines
    snapped to whole pixels and at least one pixel wide, so small sizes stay crisp."""
    unit = size / 32

    def snap(v):
        return int(v * unit + 0.5)

    def centre(v):
        return int(v * unit) + 0.5

    line = max(1, round(unit))
    gap = max(2, round(3 * unit))
    left, top, right, bottom = snap(5), snap(2), snap(25), snap(30)
    text = [box(snap(8), snap(6) + i * gap, snap(x1), snap(6) + i * gap + line, GREY)
            for i, x1 in enumerate((22, 18, 20))]
    edge = max(1.0, 1.2 * unit)
    return [
        diamond(centre(23.5), centre(25.5), 6 * unit, edge, CYAN, TEAL),
        diamond(centre(14.5), centre(21.5), 6 * unit, edge, MAGENTA, PURPLE),
        *text,
        box(left + line, top + line, right - line, bottom - line, WHITE),
        box(left, top, right, bottom, BLACK),
    ]


def render(size, samples=8):
    picture = shapes(size)

    def colour_at(x, y):
        for shape in picture:
            colour = shape(x, y)
            if colour:
                return colour
        return None

    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    colour = colour_at(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples)
                    if colour:
                        r, g, b, hits = r + colour[0], g + colour[1], b + colour[2], hits + 1
            if hits:
                row += bytes((r // hits, g // hits, b // hits, 255 * hits // (samples * samples)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def write_png(path, size, rows):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    raw = b''.join(b'\0' + row for row in rows)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n')
        out.write(chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)))
        out.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        out.write(chunk(b'IEND', b''))


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    for size in SIZES:
        folder = os.path.join(here, 'hicolor', f'{size}x{size}', 'apps')
        os.makedirs(folder, exist_ok=True)
        write_png(os.path.join(folder, 'tessarin.png'), size, render(size))
