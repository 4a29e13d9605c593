# Writes a DXF drawing with ezdxf (layers, a block, every entity type the import reads, and some it
# passes over) and prints, from ezdxf's own reading of the written file, what the import should
# make of it: one line per shape in the test dump format, then "LAYER <name> <colour>" per layer
# table entry and "BLOCKS <count>".
#
#   make_entities.py <DXF version: R12, R2000, R2013 ...> <output file>
import math, sys
import ezdxf
from ezdxf.math import Vec3

version, path = sys.argv[1], sys.argv[2]
doc = ezdxf.new(version)
doc.layers.add("Walls", color=1)
doc.layers.add("Green", color=3)
doc.layers.add("Off", color=4).off()
doc.layers.add("C100", color=100)
box = doc.blocks.new("BOX", base_point=(10, 10))
box.add_line((10, 10), (20, 10))
box.add_line((10, 10), (10, 25), dxfattribs={"color": 1})
box.add_circle((0, 0), 1)
m = doc.modelspace()
m.add_line((1.5, 2.25), (3, 4), dxfattribs={"layer": "Walls"})
m.add_line((0, 0), (-7.125, 1e5), dxfattribs={"layer": "Walls", "color": 3})
m.add_line((0.1, 0.2), (1e-3, 4.5e6), dxfattribs={"layer": "Unlisted"})
m.add_circle((5, 6), 2.5, dxfattribs={"layer": "Green", "color": 100})
m.add_arc((1, 1), 4, 350, 10, dxfattribs={"layer": "Off"})
m.add_arc((0, 0), 10, 90, 0)
m.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)], dxfattribs={"layer": "C100"})
m.add_solid([(0, 0), (2, 0), (1, 1)])
m.add_trace([(5, 5), (6, 5), (5, 6), (6, 6)])
m.add_point((7, 8), dxfattribs={"layer": "Walls", "color": 3})
m.add_text("Plain text", dxfattribs={"layer": "Green", "height": 1.25, "rotation": 30, "insert": (3, 4)})
m.add_text("Tiny", dxfattribs={"height": 0.05, "insert": (1, 1), "color": 1})
m.add_polyline2d([(0, 0), (5, 0), (5, 5)], close=True, dxfattribs={"layer": "Walls"})
m.add_polyline2d([(0, 0), (1, 2), (3, 3), (4, 0)])
m.add_blockref("BOX", (100, 200), dxfattribs={"xscale": 2, "yscale": 3, "rotation": 90, "layer": "Green"})
m.add_blockref("BOX", (-50, 0), dxfattribs={"color": 5})
mtext_expected = {}
if version != "R12":
    m.add_ellipse((1, 2), major_axis=(10, 0), ratio=0.5, start_param=0, end_param=math.pi)
    m.add_ellipse((0, 0), major_axis=(0, 5), ratio=0.5, dxfattribs={"layer": "Walls", "color": 6})
    m.add_open_spline([(0, 0), (1, 2), (3, 3), (4, 0)])
    m.add_open_spline([(0, 0), (1, 2), (3, 3), (5, 1)], dxfattribs={"layer": "Green"}).closed = True
    m.add_lwpolyline([(0, 0), (1, 0), (1, 1)], close=True, dxfattribs={"layer": "Green"})
    m.add_lwpolyline([(0, 0, 0, 0, 0.5), (2, 0, 0, 0, 0), (2, 2, 0, 0, 0)], format="xyseb")
    words = ("rock " * 60).rstrip()  # 299 characters in chunks of 250: the first ends with a blank
    m.add_mtext(words, dxfattribs={"insert": (0, -10), "char_height": 3, "layer": "C100", "rotation": 15})
    mtext_expected[words] = words
    coded = "{\\fArial|b1;Bold} head\\Pnext \\Lline"
    m.add_mtext(coded, dxfattribs={"insert": (0, -20), "char_height": 0.1})
    mtext_expected[coded] = "Bold head next line"
    braces = "{HARBOUR PLAN} Survey \\{1\\}"
    m.add_mtext(braces, dxfattribs={"insert": (0, -30), "char_height": 2})
    mtext_expected[braces] = "HARBOUR PLAN Survey {1}"
    if version >= "R2007":  # UTF-8 files
        doc.layers.add("\u015eamand\u0131ra", color=2)
        m.add_text("G\u00fcne\u015f \u00f6l\u00e7\u00fc", dxfattribs={"layer": "\u015eamand\u0131ra", "insert": (2, 3)})
    hatch = m.add_hatch(color=2)
    hatch.paths.add_polyline_path([(0, 0), (1, 0), (1, 1)])
