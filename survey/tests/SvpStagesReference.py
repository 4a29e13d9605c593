"""Independent recomputation of the sound velocity stages, for SoundVelocityStagesTest.

Usage: SvpStagesReference.py CAST EDITED MAXDEPTH RAISED
  CAST     cast lines "YYYY-MM-DDThh:mm:ss.sss SV,DEPTH" (Windows-1254), headers and comments among them
  EDITED   binned lines as the graph editor writes them back (one line per point)
Prints the sections "#stage2", "#stage3", "#stage4", "#edited4" (column from EDITED) and "#raised4"
(column from stage 3 with Max Depth RAISED), one line each; a column that stops prints
"BLANK" or "RANGE <depth>".
"""
import sys
from decimal import Decimal, ROUND_HALF_UP


def fixed(value, decimals):
    """Fixed notation of the double's exact value, halves away from zero, no minus sign on zero."""
    text = '{:f}'.format(Decimal(value).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP))
    if text.startswith('-') and set(text[1:]) <= set('0.'):
        text = text[1:]
    return text


def extract(lines):
    out = []
    for line in lines:
        parts = line.split()
        if len(parts) != 2 or len(parts[0]) != 23:
            continue
        fields = parts[1].split(',')
        if len(fields) != 2:
            continue
        try:
            sv, depth = float(fields[0]), float(fields[1])
        except ValueError:
            continue
        if 1350 <= sv <= 1600:
            out.append(fixed(depth, 0) + ',' + fixed(sv, 3))
    return out


def binned(extracted, max_depth):
    rows = [''] * (max_depth + 1)
    deepest = -1
    for line in extracted:
        fields = line.split(',')
        depth, sv = int(fields[0]), float(fields[1])
        if depth < 0:
            continue
        deepest = max(deepest, depth)
        if depth > max_depth:
            continue
        if rows[depth]:
            _, mean, hits = rows[depth].split(',')
            mean, hits = float(mean), int(hits)
            rows[depth] = '%d,%s,%d' % (depth, fixed((hits * mean + sv) / (hits + 1), 2), hits + 1)
        else:
            rows[depth] = line + ',1'
    if 0 <= deepest < max_depth:
        sv = float(rows[deepest].split(',')[1])
        for depth in range(deepest + 1, max_depth + 1):
            rows[depth] = '%d,%s,0' % (depth, fixed(sv, 2))
    return rows


def column(rows, max_depth):
    by_depth = {}
    for row in rows:
        if not row:
            continue
        fields = row.split(',')
        depth = int(fields[0])
        if 0 <= depth <= max_depth and depth not in by_depth:
            by_depth[depth] = float(fields[1])
    if 0 not in by_depth:
        return ['BLANK']
    out, mean, last = [], 0.0, None
    for depth in range(max_depth + 1):
        if depth in by_depth:
            last = by_depth[depth]
        mean = (depth * mean + last) / (depth + 1)
        if not (1300 < mean < 1700 and 1300 < last < 1700):
            return ['RANGE %d' % depth]
        out.append(fixed(mean, 2))
    return out


def main():
    cast = open(sys.argv[1], encoding='cp1254').read().split('\n')
    edited = [l for l in open(sys.argv[2], encoding='cp1254').read().split('\n') if l]
    max_depth, raised = int(sys.argv[3]), int(sys.argv[4])
    stage2 = extract(cast)
    stage3 = binned(stage2, max_depth)
    for name, lines in (('stage2', stage2), ('stage3', stage3), ('stage4', column(stage3, max_depth)),
                        ('edited4', column(edited, max_depth)), ('raised4', column(stage3, raised))):
        print('#' + name)
        for line in lines:
            print(line)


main()
