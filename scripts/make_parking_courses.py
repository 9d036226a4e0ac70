#!/usr/bin/env python3
"""Writes assets/parking/courses.json: the 30 parking courses.

Each course is laid out from driving primitives (straights and arcs, forwards or reversing)
and then proved: a kinematic bus (the parking bus's wheelbase, steer lock and paddle steering
rate) follows the guide path by the same pure pursuit the parking autopilot uses, and its
outline, widened by a safety margin, is swept along the whole drive. A course whose bus would
touch an obstacle or a wall, or would not come to rest lengthwise on the bay, is refused and
nothing is written.

Usage: scripts/make_parking_courses.py [--check]   (--check: prove the courses, write nothing)
Units: metres, degrees; heading 0 is +Z, 90 is +X (a positive turn is to the right).
"""
import json
import math
import os
import sys

YARD_HALF = 60.0          # the walls' inner faces
BUS_LENGTH = 11.5
BUS_WIDTH = 2.5
REAR_AXLE = -3.2          # from the bus's centre, along its heading
FRONT_AXLE = 3.6
WHEELBASE = FRONT_AXLE - REAR_AXLE
MAX_STEER = 35.0          # degrees at full input
STEER_STEP = 0.04         # input change per frame while a paddle is held (4.0 / 100)
RETURN_STEP = 0.058       # input change per frame back to centre
LOOK_AHEAD = {1: 6.0, -1: 7.0}
SPEED = {1: 2.6, -1: 1.8}  # m/s
DT = 1 / 60
MARGIN = 0.3              # metres kept clear around the bus's outline
BAY_TOLERANCE = 0.9       # the centre must stop within this of the bay's centre
HEADING_TOLERANCE = 8.0   # degrees off the bay's axis (either way round)

SIZES = {"cone": (0.5, 0.5), "car": (1.9, 4.4)}  # width, length; barrier 0.4 x length, kerb 0.5


def hv(h):
    r = math.radians(h)
    return math.sin(r), math.cos(r)


