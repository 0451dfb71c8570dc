#!/usr/bin/python3
"""Builds the two small fonts the platform tests read (needs python3-fonttools).

VemoTestCubic.otf: CFF outlines (cubic curves), a Microsoft symbol cmap only (0xF020 space,
0xF041 ring, 0xF042 wedge), and OS/2 Windows metrics that differ from the hhea ones.

VemoTestNoOs2.ttf: TrueType outlines without an OS/2 table, a Unicode cmap (space, a); the glyph of
"a" has a contour that starts with an off-curve point and one made only of off-curve points.

Run it from this folder; the fonts are committed, so the tests do not need fontTools.
"""
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable, table__c_m_a_p
from fontTools.ttLib.tables import ttProgram
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphCoordinates

K = 0.5522847498  # cubic circle constant


def circle(pen, cx, cy, r, counter_clockwise):
    k = r * K
    pen.moveTo((cx + r, cy))
    if counter_clockwise:
        pen.curveTo((cx + r, cy + k), (cx + k, cy + r), (cx, cy + r))
        pen.curveTo((cx - k, cy + r), (cx - r, cy + k), (cx - r, cy))
        pen.curveTo((cx - r, cy - k), (cx - k, cy - r), (cx, cy - r))
        pen.curveTo((cx + k, cy - r), (cx + r, cy - k), (cx + r, cy))
    else:
        pen.curveTo((cx + r, cy - k), (cx + k, cy - r), (cx, cy - r))
        pen.curveTo((cx - k, cy - r), (cx - r, cy - k), (cx - r, cy))
        pen.curveTo((cx - r, cy + k), (cx - k, cy + r), (cx, cy + r))
        pen.curveTo((cx + k, cy + r), (cx + r, cy + k), (cx + r, cy))
    pen.closePath()


def build_cubic():
    fb = FontBuilder(1000, isTTF=False)
    order = [".notdef", "space", "ring", "wedge"]
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({0x20: "space", 0x41: "ring", 0x42: "wedge"})
    advances = {".notdef": 500, "space": 250, "ring": 1000, "wedge": 600}
    charstrings = {}
    for name in order:
        pen = T2CharStringPen(advances[name], None)
        if name == "ring":  # PostScript direction: outer counter-clockwise, inner clockwise
            circle(pen, 500, 350, 300, True)
            circle(pen, 500, 350, 150, False)
        elif name == "wedge":  # a line and one cubic
            pen.moveTo((100, 0))
            pen.lineTo((500, 0))
            pen.curveTo((500, 300), (300, 600), (100, 700))
            pen.closePath()
        charstrings[name] = pen.getCharString()
    fb.setupCFF("VemoTestCubic", {"FullName": "Vemo Test Cubic"}, charstrings, {})
    fb.setupHorizontalMetrics({n: (advances[n], 0) for n in order})
    fb.setupHorizontalHeader(ascent=800, descent=-200, lineGap=90)
    fb.setupNameTable({"familyName": "Vemo Test Cubic", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, sTypoLineGap=90,
                usWinAscent=820, usWinDescent=220, ulCodePageRange1=1 << 31)
    fb.setupPost()
    cmap = table__c_m_a_p()
    cmap.tableVersion = 0
    sub = CmapSubtable.newSubtable(4)
    sub.platformID, sub.platEncID, sub.language = 3, 0, 0
    sub.cmap = {0xF020: "space", 0xF041: "ring", 0xF042: "wedge"}
    cmap.tables = [sub]
    fb.font["cmap"] = cmap
    fb.save("VemoTestCubic.otf")


def tt_glyph(contours):
    """contours: lists of (x, y, on_curve)."""
    g = Glyph()
    coords, flags, ends = [], [], []
    for contour in contours:
        for x, y, on in contour:
            coords.append((x, y))
            flags.append(1 if on else 0)
        ends.append(len(coords) - 1)
    g.coordinates = GlyphCoordinates(coords)
    g.flags = bytearray(flags)
    g.endPtsOfContours = ends
    g.numberOfContours = len(ends)
    g.program = ttProgram.Program()
    g.program.fromBytecode(b"")
    return g


def build_no_os2():
    fb = FontBuilder(1024, isTTF=True)
    order = [".notdef", "space", "a"]
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({0x20: "space", 0x61: "a"})
    empty = Glyph()
    empty.numberOfContours = 0
    a = tt_glyph([
        # starts off-curve, ends on-curve
        [(0, 200, False), (200, 400, True), (400, 200, True), (200, 0, True)],
        # only off-curve points
        [(600, 100, False), (600, 300, False), (800, 300, False), (800, 100, False)],
    ])
    fb.setupGlyf({".notdef": empty, "space": empty, "a": a})
    fb.setupHorizontalMetrics({".notdef": (512, 0), "space": (300, 0), "a": (900, 0)})
    fb.setupHorizontalHeader(ascent=900, descent=-300, lineGap=100)
    fb.setupNameTable({"familyName": "Vemo Test No OS2", "styleName": "Regular"})
    fb.setupPost()
    fb.save("VemoTestNoOs2.ttf")


build_cubic()
build_no_os2()
