# An independent, plain merge of a GGA log and a DPT echo-sounder log, for comparison with the
# library's merge. For each sounding: the last fix at or before it and the first fix after it, both
# with a position, at most the gate apart; the position interpolated linearly in time in signed
# degrees (the longitude the short way round); elevation = tide - draft - depth * sv / 1500.
#
#   merge_reference.py GGA_LOG SOUNDER_LOG GATE_MS TIDE DRAFT SV
# Prints one line per record: sounding line index, latitude, longitude, elevation, depth, quality.
import datetime
import sys


def log_time(line):
    parts = line.split()
    if len(parts) < 2 or len(parts[1]) != 9 or not parts[1].isdigit():
        return None
    try:
        day = datetime.datetime.strptime(parts[0], "%Y-%m-%d").date()
    except ValueError:
        return None
    t = parts[1]
    hh, mm, ss, ms = int(t[0:2]), int(t[2:4]), int(t[4:6]), int(t[6:9])
    if hh > 23 or mm > 59 or ss > 59:
        return None
    return day.toordinal() * 86400000 + ((hh * 60 + mm) * 60 + ss) * 1000 + ms


def degrees(field, letter, plus, minus):
    if not field or letter not in (plus, minus):
        return None
    value = float(field)
    whole = int(value // 100)
    result = whole + (value - whole * 100) / 60
    return -result if letter == minus else result


def read_fix(line):
    time = log_time(line)
    fields = line.split(" ", 2)[2].split(",")
    lat = degrees(fields[2], fields[3], "N", "S")
    lon = degrees(fields[4], fields[5], "E", "W")
    usable = time is not None and lat is not None and lon is not None and fields[6] != ""
    return time, usable, lat, lon, int(fields[6]) if fields[6] else 0


def wrap(lon):
    while lon > 180:
        lon -= 360
    while lon <= -180:
        lon += 360
    return lon


def main():
    gga, sounder, gate, tide, draft, sv = sys.argv[1:7]
    gate, tide, draft, sv = int(gate), float(tide), float(draft), float(sv)
    with open(gga, encoding="ascii") as f:
        fixes = [read_fix(l.rstrip("\r\n")) for l in f if l.strip()]
    with open(sounder, encoding="ascii") as f:
        soundings = [l.rstrip("\r\n") for l in f if l.strip()]
    for index, line in enumerate(soundings):
        t = log_time(line)
        before = [f for f in fixes if f[0] is not None and f[0] <= t]
        after = [f for f in fixes if f[0] is not None and f[0] > t]
        if not before or not after:
            continue
        a, b = before[-1], after[0]
        if b[0] - a[0] > gate or not a[1] or not b[1]:
            continue
        try:
            depth = float(line.split(" ", 2)[2].split(",")[1])
        except ValueError:
            continue  # a telegram without a depth
        ratio = (t - a[0]) / (b[0] - a[0])
        lat = a[2] + (b[2] - a[2]) * ratio
        lon = wrap(a[3] + wrap(b[3] - a[3]) * ratio)
        elevation = tide - draft - depth * sv / 1500
        print(index, repr(lat), repr(lon), repr(elevation), repr(depth), a[4])


main()
