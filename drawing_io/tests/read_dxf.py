# Reads a DXF file with ezdxf's strict reader (texts in the given code page) and prints its
# version, extents, layer table and entities, one per line, numbers in shortest round-trip form:
#   VERSION <v> / EXTMIN x y / EXTMAX x y / LAYER <name>|<colour>|<line type>
#   LINE <layer>|x1 y1 x2 y2   CIRCLE <layer>|cx cy r   POINT <layer>|x y
#   TEXT <layer>|x y height rotation|<text>   POLYLINE <layer>|<closed> x0 y0 x1 y1 ...
#
#   read_dxf.py <file> <encoding>
import sys
import ezdxf

doc = ezdxf.readfile(sys.argv[1], encoding=sys.argv[2])
out = ["VERSION " + doc.dxfversion]
for var in ("$EXTMIN", "$EXTMAX"):
    v = doc.header[var]
    out.append("%s %r %r" % (var[1:], float(v[0]), float(v[1])))
for layer in doc.layers:
    out.append("LAYER %s|%d|%s" % (layer.dxf.name, layer.dxf.color, layer.dxf.linetype))

def nums(*values):
    return " ".join(repr(float(v)) for v in values)

for e in doc.modelspace():
    t, layer = e.dxftype(), e.dxf.layer
    if t == "LINE":
        out.append("LINE %s|%s" % (layer, nums(e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y)))
    elif t == "CIRCLE":
        out.append("CIRCLE %s|%s" % (layer, nums(e.dxf.center.x, e.dxf.center.y, e.dxf.radius)))
    elif t == "POINT":
        out.append("POINT %s|%s" % (layer, nums(e.dxf.location.x, e.dxf.location.y)))
    elif t == "TEXT":
        out.append("TEXT %s|%s|%s" % (layer, nums(e.dxf.insert.x, e.dxf.insert.y, e.dxf.height, e.dxf.rotation),
                                      e.dxf.text))
    elif t == "POLYLINE":
        points = [c for v in e.vertices for c in (v.dxf.location.x, v.dxf.location.y)]
        out.append("POLYLINE %s|%d %s" % (layer, int(e.is_closed), nums(*points)))
    else:
        out.append("OTHER " + t)
sys.stdout.buffer.write(("\n".join(out) + "\n").encode("utf-8"))
