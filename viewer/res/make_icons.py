#!/usr/bin/env python3
"""Writes the viewer's pictures as XPM, each at its size and at twice it (NAME@2x.xpm,
for zoomed and high-density screens): the member icon strip, the toolbar strip and
the application icon. White is the mask colour of the two strips; the application
icon's background is transparent, so it sits on any palette."""

PALETTE = {
    '.': '#FFFFFF', 'k': '#000000', 'm': '#FF00FF', 'p': '#800080',
    'c': '#00FFFF', 't': '#008080', 'y': '#FFFF00', 'o': '#808000',
    'g': '#808080', 's': '#C0C0C0', 'b': '#000080', 'B': '#0000FF',
    'r': '#800000', 'R': '#FF0000', 'G': '#008000', ' ': 'None',
    'h': '#FEFEFE',
}


def canvas(w, h, s, ground='.'):
    return [[ground] * (w * s) for _ in range(h * s)]


def put(img, x0, y0, rows, s):
    """Draws rows of pixels at (x0, y0) of the 1x grid, each pixel s x s."""
    for dy, row in enumerate(rows):
        for dx, ch in enumerate(row):
            if ch != ' ':
                for py in range(s):
                    for px in range(s):
                        img[(y0 + dy) * s + py][(x0 + dx) * s + px] = ch


def rhombus(img, cx, cy, r, fill, edge, s):
    """A diamond of radius r around the centre of 1x pixel (cx, cy), drawn afresh at
    scale s with an edge s pixels wide, so it stays sharp."""
    ccx, ccy = (cx + 0.5) * s, (cy + 0.5) * s
    for y in range(len(img)):
        for x in range(len(img[0])):
            d = abs(x + 0.5 - ccx) + abs(y + 0.5 - ccy)
            if d <= (r - 1) * s + (s - 1):
                img[y][x] = fill
            elif d <= r * s + (s - 1):
                img[y][x] = edge


def halo(img, dark='kb'):
    """Rings the dark outlines with a near-white that light grounds do not show and dark
    ones do, so padlock, key and toolbar pictures stay readable on a dark palette. It is
    not the mask colour, so it stays."""
    h, w = len(img), len(img[0])
    ring = []
    for y in range(h):
        for x in range(w):
            if img[y][x] != '.':
                continue
            if any(0 <= y + dy < h and 0 <= x + dx < w and img[y + dy][x + dx] in dark
                   for dy in (-1, 0, 1) for dx in (-1, 0, 1)):
                ring.append((y, x))
    for y, x in ring:
        img[y][x] = 'h'
    return img


def diamond(img, x0, fill, edge, s):
    # centred a little to the right, so the access overlay has room at the left
    rhombus(img, x0 + 9, 7, 6, fill, edge, s)


PACKAGE = ["oooooo", "oyyyyo", "oooooo", "oyyyyo", "oyyyyo", "oooooo"]
PADLOCK = [" kkk  ", "k   k ", "k   k ", "kkkkk ", "kyyyk ", "kykyk ", "kyyyk ", "kkkkk "]
KEY = ["kkk   ", "kyk   ", "kkk   ", " k    ", " kk   ", " k    ", " kk   "]


def member_strip(s):
    img = canvas(128, 16, s)
    for i in range(8):
        x0 = i * 16
        if i < 4:
            diamond(img, x0, 'm', 'p', s)
        else:
            diamond(img, x0, 'c', 't', s)
        access = i % 4
        if access == 0:
            put(img, x0, 10, PACKAGE, s)
        elif access == 1:
            put(img, x0, 8, PADLOCK, s)
        elif access == 2:
            put(img, x0 + 1, 9, KEY, s)
    return halo(img)


OPEN = [
    "                ",
    "          kkk   ",
    "         k   k k",
    "              kk",
    " kkk         kkk",
    "kyyyk  kk       ",
    "kyyyykkkkkkkk   ",
    "kyyyyyyyyyyyk   ",
    "kyyyykkkkkkkkkk ",
    "kyyykoooooooook ",
    "kyykoooooooook  ",
    "kykoooooooook   ",
    "kkoooooooook    ",
    "kkkkkkkkkkk     ",
    "                ",
]
ABOUT = [
    "                ",
    "     bbbbbb     ",
    "    bBBBBBBb    ",
    "   bBBb..bBBb   ",
    "   bBBb..bBBb   ",
    "    bb..bBBb    ",
    "      .bBBb     ",
    "      bBBb      ",
    "      bBBb      ",
    "      bbbb      ",
    "                ",
    "      bBBb      ",
    "      bBBb      ",
    "      bbbb      ",
    "                ",
]


def toolbar_strip(s):
    img = canvas(32, 15, s)
    put(img, 0, 0, OPEN, s)
    put(img, 16, 0, ABOUT, s)
    return halo(img)


def app_icon(s):
    # a white class file page with a black edge and a magenta and a cyan diamond on it
    img = canvas(32, 32, s, ground=' ')
    page = [''.join('k' if x in (0, 19) or y in (0, 27) else '.' for x in range(20)) for y in range(28)]
    put(img, 5, 2, page, s)
    for y, w in ((6, 14), (9, 10), (12, 12)):
        put(img, 8, y, ['g' * w], s)
    rhombus(img, 14, 21, 5, 'm', 'p', s)
    rhombus(img, 22, 25, 5, 'c', 't', s)
    return img


def write_xpm(path, name, img):
    used = sorted({ch for row in img for ch in row})
    lines = [f'/* XPM */', f'static const char *{name}[] = {{',
             f'"{len(img[0])} {len(img)} {len(used)} 1",']
    lines += [f'"{ch} c {PALETTE[ch]}",' for ch in used]
    lines += [f'"{"".join(row)}",' for row in img]
    lines[-1] = lines[-1].rstrip(',')
    lines.append('};')
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    for name, draw in (('membericons', member_strip), ('toolbar', toolbar_strip), ('mainframe', app_icon)):
        write_xpm(f'{name}.xpm', name, draw(1))
        write_xpm(f'{name}@2x.xpm', name.replace('@', '_') + '_2x', draw(2))