doc.saveas(path)

# What the import should make of it, from ezdxf's reading of the written file.
d = ezdxf.readfile(path)
table = {l.dxf.name: l.dxf.color for l in d.layers}

def color_of(i):
    fixed = {1: 0x0000FF, 2: 0x00FFFF, 3: 0x00FF00, 4: 0xFFFF00, 5: 0xFF0000, 6: 0xFF00FF, 7: 0xFFFFFF,
             8: 0x808080, 9: 0xC0C0C0}
    if i in fixed:
        return fixed[i]
    if 10 <= i <= 255:
        return (17 * i % 256) | (37 * i % 256) << 8 | (53 * i % 256) << 16
    return -1

def layer_pen(name):
    c = color_of(table[name]) if name in table else -1
    return c if c >= 0 else 0

def entity_pen(e, fallback):
    c = color_of(e.dxf.color) if e.dxf.hasattr("color") else -1
    return c if c >= 0 else fallback

def num(v):
    return repr(float(v))

out = []
def add(kind, layer, pen, values, caption=None):
    line = " ".join([str(kind), "_dxf_" + layer, "%06x" % pen] + [num(v) for v in values])
    if caption is not None:
        line += " |" + caption
    out.append(line)

def poly(e, closed, points):
    values = [len(points)] + [c for p in points for c in (p[0], p[1])]
    line = " ".join([str(6 if closed else 5), "_dxf_" + e.dxf.layer, "%06x" % entity_pen(e, layer_pen(e.dxf.layer))]
                    + [str(values[0])] + [num(v) for v in values[1:]])
    out.append(line)

for e in d.modelspace():
    t, layer = e.dxftype(), e.dxf.layer
    pen = entity_pen(e, layer_pen(layer))
    if t == "LINE":
        add(3, layer, pen, [e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y])
    elif t == "CIRCLE":
        add(19, layer, pen, [e.dxf.center.x, e.dxf.center.y, e.dxf.radius])
    elif t == "ARC":
        sweep = e.dxf.end_angle - e.dxf.start_angle
        if sweep < 0:
            sweep += 360
        c = Vec3(e.dxf.center)
        poly(e, False, [c + Vec3.from_deg_angle(e.dxf.start_angle + sweep * i / 20, e.dxf.radius) for i in range(21)])
    elif t == "ELLIPSE":
        s, f = e.dxf.start_param, e.dxf.end_param
        closed = abs(f - s) >= 2 * math.pi - 0.01
        poly(e, closed, list(e.construction_tool().vertices([s + (f - s) * i / 36 for i in range(37)])))
    elif t in ("SOLID", "TRACE"):
        v = [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3]
        pts = [v[0], v[1], v[3]] + ([] if (v[2].x, v[2].y) == (v[3].x, v[3].y) else [v[2]])
        poly(e, True, pts)
    elif t == "POINT":
        add(17, layer, layer_pen(layer), [e.dxf.location.x, e.dxf.location.y])
    elif t == "SPLINE":
        poly(e, e.closed, list(e.control_points))
    elif t == "TEXT":
        h = e.dxf.height if e.dxf.height > 0.1 else 2.5
        add(11, layer, layer_pen(layer), [e.dxf.insert.x, e.dxf.insert.y, h, e.dxf.rotation], e.dxf.text.strip(" \t"))
    elif t == "MTEXT":
        h = e.dxf.char_height if e.dxf.char_height > 0.1 else 2.5
        add(11, layer, layer_pen(layer), [e.dxf.insert.x, e.dxf.insert.y, h, e.dxf.rotation], mtext_expected[e.text])
    elif t == "LWPOLYLINE":
        poly(e, e.closed, list(e.get_points("xy")))
    elif t == "POLYLINE":
        poly(e, e.is_closed, [v.dxf.location for v in e.vertices])
    elif t == "INSERT":
        for v in e.virtual_entities():
            if v.dxftype() == "LINE":
                add(3, layer, entity_pen(e, 0), [v.dxf.start.x, v.dxf.start.y, v.dxf.end.x, v.dxf.end.y])
for name, color in table.items():
    out.append("LAYER _dxf_%s %06x" % (name, color_of(color) if color_of(color) >= 0 else 0))
out.append("BLOCKS %d" % len(d.blocks))
sys.stdout.buffer.write(("\n".join(out) + "\n").encode("utf-8"))