class Path:
    """A guide laid out from primitives; points every metre or so."""

    def __init__(self, x, z, heading, direction=1):
        self.x, self.z, self.h = x, z, heading
        self.points = [(x, z, direction)]
        self.dir = direction

    def reverse(self):
        self.dir = -1
        return self

    def forward(self):
        self.dir = 1
        return self

    def travel(self):
        return self.h if self.dir == 1 else self.h + 180

    def straight(self, length):
        n = max(1, int(math.ceil(length / 2.0)))
        dx, dz = hv(self.travel())
        for i in range(1, n + 1):
            t = length * i / n
            self.points.append((self.x + dx * t, self.z + dz * t, self.dir))
        self.x += dx * length
        self.z += dz * length
        return self

    def arc(self, radius, angle):
        """Turn the travel direction by angle degrees (positive right) on a circle."""
        n = max(2, int(math.ceil(abs(math.radians(angle)) * radius / 1.5)))
        t0 = self.travel()
        for i in range(1, n + 1):
            a = angle * i / n
            # The chord from the arc's start: length 2 r sin(a/2), along t0 + a/2.
            chord = 2 * radius * math.sin(math.radians(abs(a)) / 2)
            dx, dz = hv(t0 + a / 2)
            self.points.append((self.x + dx * chord, self.z + dz * chord, self.dir))
        self.x, self.z = self.points[-1][0], self.points[-1][1]
        # A reversing bus's heading turns with its travel direction.
        self.h += angle
        return self

    def pose(self):
        return {"x": r2(self.x), "z": r2(self.z), "heading": r2(norm(self.h))}

    def along(self, fraction):
        pts = self.points
        d = [0.0]
        for a, b in zip(pts, pts[1:]):
            d.append(d[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
        want = d[-1] * fraction
        for i in range(1, len(pts)):
            if d[i] >= want:
                a, b = pts[i - 1], pts[i]
                h = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
                return pts[i][0], pts[i][1], h
        return pts[-1][0], pts[-1][1], self.h


def norm(h):
    h = math.fmod(h, 360)
    return h + 360 if h < 0 else h


def r2(v):
    return round(v, 2)


def offset(path, fraction, side):
    """A point beside the path at a fraction of its length: side metres to the right."""
    x, z, h = path.along(fraction)
    rx, rz = hv(h + 90)
    return x + rx * side, z + rz * side, h


# ---- obstacles -----------------------------------------------------------------------------

def cone(x, z):
    return {"kind": "cone", "x": r2(x), "z": r2(z)}


def car(x, z, h=0):
    return {"kind": "car", "x": r2(x), "z": r2(z), "heading": r2(norm(h))}


def barrier(x, z, h, length):
    return {"kind": "barrier", "x": r2(x), "z": r2(z), "heading": r2(norm(h)), "length": length}


def kerb(x, z, h, length):
    return {"kind": "kerb", "x": r2(x), "z": r2(z), "heading": r2(norm(h)), "length": length}


def lane_cones(path, half_width, every=0.12, start=0.1, end=0.8):
    out = []
    f = start
    while f <= end + 1e-6:
        for side in (-half_width, half_width):
            x, z, _ = offset(path, f, side)
            out.append(cone(x, z))
        f += every
    return out


def gate(path, fraction, width, length=3.0):
    """Two barriers along the path, width metres apart between their inner faces."""
    out = []
    for side in (-1, 1):
        x, z, h = offset(path, fraction, side * (width / 2 + 0.2))
        out.append(barrier(x, z, h, length))
    return out


def bay_cars(bay_x, bay_z, bay_h, gap, side_gap=None):
    """Parked cars either side of a bay (across its width) or at both ends (along it)."""
    out = []
    fx, fz = hv(bay_h)
    rx, rz = hv(bay_h + 90)
    if side_gap is not None:
        for s in (-1, 1):
            d = 2.1 + 0.95 + side_gap
            out.append(car(bay_x + rx * s * d, bay_z + rz * s * d, bay_h))
    if gap is not None:
        for s in (-1, 1):
            d = BUS_LENGTH / 2 + gap + 2.2
            out.append(car(bay_x + fx * s * d, bay_z + fz * s * d, bay_h))
    return out


# ---- the courses ---------------------------------------------------------------------------

def course(name, path, obstacles, zones=None, checks=None):
    bay = path.pose()
    c = {"name": name, "start": {"x": r2(path.points[0][0]), "z": r2(path.points[0][1]),
                                 "heading": r2(norm(path.start_heading))},
         "bay": bay, "obstacles": obstacles,
         "path": [{"x": r2(x), "z": r2(z), "dir": d} for x, z, d in path.points]}
    if zones:
        c["zones"] = zones
    if checks:
        c["checks"] = checks
    return c


def new_path(x, z, h, direction=1):
    p = Path(x, z, h, direction)
    p.start_heading = h
    return p


def straight_in(level):
    length = [45, 55, 70][level]
    p = new_path(0, -40, 0).straight(length)
    obstacles = bay_cars(p.x, p.z, 0, None, side_gap=[1.6, 1.2, 0.9][level])
    if level >= 1:
        obstacles += lane_cones(p, [5.0, 4.4, 4.0][level - 0 if level < 3 else 2], 0.14, 0.15, 0.72)
    zones = checks = None
    if level == 0:
        zones = [{"name": "T%d" % (i + 1), "x": 0, "z": r2(-40 + 6 + 8 * i)} for i in range(5)]
    return p, obstacles, zones


def turn_course(i):
    if i == 0:
        p = new_path(-25, -45, 0).straight(22).arc(16, 90).straight(30)
    elif i == 1:
        p = new_path(25, -45, 0).straight(22).arc(16, -90).straight(30)
    elif i == 2:
        p = new_path(-30, -45, 0).straight(15).arc(16, 90).straight(14).arc(16, -90).straight(28)
    elif i == 3:
        p = new_path(-18, -45, 0).straight(40).arc(18, 180).straight(35)
    else:
        p = new_path(30, -45, 0).straight(20).arc(18, -90).straight(10).arc(18, -90).straight(26)
    obstacles = []
    side = 5.2 - 0.12 * i
    obstacles += lane_cones(p, side, 0.1, 0.08, 0.78)
    obstacles += bay_cars(p.x, p.z, p.h, None, side_gap=1.4 - 0.1 * i)
    return p, obstacles


def slalom_course(i):
    r = 24 - 2 * i
    a = 26 + 2 * i
    p = new_path(0, -52, 0).straight(6)
    for k in range(3 + (i >= 2)):
        s = 1 if k % 2 == 0 else -1
        p.arc(r, s * a).arc(r, -s * a)
    p.straight(18)
    obstacles = []
    # A cone on the outside-in of every swing, and a lane at the end.
    n = len(p.points)
    for f in [0.2, 0.32, 0.44, 0.56, 0.68][: 3 + (i >= 2) + (i >= 4)]:
        for side in (-1, 1):
            x, z, _ = offset(p, f, side * (5.0 - 0.1 * i))
            obstacles.append(cone(x, z))
    obstacles += bay_cars(p.x, p.z, p.h, None, side_gap=1.3 - 0.08 * i)
    del n
    return p, obstacles


def reverse_course(i):
    if i == 0:
        p = new_path(0, -20, 180, -1).straight(30)  # facing away, straight back
        obstacles = bay_cars(p.x, p.z, p.h, None, side_gap=1.5)
    elif i == 1:
        p = new_path(0, -30, 180, -1).straight(42)
        obstacles = lane_cones(p, 4.3, 0.12, 0.1, 0.7) + bay_cars(p.x, p.z, p.h, None, side_gap=1.2)
    elif i in (2, 3):
        s = 1 if i == 2 else -1
        # Forwards along the aisle past the bay, then back round into it.
        p = new_path(-s * 30, -30, 90 * s).straight(34)
        p.reverse().straight(6).arc(14, -90 * s if False else s * 90).straight(16)
        obstacles = bay_cars(p.x, p.z, p.h, None, side_gap=1.4 - 0.3 * (i - 2))
    elif i == 4:
        p = new_path(-35, -40, 0).straight(18).arc(16, 90).straight(24)
        p.reverse().straight(4).arc(18, 90).straight(18)
        obstacles = bay_cars(p.x, p.z, p.h, None, side_gap=1.1)
        obstacles += lane_cones(p, 4.4, 0.1, 0.05, 0.4)
    else:
        p = new_path(0, -40, 180, -1).straight(10).arc(30, 20).arc(30, -40).arc(30, 20).straight(16)
        obstacles = bay_cars(p.x, p.z, p.h, None, side_gap=1.0)
        obstacles += lane_cones(p, 4.5, 0.12, 0.1, 0.7)
    return p, obstacles


def parallel_course(i):
    # Along a kerb: shift a lane to the right into a kerbside bay, the parked car ahead of it
    # closer on every level, the one behind it far enough back for the shift to clear.
    shift_angle = 30
    r = 20
    p = new_path(-8, -50, 0).straight(34).arc(r, shift_angle).straight(3).arc(r, -shift_angle)
    p.straight(9)
    ahead = 2.6 - 0.25 * i
    behind = 24.0 - 1.0 * i
    fx, fz = hv(p.h)
    rx, rz = hv(p.h + 90)
    obstacles = []
    d = BUS_LENGTH / 2 + ahead + 2.2
    obstacles.append(car(p.x + fx * d, p.z + fz * d, p.h))
    obstacles.append(car(p.x + fx * (d + 6.5), p.z + fz * (d + 6.5), p.h))
    d = BUS_LENGTH / 2 + behind + 2.2
    obstacles.append(car(p.x - fx * d, p.z - fz * d, p.h))
    obstacles.append(kerb(p.x + rx * 3.3, p.z + rz * 3.3, p.h, 44))
    return p, obstacles


def tight_course(i):
    width = [4.4, 4.25, 4.1, 3.95, 3.8][i]
    if i < 2:
        p = new_path(-20, -48, 0).straight(40).arc(20, 90).straight(34)
        fr = [0.22, 0.34, 0.86]
    elif i < 4:
        p = new_path(30, -48, 0).straight(38).arc(20, -90).straight(16).arc(20, -90).straight(30)
        fr = [0.14, 0.22, 0.88, 0.95]
    else:
        p = new_path(-30, -52, 0).straight(28).arc(20, 90).straight(16).arc(20, -90).straight(34)
        fr = [0.12, 0.2, 0.86, 0.91, 0.96]
    obstacles = []
    for f in fr:
        obstacles += gate(p, f, width)
    obstacles += bay_cars(p.x, p.z, p.h, None, side_gap=0.8)
    return p, obstacles


def all_courses():
    out = []
    names = ["Straight in", "Between the cones", "The long lane"]
    for i in range(3):
        p, ob, zones = straight_in(i)
        check = [{"x": r2(p.along(0.4)[0]), "z": r2(p.along(0.4)[1]), "heading": 0}]
        out.append(course(names[i], p, ob, zones, check))
    names = ["First right", "First left", "Right then left", "The U-turn", "Twice right"]
    for i in range(5):
        p, ob = turn_course(i)
        checks = None
        if i == 0:
            x, z, h = p.along(0.3)
            checks = [{"x": r2(x), "z": r2(z), "heading": r2(norm(h))}]
        out.append(course(names[i], p, ob, None, checks))
    for i in range(5):
        p, ob = slalom_course(i)
        out.append(course("Slalom %d" % (i + 1), p, ob))
    names = ["Back it in", "Back down the lane", "Reverse round the corner",
             "Reverse round, mirrored", "Turn, then back in", "The reverse S"]
    for i in range(6):
        p, ob = reverse_course(i)
        out.append(course(names[i], p, ob))
    for i in range(6):
        p, ob = parallel_course(i)
        out.append(course("Kerbside %d" % (i + 1), p, ob))
    for i in range(5):
        p, ob = tight_course(i)
        out.append(course("Tight gates %d" % (i + 1), p, ob))
    for n, c in enumerate(out):
        c["level"] = n + 1
    return [dict([("level", c["level"])] + [(k, v) for k, v in c.items() if k != "level"]) for c in out]


# ---- the proof -----------------------------------------------------------------------------

def legs(path):
    out = []
    pts = path
    for i in range(1, len(pts)):
        if i == 1 or pts[i][2] != pts[i - 1][2]:
            out.append({"dir": pts[i][2], "pts": [pts[i - 1][:2]]})
        out[-1]["pts"].append(pts[i][:2])
    for l in out:
        d = [0.0]
        for a, b in zip(l["pts"], l["pts"][1:]):
            d.append(d[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
        l["along"] = d
    return out


def point_at(l, d):
    p, a = l["pts"], l["along"]
    if d <= 0:
        ux, uz = (p[1][0] - p[0][0]) / a[1], (p[1][1] - p[0][1]) / a[1]
        return p[0][0] + ux * d, p[0][1] + uz * d
    for i in range(1, len(p)):
        if d <= a[i]:
            t = (d - a[i - 1]) / (a[i] - a[i - 1])
            return p[i - 1][0] + (p[i][0] - p[i - 1][0]) * t, p[i - 1][1] + (p[i][1] - p[i - 1][1]) * t
    seg = a[-1] - a[-2]
    ux, uz = (p[-1][0] - p[-2][0]) / seg, (p[-1][1] - p[-2][1]) / seg
    return p[-1][0] + ux * (d - a[-1]), p[-1][1] + uz * (d - a[-1])


def project(l, x, z):
    p, a = l["pts"], l["along"]
    best, at = 1e30, 0.0
    for i in range(1, len(p)):
        ax, az = p[i - 1]
        bx, bz = p[i]
        ex, ez = bx - ax, bz - az
        s2 = ex * ex + ez * ez
        t = ((x - ax) * ex + (z - az) * ez) / s2 if s2 > 0 else 0
        if i == 1:
            t = min(t, 1.0)
        elif i + 1 == len(p):
            t = max(t, 0.0)
        else:
            t = max(0.0, min(1.0, t))
        qx, qz = ax + ex * t, az + ez * t
        d = math.hypot(x - qx, z - qz)
        if d < best:
            best, at = d, a[i - 1] + t * math.sqrt(s2)
    return at


def corners(cx, cz, h, w, l):
    fx, fz = hv(h)
    rx, rz = hv(h + 90)
    return [(cx + fx * sl * l / 2 + rx * sw * w / 2, cz + fz * sl * l / 2 + rz * sw * w / 2)
            for sl, sw in ((1, 1), (1, -1), (-1, -1), (-1, 1))]


def overlap(a, b):
    """Separating-axis test of two convex quads."""
    for poly in (a, b):
        for i in range(4):
            x1, z1 = poly[i]
            x2, z2 = poly[(i + 1) % 4]
            nx, nz = z2 - z1, x1 - x2
            pa = [nx * x + nz * z for x, z in a]
            pb = [nx * x + nz * z for x, z in b]
            if max(pa) < min(pb) or max(pb) < min(pa):
                return False
    return True


def obstacle_quad(o):
    kind = o["kind"]
    h = o.get("heading", 0)
    if kind in SIZES:
        w, l = SIZES[kind]
    else:
        w, l = (0.4 if kind == "barrier" else 0.5), o.get("length", 4)
    return corners(o["x"], o["z"], h, w, l)


def prove(c):
    """Drives the course's guide with a kinematic bus; returns a fault or None."""
    cx, cz, h = c["start"]["x"], c["start"]["z"], c["start"]["heading"]
    quads = [(o, obstacle_quad(o)) for o in c["obstacles"] if o["kind"] != "kerb"]
    steer = 0.0
    for l in legs([(p["x"], p["z"], p["dir"]) for p in c["path"]]):
        d = l["dir"]
        for _ in range(int(400 / DT)):
            fx, fz = hv(h)
            rx_, rz_ = cx + fx * REAR_AXLE, cz + fz * REAR_AXLE
            tx, tz = point_at(l, project(l, rx_, rz_) + LOOK_AHEAD[d])
            tvx, tvz = fx * d, fz * d
            vx, vz = tx - rx_, tz - rz_
            cross = tvz * vx - tvx * vz
            dot = tvx * vx + tvz * vz
            alpha = math.atan2(cross, dot)
            curv = 2 * math.sin(alpha) / max(1.0, math.hypot(vx, vz))
            want = max(-1, min(1, math.degrees(math.atan(curv * WHEELBASE) * d) / MAX_STEER))
            if want > steer + STEER_STEP / 2:
                steer = min(1, steer + STEER_STEP)
            elif want < steer - STEER_STEP / 2:
                steer = max(-1, steer - STEER_STEP)
            to_go = l["along"][-1] - project(l, cx, cz)
            if to_go < 0.25:
                break
            v = min(SPEED[d], max(0.45, math.sqrt(2 * 0.45 * max(0, to_go - 0.25)))) * d
            # Kinematic bicycle about the rear axle.
            yaw_rate = v * math.tan(math.radians(steer * MAX_STEER)) / WHEELBASE
            rx_ += fx * v * DT
            rz_ += fz * v * DT
            h += math.degrees(yaw_rate * DT)
            fx, fz = hv(h)
            cx, cz = rx_ - fx * REAR_AXLE, rz_ - fz * REAR_AXLE
            bus = corners(cx, cz, h, BUS_WIDTH + 2 * MARGIN, BUS_LENGTH + 2 * MARGIN)
            for x, z in bus:
                if abs(x) > YARD_HALF - 0.2 or abs(z) > YARD_HALF - 0.2:
                    return "the bus reaches the wall at (%.1f, %.1f)" % (x, z)
            for o, q in quads:
                if overlap(bus, q):
                    return "the bus touches the %s at (%.1f, %.1f)" % (o["kind"], o["x"], o["z"])
        else:
            return "the bus never reaches the end of a leg"
    bay = c["bay"]
    miss = math.hypot(cx - bay["x"], cz - bay["z"])
    if miss > BAY_TOLERANCE:
        return "the bus stops %.2f m from the bay's centre" % miss
    off = abs((h - bay["heading"] + 90) % 180 - 90)
    if off > HEADING_TOLERANCE:
        return "the bus stands %.1f degrees off the bay's axis" % off
    return None


HEADER = """// The 30 parking courses, level 1 first. Written by scripts/make_parking_courses.py, which
// proves every course before writing it: a bus following the guide sweeps it clear of every
// obstacle and wall and comes to rest lengthwise in the bay. Edit the script, not this file.
// Format: see game/modes/parking_course.h. Metres and degrees; heading 0 is +Z, 90 is +X.
"""


def main():
    courses = all_courses()
    faults = []
    for c in courses:
        fault = prove(c)
        if fault:
            faults.append("course %d \"%s\": %s" % (c["level"], c["name"], fault))
    for f in faults:
        print(f, file=sys.stderr)
    if faults:
        return 1
    if "--check" in sys.argv:
        print("all %d courses are clear" % len(courses))
        return 0
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "assets", "parking", "courses.json")
    with open(target, "w") as f:
        f.write(HEADER)
        f.write("{\n  \"courses\": [\n")
        for i, c in enumerate(courses):
            f.write("    " + json.dumps(c, separators=(", ", ": ")))
            f.write(",\n" if i + 1 < len(courses) else "\n")
        f.write("  ]\n}\n")
    print("wrote %d courses to %s" % (len(courses), os.path.relpath(target)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
