#!/usr/bin/env python3
"""Draws the programs' icons and bitmaps into resources/icons/ as PNG files.

Our own simple art: flat shapes in the status legend's colours. Run once
after changing it and commit the PNGs; only the standard library is used.
"""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'icons')

# Status legend, keyed by status value (6 Ignore .. 0 Normal).
STATUS = {
    6: (150, 150, 150),  # Ignore: grey
    5: (220, 30, 30),    # Critical: red
    4: (240, 210, 20),   # Warning: yellow
    3: (20, 200, 220),   # Information: cyan
    2: (40, 70, 220),    # Disconnect: blue
    1: (150, 40, 180),   # CFail: purple
    0: (30, 170, 60),    # Normal: green
}
ORDER = [6, 5, 4, 3, 2, 1, 0]

# Icon ids per status in the order above, by kind of image.
SETS = {
    'group': [190, 125, 126, 127, 128, 189, 129],
    'device': [198, 130, 131, 132, 133, 199, 134],
    'root': [193, 151, 155, 153, 152, 191, 154],
    'group2': [194, 168, 172, 170, 169, 192, 171],
    'device2': [200, 173, 177, 175, 174, 197, 176],
    'root2': [196, 179, 182, 181, 180, 195, 178],
}
# Blink partners: group Critical, group Warning, device Critical, device Warning.
BLINK = {204: ('group', 5), 202: ('group', 4), 205: ('device', 5), 203: ('device', 4)}
# Images loaded beside the status sets but never chosen by status: a plain
# device and a plain group.
PLAIN = {184: 'device', 185: 'group'}
# Tray icons by status: Critical, Warning, Information, Disconnect, CFail, Normal.
TRAY = {219: 5, 220: 4, 216: 3, 217: 2, 218: 1, 215: 0}


def png(path, width, height, pixel):
    rows = b''
    for y in range(height):
        rows += b'\x00' + b''.join(struct.pack('BBBB', *pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    data = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))
    with open(path, 'wb') as f:
        f.write(data)


def darker(c, f=0.55):
    return tuple(int(v * f) for v in c)


def lighter(c, f=0.5):
    return tuple(int(v + (255 - v) * f) for v in c)


def shape(kind, colour, size=16):
    """A pixel function: a folder for groups, a box with a screen for
    devices, a globe-like disc for the root; the variants add a corner mark."""
    edge = darker(colour)
    clear = (0, 0, 0, 0)
    base = kind.rstrip('2')
    marked = kind.endswith('2')

    def pixel(x, y):
        if marked and x >= size - 5 and y >= size - 5:
            return (255, 255, 255, 255) if (x + y) % 2 else (0, 0, 0, 255)
        if base == 'group':
            tab = 1 <= x <= 6 and 2 <= y <= 3
            body = 1 <= x <= 14 and 4 <= y <= 13
            if not (tab or body):
                return clear
            border = x in (1, 14) or y in (2, 13) or (y == 4 and x > 6) or (tab and x == 6)
            return (*edge, 255) if border else (*colour, 255)
        if base == 'device':
            screen = 2 <= x <= 13 and 2 <= y <= 10
            stand = (6 <= x <= 9 and y == 11) or (4 <= x <= 11 and y == 12)
            if not (screen or stand):
                return clear
            if stand or x in (2, 13) or y in (2, 10):
                return (*edge, 255)
            return (*lighter(colour, 0.25), 255) if y < 5 else (*colour, 255)
        dx, dy = x - 7.5, y - 7.5
        d = dx * dx + dy * dy
        if d > 49:
            return clear
        if d > 36 or abs(dx) < 0.6 or abs(dy) < 0.6:
            return (*edge, 255)
        return (*colour, 255)
    return pixel


def app_icon(size=32):
    """The console: a ring of three status dots around a network hub."""
    dots = [(16, 6, STATUS[5]), (7, 22, STATUS[4]), (25, 22, STATUS[0])]

    def pixel(x, y):
        for cx, cy, c in dots:
            if (x - cx) ** 2 + (y - cy) ** 2 <= 16:
                return (*c, 255)
        if (x - 16) ** 2 + (y - 16) ** 2 <= 20:
            return (40, 60, 110, 255)
        for cx, cy, _ in dots:  # spokes
            t = ((x - 16) * (cx - 16) + (y - 16) * (cy - 16)) / float((cx - 16) ** 2 + (cy - 16) ** 2)
            if 0 <= t <= 1:
                px, py = 16 + t * (cx - 16), 16 + t * (cy - 16)
                if (x - px) ** 2 + (y - py) ** 2 <= 1.2:
                    return (40, 60, 110, 255)
        if (x - 16) ** 2 + (y - 16) ** 2 <= 225:
            return (225, 235, 250, 255)
        return (0, 0, 0, 0)
    return pixel


