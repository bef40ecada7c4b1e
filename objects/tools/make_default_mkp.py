#!/usr/bin/env python3
"""Writes the default symbol set shipped as resources/data/default.mkp.

The programs only read symbol sets; this script is how the shipped set is made. Every element kind
(line, rectangle, curve and Bezier, ellipse, text area, marker, path begin and end with each fill
kind) appears in at least one shape. Run it from the repository root.
"""
import struct
import sys

LINE, RECT, CURVE, ELLIPSE, TEXT, MARKER, BEGIN, END = 0, 1, 2, 3, 10, 20, 50, 51
FILL, TEXTC, PEN = 1, 2, 4


def wide(text, units):
    data = text.encode('utf-16-le')
    assert len(data) < units * 2
    return data + b'\0' * (units * 2 - len(data))


def record(rtype, data):
    return struct.pack('<HHI', rtype, 0, len(data)) + data


def shape(name, elements, width=100, height=100, margin=4, flags=0, fill=0, text=0, pen=0):
    head = bytearray(96)
    struct.pack_into('<ii', head, 8, width, height)
    struct.pack_into('<III', head, 60, fill, text, pen)
    struct.pack_into('<i', head, 76, len(elements))
    head[92] = flags
    head[93] = margin
    data = bytes(head) + b'\0' * 8 + wide(name, 64)
    assert len(data) == 232
    out = record(20, data)
    for e in elements:
        out += record(25, e)
    return out


def elem(etype, p1=(0, 0), p2=(0, 0), c1=(0, 0), c2=(0, 0), flags=0, fill=0, kind=0):
    return struct.pack('<11iBB2xIii', etype, *p1, *p2, *c1, *c2, 0, 0, flags, 0, fill, kind, 0)


def poly(points, kind, flags=0, fill=0):
    out = [elem(BEGIN)]
    for a, b in zip(points, points[1:] + points[:1]):
        out.append(elem(LINE, a, b))
    out.append(elem(END, flags=flags, fill=fill, kind=kind))
    return out


def main(path):
    shapes = []
    shapes.append(shape('四角', [elem(BEGIN), elem(RECT, (0, 0), (100, 100)), elem(END, kind=3)],
                        flags=FILL | PEN, fill=0xE1F0FF, pen=0x7C4000))
    shapes.append(shape('丸', [elem(ELLIPSE, (0, 0), (100, 100))], flags=FILL, fill=0xC0FFC0))
    shapes.append(shape('三角', poly([(50, 0), (100, 100), (0, 100)], 0)))
    shapes.append(shape('ひし形', poly([(50, 0), (100, 50), (50, 100), (0, 50)], 3, flags=2, fill=0x00FFFF)))
    heart = [elem(BEGIN),
             elem(CURVE, (50, 30), (50, 100), (90, -10), (110, 60), flags=1),
             elem(CURVE, (50, 100), (50, 30), (-10, 60), (10, -10), flags=1),
             elem(END, kind=6, flags=2, fill=0x0000FF)]
    shapes.append(shape('ハート', heart, flags=PEN, pen=0x000080))
    star = [(50, 0), (61, 35), (98, 35), (68, 57), (79, 91), (50, 70), (21, 91), (32, 57), (2, 35), (39, 35)]
    shapes.append(shape('星', poly(star, 2), flags=FILL, fill=0x00C0FF))
    shapes.append(shape('バツ', [elem(LINE, (0, 0), (100, 100)), elem(LINE, (100, 0), (0, 100))],
                        flags=PEN, pen=0x0000FF))
    shapes.append(shape('波線', [elem(CURVE, (0, 50), (100, 50), (30, 0), (70, 100), flags=1),
                                 elem(CURVE, (0, 90), (100, 90))]))
    arrow = [(0, 35), (60, 35), (60, 10), (100, 50), (60, 90), (60, 65), (0, 65)]
    shapes.append(shape('矢印', poly(arrow, 1)))
    shapes.append(shape('矢印枠', poly(arrow, 5), flags=PEN, pen=0x008000))
    shapes.append(shape('塗り矢印', poly(arrow, 6, flags=2, fill=0xFF8000)))
    shapes.append(shape('目印', [elem(MARKER, (50, 50), (50, 50)), elem(LINE, (10, 10), (10, 10)),
                                 elem(RECT, (20, 20), (80, 80))]))
    shapes.append(shape('文字枠', [elem(BEGIN), elem(RECT, (0, 0), (100, 60)), elem(END, kind=0),
                                   elem(TEXT, (5, 5), (95, 55)), elem(7, (0, 0), (1, 1))],
                        height=60, flags=TEXTC | FILL, text=0x800000, fill=0xFFFFFF))
    body = b''.join(shapes[:6]) + record(7, b'\x01' * 10) + b''.join(shapes[6:])
    header = wide('MP', 4) + struct.pack('<i', 1)
    title = bytearray(216)
    title[88:88 + 128] = wide('標準記号', 64)
    data = header + bytes(title) + body + record(0, b'')
    with open(path, 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'resources/data/default.mkp')
