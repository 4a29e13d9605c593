# Writes an R2000 DXF drawing with ezdxf whose entities carry extrusion directions: the mirror
# (0, 0, -1) that CAD programs give mirrored entities, and an oblique one. Prints, in the test dump's
# geometry format (no layer or pen), what the import should make of it: the entities' points taken
# into world coordinates by ezdxf's own OCS (ocs().to_wcs()), their z dropped. A circle is drawn as
# seen from above: a circle when its extrusion is along z, else the ellipse of its 37 points at
# every 10 degrees, or, seen edge-on (a vertical plane), the line between its points at 0 and 180
# degrees.
#
#   make_ocs_entities.py <output file>
import math, sys
import ezdxf
from ezdxf.math import Vec3, OCS

path = sys.argv[1]
doc = ezdxf.new("R2000")
box = doc.blocks.new("MARK", base_point=(1, 1))
box.add_line((1, 1), (4, 1))
box.add_line((1, 1), (1, 3))
m = doc.modelspace()
for n in [(0, 0, -1), (0.3, -0.5, 0.8)]:
    ocs = OCS(n)
    a = {"extrusion": n}
    m.add_lwpolyline([(1, 2), (5, 2), (5, 7)], close=True, dxfattribs=dict(a, elevation=3))
    m.add_polyline2d([(2, 1), (6, 3), (-4, 8)], dxfattribs=dict(a, elevation=(0, 0, 2)))
    m.add_circle((10, 20, 1.5), 3, dxfattribs=a)
    m.add_arc((10, 20, 0.5), 4, 30, 120, dxfattribs=a)
    m.add_arc((-3, 7, 0), 2, 300, 45, dxfattribs=a)
    # An ellipse's centre and major axis are world vectors; the major axis lies in the OCS plane.
    m.add_ellipse((3, 4, 0), major_axis=ocs.to_wcs(Vec3(5, 1, 0)), ratio=0.4, start_param=0.5,
                  end_param=2.5, dxfattribs=a)
    m.add_text("Mirrored", dxfattribs=dict(a, insert=(2, 3, 1), rotation=30, height=1.5))
    m.add_mtext("World point", dxfattribs=dict(a, insert=(7, -2, 0), rotation=40, char_height=2))
    m.add_blockref("MARK", (100, 200, 5), dxfattribs=dict(a, xscale=2, yscale=3, rotation=30))
    m.add_solid([(0, 0, 2), (4, 0, 2), (0, 3, 2), (4, 3, 2)], dxfattribs=a)
    # World entities whatever their extrusion.
    m.add_line((1, 1, 0), (2, 3, 0), dxfattribs=a)
    m.add_point((5, 6, 0), dxfattribs=a)
m.add_circle((4, -2, 7), 2.5, dxfattribs={"extrusion": (0.6, 0.8, 0)})
doc.saveas(path)

d = ezdxf.readfile(path)

def num(v):
    return repr(float(v))

out = []
def add(kind, values, caption=None):
    line = " ".join([str(kind)] + [num(v) for v in values])
    if caption is not None:
        line += " |" + caption
    out.append(line)

def poly(closed, points):
    out.append(" ".join([str(6 if closed else 5), str(len(points))] + [num(c) for p in points for c in (p.x, p.y)]))

def angle(ocs, degrees):
    v = ocs.to_wcs(Vec3.from_deg_angle(degrees))
    return math.degrees(math.atan2(v.y, v.x))

for e in d.modelspace():
    t = e.dxftype()
    ocs = e.ocs()
    if t == "LWPOLYLINE":
        z = e.dxf.elevation
        poly(e.closed, [ocs.to_wcs(Vec3(x, y, z)) for x, y in e.get_points("xy")])
    elif t == "POLYLINE":
        z = e.dxf.elevation.z
        poly(e.is_closed, [ocs.to_wcs(Vec3(v.dxf.location.x, v.dxf.location.y, z)) for v in e.vertices])
    elif t == "CIRCLE":
        c, r, n = Vec3(e.dxf.center), e.dxf.radius, Vec3(e.dxf.extrusion).normalize()
        rim = [ocs.to_wcs(c + Vec3.from_deg_angle(10 * i, r)) for i in range(37)]
        if abs(n.z) == 1:
            w = ocs.to_wcs(c)
            add(19, [w.x, w.y, r])
        elif n.z == 0:
            add(3, [rim[0].x, rim[0].y, rim[18].x, rim[18].y])
        else:
            poly(True, rim)
    elif t == "ARC":
        sweep = e.dxf.end_angle - e.dxf.start_angle
        if sweep < 0:
            sweep += 360
        c = Vec3(e.dxf.center)
        poly(False, [ocs.to_wcs(c + Vec3.from_deg_angle(e.dxf.start_angle + sweep * i / 20, e.dxf.radius))
                     for i in range(21)])
    elif t == "ELLIPSE":
        s, f = e.dxf.start_param, e.dxf.end_param
        poly(abs(f - s) >= 2 * math.pi - 0.01, list(e.construction_tool().vertices([s + (f - s) * i / 36 for i in range(37)])))
    elif t == "TEXT":
        p = ocs.to_wcs(e.dxf.insert)
        add(11, [p.x, p.y, e.dxf.height, angle(ocs, e.dxf.rotation)], e.dxf.text)
    elif t == "MTEXT":  # a world point; its direction, from the rotation, turns about the extrusion
        p, u = e.dxf.insert, e.ucs().ux
        add(11, [p.x, p.y, e.dxf.char_height, math.degrees(math.atan2(u.y, u.x))], e.text)
    elif t == "INSERT":
        for v in e.virtual_entities():
            add(3, [v.dxf.start.x, v.dxf.start.y, v.dxf.end.x, v.dxf.end.y])
    elif t == "SOLID":
        v = [ocs.to_wcs(p) for p in (e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3)]
        poly(True, [v[0], v[1], v[3], v[2]])
    elif t == "LINE":
        add(3, [e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y])
    elif t == "POINT":
        add(17, [e.dxf.location.x, e.dxf.location.y])
sys.stdout.buffer.write(("\n".join(out) + "\n").encode("utf-8"))