def monitor_icon(size=32):
    """The device monitor: a screen showing a green pulse line."""
    def pixel(x, y):
        if 3 <= x <= 28 and 4 <= y <= 22:
            if x in (3, 28) or y in (4, 22):
                return (40, 60, 110, 255)
            line = 13 if x < 10 or x > 20 else (8 if x % 4 < 2 else 18)
            return (30, 170, 60, 255) if abs(y - line) <= 1 else (20, 30, 50, 255)
        if (13 <= x <= 18 and 23 <= y <= 25) or (9 <= x <= 22 and 26 <= y <= 27):
            return (40, 60, 110, 255)
        return (0, 0, 0, 0)
    return pixel


def face(width, height, top, bottom, band=0, plate=None):
    """A plain panel: a vertical gradient with a thin frame, a darker band
    of `band` pixels at the top (the pop-up's drag handle) and a dark
    `plate` (left, top, right, bottom) on which coloured words stay legible."""
    def pixel(x, y):
        if x < 2 or y < 2 or x >= width - 2 or y >= height - 2:
            return (60, 70, 90, 255)
        if plate and plate[0] <= x < plate[2] and plate[1] <= y < plate[3]:
            return (16, 18, 24, 255)
        if y < band:
            grip = y in (band // 2 - 3, band // 2, band // 2 + 3) and width // 2 - 20 <= x <= width // 2 + 20
            return (150, 165, 195, 255) if grip else (60, 80, 125, 255)
        t = y / float(height)
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
    return pixel


def toolbar(size=24):
    """The main window's toolbar strip, one picture a button in button
    order: new, open, close, save, delete, toggle list style, parent group,
    cut, copy, paste, add group, add device, arrange, device monitor, help."""
    ink, paper, blue = (40, 60, 110), (250, 250, 245), (60, 110, 200)
    red, green, yellow = STATUS[5], STATUS[0], (230, 190, 60)

    def page(x, y, ox=5, oy=3, w=12, h=17):
        if ox <= x <= ox + w and oy <= y <= oy + h:
            return ink if x in (ox, ox + w) or y in (oy, oy + h) else paper
        return None

    def folder(x, y):
        if 3 <= x <= 20 and 7 <= y <= 19:
            return ink if x in (3, 20) or y in (7, 19) else yellow
        if 3 <= x <= 10 and 5 <= y <= 6:
            return ink
        return None

    def cross(x, y, c=red, lo=6, hi=17):
        if lo <= x <= hi and lo <= y <= hi and (abs(x - y) <= 1 or abs(x + y - 23) <= 1):
            return c
        return None

    def plus(x, y):
        if 14 <= x <= 22 and 14 <= y <= 22 and (17 <= x <= 19 or 17 <= y <= 19):
            return green
        return None

    def disk(x, y):
        if 4 <= x <= 19 and 4 <= y <= 19:
            if 7 <= x <= 16 and 4 <= y <= 9:
                return paper
            if 7 <= x <= 16 and 13 <= y <= 19:
                return (200, 200, 200)
            return blue
        return None

    def grid(x, y):
        if 4 <= x <= 19 and 4 <= y <= 19:
            return blue if (x - 4) % 6 < 4 and (y - 4) % 6 < 4 else None
        return None

    def arrow_up(x, y):
        if 11 <= x <= 12 and 8 <= y <= 19:
            return ink
        if 4 <= y <= 11 and abs(x - 11.5) <= y - 4:
            return green
        return None

    def scissors(x, y):
        if (x - 7) ** 2 + (y - 17) ** 2 <= 9 or (x - 16) ** 2 + (y - 17) ** 2 <= 9:
            return ink
        if 4 <= y <= 14 and (abs(x - (7 + (y - 4) * 0.8)) <= 0.8 or abs(x - (16 - (y - 4) * 0.8)) <= 0.8):
            return ink
        return None

    def copy(x, y):
        return page(x, y, 8, 7, 11, 14) or page(x, y, 3, 2, 11, 14)

    def paste(x, y):
        if 4 <= x <= 17 and 5 <= y <= 20:
            return ink if x in (4, 17) or y in (5, 20) else (190, 150, 90)
        return page(x, y, 10, 9, 10, 12)

    def device(x, y):
        if 3 <= x <= 18 and 4 <= y <= 14:
            return ink if x in (3, 18) or y in (4, 14) else (120, 200, 230)
        if 8 <= x <= 13 and 15 <= y <= 17:
            return ink
        return None

    def monitor(x, y):
        if 2 <= x <= 21 and 3 <= y <= 17:
            if x in (2, 21) or y in (3, 17):
                return ink
            line = 10 if x < 8 or x > 15 else (6 if x % 4 < 2 else 14)
            return green if abs(y - line) <= 1 else (20, 30, 50)
        if 8 <= x <= 15 and 18 <= y <= 20:
            return ink
        return None

    def help_(x, y):
        d = (x - 11.5) ** 2 + (y - 11.5) ** 2
        if d <= 90:
            q = (((x - 11.5) ** 2 + (y - 8.5) ** 2 <= 16 and (x - 11.5) ** 2 + (y - 8.5) ** 2 >= 5 and not (x < 11 and y > 8))
                 or (11 <= x <= 12 and 11 <= y <= 14) or (11 <= x <= 12 and 16 <= y <= 17))
            return paper if q else blue
        return None

    pictures = [
        lambda x, y: page(x, y),
        folder,
        lambda x, y: cross(x, y, ink),
        disk,
        lambda x, y: cross(x, y),
        grid,
        arrow_up,
        scissors,
        copy,
        paste,
        lambda x, y: plus(x, y) or folder(x, y),
        lambda x, y: plus(x, y) or device(x, y),
        lambda x, y: grid(x, y) if (x - 4) % 6 < 4 and y < 12 else grid(x, y) and (60, 160, 90),
        monitor,
        help_,
    ]

    def pixel(x, y):
        c = pictures[x // size](x % size, y)
        return (*c, 255) if c else (0, 0, 0, 0)
    return len(pictures) * size, size, pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    write = lambda name, w, h, f: png(os.path.join(OUT, name), w, h, f)
    write('103.png', 32, 32, app_icon())
    write('233.png', 32, 32, app_icon())
    for kind, ids in SETS.items():
        for status, rid in zip(ORDER, ids):
            write('%d.png' % rid, 16, 16, shape(kind, STATUS[status]))
    for rid, (kind, status) in BLINK.items():
        write('%d.png' % rid, 16, 16, shape(kind, lighter(STATUS[status], 0.6)))
    for rid, kind in PLAIN.items():
        write('%d.png' % rid, 16, 16, shape(kind, (110, 130, 160)))
    for rid, status in TRAY.items():
        write('%d.png' % rid, 16, 16, shape('root', STATUS[status]))
    # The notification window's faces (English, traditional and simplified
    # Chinese libraries) and the about box's picture.
    # The severity word is drawn in its status colour at (110, 280): the
    # yellow and cyan ones need a dark ground.
    plate = (104, 276, 240, 304)
    write('225.png', 250, 365, face(250, 365, (235, 240, 250), (170, 185, 215), 28, plate))
    write('246.png', 250, 365, face(250, 365, (250, 240, 230), (215, 185, 170), 28, plate))
    write('247.png', 250, 365, face(250, 365, (235, 250, 235), (170, 215, 180), 28, plate))
    # Ids a program defines for itself, as each program had its own resources.
    os.makedirs(os.path.join(OUT, 'Quorlane'), exist_ok=True)
    write(os.path.join('Quorlane', '128.png'), 32, 32, monitor_icon())
    write('236.png', 64, 64, face(64, 64, (225, 235, 250), (120, 140, 190)))
    os.makedirs(os.path.join(OUT, '..', 'toolbars'), exist_ok=True)
    width, height, pixel = toolbar()
    write(os.path.join('..', 'toolbars', '103.png'), width, height, pixel)


if __name__ == '__main__':
    main()
