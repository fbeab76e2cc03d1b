#!/usr/bin/env python3
"""Writes the viewer's pictures as XPM: the member icon strip, the toolbar
strip and the application icon. White is the mask colour of every picture."""

PALETTE = {
    '.': '#FFFFFF', 'k': '#000000', 'm': '#FF00FF', 'p': '#800080',
    'c': '#00FFFF', 't': '#008080', 'y': '#FFFF00', 'o': '#808000',
    'g': '#808080', 's': '#C0C0C0', 'b': '#000080', 'B': '#0000FF',
    'r': '#800000', 'R': '#FF0000', 'G': '#008000',
}


def canvas(w, h):
    return [['.'] * w for _ in range(h)]


def put(img, x0, y0, rows):
    for dy, row in enumerate(rows):
        for dx, ch in enumerate(row):
            if ch != ' ':
                img[y0 + dy][x0 + dx] = ch


def diamond(img, x0, fill, edge):
    # centred a little to the right, so the access overlay has room at the left
    cx, cy, r = x0 + 9, 7, 6
    for y in range(16):
        for x in range(x0, x0 + 16):
            d = abs(x - cx) + abs(y - cy)
            if d < r:
                img[y][x] = fill
            elif d == r:
                img[y][x] = edge


PACKAGE = ["oooooo", "oyyyyo", "oooooo", "oyyyyo", "oyyyyo", "oooooo"]
PADLOCK = [" kkk  ", "k   k ", "k   k ", "kkkkk ", "kyyyk ", "kykyk ", "kyyyk ", "kkkkk "]
KEY = ["kkk   ", "kyk   ", "kkk   ", " k    ", " kk   ", " k    ", " kk   "]


def member_strip():
    img = canvas(128, 16)
    for i in range(8):
        x0 = i * 16
        if i < 4:
            diamond(img, x0, 'm', 'p')
        else:
            diamond(img, x0, 'c', 't')
        access = i % 4
        if access == 0:
            put(img, x0, 10, PACKAGE)
        elif access == 1:
            put(img, x0, 8, PADLOCK)
        elif access == 2:
            put(img, x0 + 1, 9, KEY)
    return img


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


def toolbar_strip():
    img = canvas(32, 15)
    put(img, 0, 0, OPEN)
    put(img, 16, 0, ABOUT)
    return img


def app_icon():
    # a class file page with a magenta and a cyan diamond on it
    img = canvas(32, 32)
    for y in range(2, 30):
        for x in range(5, 25):
            img[y][x] = 's' if (x in (5, 24) or y in (2, 29)) else '.'
    for y in range(2, 30):
        img[y][5] = img[y][24] = 'k'
    for x in range(5, 25):
        img[2][x] = img[29][x] = 'k'
    for y, w in ((6, 14), (9, 10), (12, 12)):
        for x in range(8, 8 + w):
            img[y][x] = 'g'
    for cx, cy, fill, edge in ((14, 21, 'm', 'p'), (22, 25, 'c', 't')):
        for y in range(32):
            for x in range(32):
                d = abs(x - cx) + abs(y - cy)
                if d < 5:
                    img[y][x] = fill
                elif d == 5:
                    img[y][x] = edge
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
    write_xpm('membericons.xpm', 'membericons', member_strip())
    write_xpm('toolbar.xpm', 'toolbar', toolbar_strip())
    write_xpm('mainframe.xpm', 'mainframe', app_icon())
