# Writes the fuzz targets' seed corpora under fuzz/corpus/<target>/: a few small inputs per reader,
# in the forms the suite's tests and writers use (DXF from ezdxf, RTCM frames with their CRC-24Q, a
# drawing file in its compressed form). Run from anywhere with Debian's python3:
#   /usr/bin/python3 fuzz/make_seeds.py
import io, os, sys, zlib

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def seed(target, name, data):
    folder = os.path.join(root, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


# ---- number texts: integer and real texts, and 12 bytes for the writers (80-bit value, precision, digits)
for i, text in enumerate(["42", " -$1F ", "0x7fffffff", "-2147483648", "2.5", "-1.25e-3", ".5"]):
    seed("number_text", f"text{i}", text)
seed("number_text", "writer_pi", bytes.fromhex("35c26821a2da0fc90040") + bytes([14, 6]))
seed("number_text", "writer_small", bytes.fromhex("0000000000000080f13f") + bytes([15, 18]))

# ---- Windows-1254 and UTF-8 texts
seed("ansi_text", "utf8", "Şamandıra Güneş İğne")
seed("ansi_text", "ansi", "Şamandıra Güneş".encode("cp1254"))
seed("ansi_text", "bom", "\ufeffDerinlik 12,5 m")

# ---- INI files as the programs write them (CR LF, Windows-1254)
seed("ini", "settings", "[Port]\r\nName=/dev/ttyUSB0\r\nBaud=9600\r\nDTR=1\r\n\r\n[Log]\r\nFolder=/home/vqz\r\n"
     "Mean=12.5\r\nHex=$1F\r\n")
seed("ini", "odd", " [ Spaced ] \r\n key = value \r\n=novalue\r\n[Empty]\r\n;comment\r\nnoequals\r\n[Port]\r\nname=again\r\n")
seed("ini", "value_like_a_default", "[S]\r\nkey=\x01 \r\n")

# ---- scan formats: a count byte, the format, a NUL, the text
seed("scan_format", "depth", b"\x01%*s %lf\x00DBT 12.5 m")
seed("scan_format", "pair", b"\x02%lf,%lf\x00" b"1.5,-2.25e3")
seed("scan_format", "set", b"\x01%*[^,],%lg\x00$SDDPT,3.4,0.0*5A")
seed("scan_format", "refused", b"\x01%s%n\x00abc")

# ---- geodesy texts: lines of point, projection, ellipsoid or datum texts
seed("geodesy_text", "dms", "41 30 36\nDMS\n")
seed("geodesy_text", "tm", "41.0 27.5\n27 0 0.9996 500000 0\n6378137 0.00335281066474748\n")
seed("geodesy_text", "ecef", "4216249.9107 2337105.4887 4162488.8066 0.7\n"
     "WGS\n6378137 0.00335281066474748 0 0 0 0 0 0 0 6378388 0.00336700336700337 -1.5 0.4 -0.3 0.7 -84 -107 -120\n")
seed("geodesy_text", "vincenty", "-33.5 -70.25 41.0 29.0 0.3\nBLH\n")
seed("geodesy_text", "lambert_edges", "-0.6047 3.1415942 1.0 0.5\n-0.2 -3 5.7e-12 -3\n-0.64216 0.6 7.02e-225 -0\n")

# ---- NMEA: a cut byte, then lines as a receiver sends them
nmea = ("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
        "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n"
        "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n")
seed("nmea", "sentences", bytes([40]) + nmea.encode())
seed("nmea", "southwest", bytes([3]) + b"$GNGGA,,4807.038,S,01131.000,W,4,12,0.9,545.4,M,46.9,M,,\n$GPVTG,,T,,M,,N,,K\n")


# ---- RTCM 3 frames with their CRC-24Q
def crc24q(data):
    crc = 0
    for b in data:
        crc ^= b << 16
        for _ in range(8):
            crc <<= 1
            if crc & 0x1000000:
                crc ^= 0x1864CFB
    return crc & 0xFFFFFF


class Bits:
    def __init__(self):
        self.value, self.count = 0, 0

    def put(self, v, n):
        self.value = (self.value << n) | (v & ((1 << n) - 1))
        self.count += n
        return self

    def text(self, s):
        self.put(len(s), 8)
        for c in s.encode():
            self.put(c, 8)
        return self

    def bytes(self):
        pad = (-self.count) % 8
        return (self.value << pad).to_bytes((self.count + pad) // 8, "big")


def frame(payload):
    head = bytes([0xD3, (len(payload) >> 8) & 3, len(payload) & 0xFF]) + payload
    return head + crc24q(head).to_bytes(3, "big")


def station(number, x, y, z):
    b = Bits().put(number, 12).put(7, 12).put(14, 6).put(1, 1).put(1, 1).put(0, 1).put(0, 1)
    b.put(round(x * 1e4), 38).put(0, 2).put(round(y * 1e4), 38).put(0, 2).put(round(z * 1e4), 38)
    if number == 1006:
        b.put(15000, 16)
    return frame(b.bytes())


base = station(1005, 4216249.9107, 2337105.4887, 4162488.8066)
seed("rtcm", "station1005", base)
seed("rtcm", "station1006", station(1006, 4216249.9107, 2337105.4887, 4162488.8066))
seed("rtcm", "descriptors", frame(Bits().put(1007, 12).put(7, 12).text("TRM59800.00").put(0, 8).bytes()) +
     frame(Bits().put(1008, 12).put(7, 12).text("LEIAR25").put(0, 8).text("12345").bytes()) +
     frame(Bits().put(1033, 12).put(7, 12).text("TRM57971.00").put(0, 8).text("1441").text("TRIMBLE R10")
           .text("5.45").text("5432").bytes()))
seed("rtcm", "observations", frame(Bits().put(1077, 12).put(7, 12).put(0, 64).bytes()) + base[:-2])

# ---- NTRIP replies
seed("ntrip", "icy", b"ICY 200 OK\r\n\xd3\x00\x13")
seed("ntrip", "http", b"HTTP/1.1 200 OK\r\nContent-Type: gnss/data\r\n\r\n\xd3\x00")
seed("ntrip", "table", b"SOURCETABLE 200 OK\r\nServer: caster\r\nContent-Length: 200\r\n\r\n"
     b"STR;MP1;Istanbul;RTCM 3.2;1004(1),1005(10);2;GPS+GLO;TUSAGA;TUR;41.00;29.00;1;0;sNTRIP;none;B;N;9600;\r\n"
     b"STR;MP2;Ankara;RTCM 3;;2;GPS;NET;TUR;39.9;32.8;0;0;x;none;B;N;0;\r\nCAS;caster;2101;;\r\nENDSOURCETABLE\r\n")
seed("ntrip", "refused", b"HTTP/1.0 401 Unauthorized\r\n\r\n")
seed("ntrip", "refused-page", b"HTTP/1.0 404 Not Found\r\nX-Note: 200 OK\r\n\r\n<html>ICY 200 OK</html>")
seed("ntrip", "table-v2", b"HTTP/1.1 200 OK\r\nContent-Type: gnss/sourcetable\r\n\r\nSTR;MP1;x;\r\nENDSOURCETABLE\r\n")
chunked_header = b"HTTP/1.1 200 OK\r\nNtrip-Version: Ntrip/2.0\r\nTransfer-Encoding: chunked\r\n\r\n"
seed("ntrip", "chunked", chunked_header + b"1a;name=value\r\n" + bytes(range(0xd3, 0xed)) + b"\r\n"
     b"A\r\n\xd3\x00\x13\r\n0\r\n\x00\x01\r\n0\r\nTrailer: x\r\n\r\n")
seed("ntrip", "chunked-table", b"HTTP/1.1 200 OK\r\nContent-Type: gnss/sourcetable\r\nTransfer-Encoding: chunked\r\n\r\n"
     b"7\r\nSTR;MP1\r\n15\r\n;x;\r\nENDSOURCETABLE\r\n\r\n0\r\n\r\n")
seed("ntrip", "chunked-overflow", chunked_header + b"3\r\nabc\r\n10000000000000000\r\nxyz")
seed("ntrip", "chunked-cut", chunked_header + b"ffffffffffffffff\r\n\xd3\x00\x13")

# ---- drawing files: the record text, plain and compressed as the writer stores it
records = ("# Varnel Helmara - VQZ\n# fuzz seed\n# Created on: 2024-05-03 14:07:09.45\n#\n"
           "WORLD 0.000000 100.000000 0.000000 80.000000\nLAYER Default\nLAYER Soundings\n"
           "LINE 1.000000 2.000000 30.000000 40.000000 0 255 1\n"
           "CIRCLE 50.000000 50.000000 5.500000 1 65280 2\n"
           "POINT 10.000000 10.000000 1 16711680 1 12.340000\n"
           "TEXT 5.000000 5.000000 0 0 0 2.500000 30.000000 1 0 Arial Derinlik \xfe\n"
           "RECTANGLE 0.000000 0.000000 10.000000 10.000000 1 0 1 65535 1 3.500000\n"
           "ELLIPSE 0.000000 0.000000 4.000000 2.000000 0 0 1\n"
           "ARC 0.000000 0.000000 1.000000 1.000000 2.000000 0.000000 0 0 1\n"
           "POLYGON 0 3 255 1\n0.000000 0.000000\n1.000000 0.000000\n1.000000 1.000000\n"
           "SPLINE 0 2 0 1\n0.000000 0.000000\n5.000000 5.000000\n").encode("latin-1")
seed("cad_file", "plain.txt", records)
seed("cad_file", "compressed.vqz", b"VQZ1" + zlib.compress(records))
seed("cad_file", "crlf.txt", records.replace(b"\n", b"\r\n")[:300])

# ---- DXF: small files by hand, and ezdxf's R12 and R2000 output of a few entities
seed("dxf", "insert", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n"
     "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nB\n8\nL\n10\n5\n20\n5\n41\n2\n50\n30\n"
     "0\nINSERT\n2\nB\n0\nENDSEC\n0\nEOF\n")
seed("dxf", "entities", "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nRoads\n62\n1\n0\nENDTAB\n0\nENDSEC\n"
     "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nRoads\n10\n1.5\n20\n2.5\n11\n3.5\n21\n4.5\n"
     "0\nCIRCLE\n10\n5\n20\n6\n40\n2\n0\nARC\n10\n0\n20\n0\n40\n1\n50\n0\n51\n90\n"
     "0\nTEXT\n10\n1\n20\n1\n40\n2.5\n1\nDerinlik\n0\nMTEXT\n10\n1\n20\n1\n40\n1\n1\n{\\fArial;A}\\Pline\n"
     "0\nLWPOLYLINE\n70\n1\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n"
     "0\nPOLYLINE\n70\n0\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n2\n20\n2\n0\nSEQEND\n"
     "0\nPOINT\n10\n3\n20\n4\n0\nSOLID\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n1\n23\n1\n"
     "0\nELLIPSE\n10\n0\n20\n0\n11\n4\n21\n0\n40\n0.5\n41\n0\n42\n6.283\n"
     "0\nSPLINE\n10\n0\n20\n0\n10\n1\n20\n2\n10\n3\n20\n0\n0\nENDSEC\n0\nEOF\n")
try:
    import ezdxf
    for version in ("R12", "R2000"):
        doc = ezdxf.new(version)
        m = doc.modelspace()
        box = doc.blocks.new("BOX", base_point=(1, 1))
        box.add_line((1, 1), (2, 1))
        m.add_line((0, 0), (3, 4), dxfattribs={"layer": "Walls", "color": 3})
        m.add_circle((5, 6), 2.5)
        m.add_text("Sounding", dxfattribs={"height": 1.5})
        m.add_polyline2d([(0, 0), (1, 0), (1, 1)], close=True)
        m.add_blockref("BOX", (10, 10), dxfattribs={"rotation": 45})
        out = io.StringIO()
        doc.write(out)
        seed("dxf", f"ezdxf_{version}", out.getvalue())
except ImportError:
    print("python3-ezdxf not installed: the ezdxf seeds are not written", file=sys.stderr)

# ---- XYZ soundings: a regular grid and scattered points, blanks and commas
seed("xyz", "grid", "".join(f"{x * 5.0} {y * 5.0} {x + y * 0.5}\r\n" for x in range(4) for y in range(3)))
seed("xyz", "scattered", "500123.25,4540000.5,12.4\n500130.1,4540003.75,13.05\n500127,4539998,-0.5\n# note\n")

# ---- Meridane's reports: rich text as the report window saves it, and plain text
seed("report_text", "report.rtf", b"{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset162 Courier New;}}\n"
     b"\\f0\\fs20 Helmert 7 parameters\\par\nds\\tab 1.25\\par\n\\'de\\'fe\\u8364?\\par\n}\n")
seed("report_text", "plain.txt", b"Plain report\r\nrx\t0.5\r\n\xde\xfe 1254\r\n")

# ---- Meridane's logs: GGA fixes and echo-sounder telegrams as the loggers stamp them, HydroBox ODC
# records, and a sound velocity profile ("k velocity")
stamp = "2024-03-07 0945{:02d}{:03d} "
gga = "".join(stamp.format(s, 0) + f"$GPGGA,0945{s:02d}.00,4059.{1234 + s},N,02901.{5678 + s},E,4,12,0.8,45.3,M,37.1,M,1.0,0001*5C\r\n"
              for s in (10, 11, 12))
seed("log_merge", "gga_dpt", gga + "".join(stamp.format(s, 500) + "$SDDPT,7.25,0.5*6B\r\n" for s in (10, 11)))
seed("log_merge", "dbt", gga + stamp.format(11, 250) + "$SDDBT,40.8,f,12.44,M,6.80,F*3A\n" +
     stamp.format(11, 750) + "$VNHXV00,12.34,12.61\n")
seed("log_merge", "odc", "M,A,070324,09451240.59.1234N,029.01.5678,E,12.5,0.0\n"
     "M,A,070324,09451241.00.0001S,129.59.9999,W,3.25\nM,A,070324,094512 40.59.1234N,029.01.5678,E,12.5\n")
seed("log_merge", "profile", "".join(f"{k} {1485.84 - k * 0.04:.2f}\n" for k in range(6)) + "-1 1500\n6 1.5e3\nDepth SV\n")
seed("log_merge", "odd", "  2024-03-07   000000000   $GPGGA,000000,0000.0000,N,00000.0000,E,0,00,99.9,0.0,M,,M,,*00\r"
     "2024-02-29 235959999 $GPGGA,094512.00,,,,,0,00,99.99,,,,,,*48\r\n2023-02-29 094512034 x\n")

# ---- Meridane's datum files and settings file
seed("datum_settings", "datum", "ED50\r\n0\r\n0\r\n0\r\n0\r\n-87\r\n-98\r\n-121\r\n6378388\r\n297\r\n".encode("cp1254"))
seed("datum_settings", "datum_utf8", "\ufeffİstanbul Şehir\n-1.5\n0.3\n".encode("utf-8"))
seed("datum_settings", "settings.ini", (
    "[Affine]\r\nFileName=/home/vqz/affine.txt\r\nA0=1.5\r\nA1=0.99\r\n[Similarity]\r\nXso=12\r\nScale=0.5\r\n"
    "Rotation=1.0001\r\n[BlueDatum]\r\nDatumName=WGS84\r\nScaleDifference=0\r\nSemiMajorAxis=6378137\r\n"
    "InverseFlatening=298.257223563\r\n[GreenDatum]\r\nDatumName=ED50\r\nXShift=-87\r\nXRotation= 0.5 \r\n"
    "[DatumNames]\r\nECEF_Left=WGS84\r\nXYZTr_Right=ED50\r\n[TransformedValues]\r\nUTMTEasting=500000\r\n"
    "[PageControl]\r\nActivePageIndex=3\r\n[CloseToTray]\r\nCloseToTray=1\r\n"
    "[Echolant]\r\nSensorStringFormat=%*s %*s %*6s,%lf\r\nZeroDepthClean=1\r\n"
    "[UTM]\r\nCentralMeridian=27\r\nReferenceLatidute=0\r\nScaleFactor=0.9996\r\nFalseEasting=500000\r\nFalseNorthing=0\r\n"
).encode("cp1254"))

# ---- Sondara's sound velocity profiles: "depth,velocity,hits"
seed("svp_profile", "profile", "0,1485.84,3\n1,1485.80,2\n2, 1485.76 ,1\r\n3,1485.70\n4,1500,x\n")
seed("svp_cast", "default", "Probe 1\r\n2024-05-01T10:00:00.000 1502.31,0.45\r\n"
     "2024-05-01T10:00:01.000 1340.5,1.25\r\n2024-05-01T10:00:02.000 1503,-0.6\r\n")
seed("svp_cast", "header_tab", "Date\tTime\tPressure\tTemp\tSV\r\n2024-05-01\t10:00\t1.2\t15.1\t1502.3\r\n"
     "2024-05-01\t10:01\t2.5\t15.0\tnan\r\n")
seed("svp_cast", "header_ansi", "Derinlik;Ses h\u0131z\u0131 SV;S\u0131cakl\u0131k\n0.5;1500.5;14\n1.5;1501;13\n;;\n"
     .encode("cp1254"))
seed("svp_cast", "header_both", "Index,SV DEPTH,x,\n1,1502.5,3.25,7\n2,1e3,inf,\n")
seed("svp_profile", "odd", "depth,velocity,hits\n-1,1e3,0\n5,nan,1\n6,inf\n7,1.5e308,2\n,1500,1\n8,,\n9\n")
# ---- Meridane's coordinate files: ECEF, planar, geographic (DMS, DM, D, named and not), control points
seed("coordinate_file", "ecef", "P1,4208830.123\t2334850.5 4171267.25\r\n4208831 2334851 4171268\r\n")
seed("coordinate_file", "planar", "P1 500000.000 4500000.000 12.5\r\n500001 4500002\r\nP3 500003 4500004\r\n")
seed("coordinate_file", "geographic", "P1 40 30 15.5 29 10 5 100\r\nP2 40 30.5 29 10.25 12\r\n"
     "-0 30 15 -0 10 0 5\r\n40.5 29.25\r\nŞile 41.0 29.1 3\r\n".encode("cp1254"))
seed("coordinate_file", "control", "H1 1 2 3 4 5 6\r\nC1 100 200 110 210\r\n")

# ---- Sondara's depth telegrams: a type byte (list order modulo 8), a format byte (odd: a format up to
# a NUL follows; bit 1: the profile column), then the lines
seed("depth_telegram", "hxv", b"\x00\x00$VRHXV00,12.34,12.60\r\n$HXV,1,12.34\n$VRHXV00,,12.6\n")
seed("depth_telegram", "dbt", b"\x02\x02$SDDBT,32.8,f,10.0,M,5.5,F*2A\n$SDDBT,,f,10.0,M,,F\n")
seed("depth_telegram", "xdr", b"\x05\x00$PVXDHI1,7.5,$PVXDLO1,8.25\n$PVXDHI1,nan,$PVXDLO1,0\n")
seed("depth_telegram", "odc", b"\x06\x00$ODC,B," + b"X" * 35 + b",21.75\n")
seed("depth_telegram", "other", b"\x07\x01%*s %lf\x00DEPTH 3.125\ngarbage\n")
seed("depth_telegram", "refused", b"\x01\x01%*6s,%s%n\x00$SDDPT,10.0\n")
