/*
 * Turns a city lot into buildings in two steps. planLotBuildings divides the lot into parcels and
 * settles the size, floors, colours and roof of each building; buildLotMeshes then turns those
 * shapes into detailed walls, roofs and windows, plus plain boxes in the `far` mesh. Each step has
 * its own seeded Dice, so equal input gives equal output. The order of the draws is part of the
 * result: adding or removing one changes what later draws in that step give.
 */
#include "scenes/world/buildings.h"

#include <algorithm>
#include <cmath>

namespace scenes::world {

namespace {

// A small deterministic generator: the same lot gives the same buildings on every platform.
class Dice {
 public:
  // The multiplication spreads neighbouring seeds far apart, and the first number is thrown away
  // so that the first one used has already been mixed.
  explicit Dice(std::uint32_t seed) : s_(seed * 2654435761u + 0x9e3779b9u) { next(); }
  std::uint32_t next() {
    // A 32-bit xorshift step, relying on unsigned wrap-around. A state that is not zero never
    // turns into zero.
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  // Moves in 100,000 steps: uniform(0, 1) gives 0 to 0.99999, so chance(0) never passes and
  // chance(1) always does.
  float uniform(float lo, float hi) { return lo + (hi - lo) * float(next() % 100000u) / 100000.0f; }
  // Both ends are included. `hi` must not be below `lo`: hi = lo - 1 would divide by zero.
  int range(int lo, int hi) { return lo + int(next() % std::uint32_t(hi - lo + 1)); }
  bool chance(float p) { return uniform(0, 1) < p; }

 private:
  std::uint32_t s_;
};

// Warm pastel walls.
const Vec4 kWalls[] = {
    {0.93f, 0.86f, 0.72f, 1}, {0.95f, 0.78f, 0.66f, 1}, {0.90f, 0.70f, 0.62f, 1},
    {0.96f, 0.89f, 0.62f, 1}, {0.80f, 0.86f, 0.76f, 1}, {0.78f, 0.84f, 0.90f, 1},
    {0.86f, 0.80f, 0.88f, 1}, {0.92f, 0.91f, 0.86f, 1}, {0.84f, 0.66f, 0.54f, 1},
};
const Vec4 kFlatRoof{0.58f, 0.57f, 0.56f, 1};
const Vec4 kPitchedRoofs[] = {
    {0.70f, 0.38f, 0.30f, 1}, {0.48f, 0.44f, 0.46f, 1}, {0.62f, 0.44f, 0.34f, 1}};

int oddCount(float size, float parcel) {
  int n = std::max(1, int(std::lround(size / parcel)));
  if (n % 2 == 0) n += (size / n > parcel) ? 1 : -1;
  return std::max(1, n);
}

Vec4 shade(const Vec4& c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace

std::vector<BuildingShape> planLotBuildings(const ::world::Lot& lot, const Vec2& cityCentre,
                                            float cityRadius_m) {
  Dice dice(static_cast<std::uint32_t>(lot.id + 1));
  const Vec2 size = lot.max - lot.min;
  const int nx = oddCount(size.x, 21), nz = oddCount(size.y, 21);
  const Vec2 cell(size.x / nx, size.y / nz);
  const Vec2 c = (lot.min + lot.max) * 0.5f;
  // Taller towards the middle of the city.
  const float downtown =
      std::clamp(1.0f - glm::length(c - cityCentre) / std::max(cityRadius_m, 1.0f), 0.0f, 1.0f);
  std::vector<BuildingShape> out;
  for (int iz = 0; iz < nz; ++iz) {
    for (int ix = 0; ix < nx; ++ix) {
      BuildingShape b;
      const Vec2 lo = lot.min + Vec2(ix, iz) * cell, hi = lo + cell;
      // The least distance kept on an inner side. With up to 1.5 more on each of two neighbours,
      // the gap between them is about 2.4 to 5.4, against 0.2 at the lot's edge.
      const float alley = 1.2f;
      // Inset more on the sides facing into the block than on the street sides.
      const float inL = ix == 0 ? 0.2f : alley + dice.uniform(0, 1.5f);
      const float inR = ix == nx - 1 ? 0.2f : alley + dice.uniform(0, 1.5f);
      const float inB = iz == 0 ? 0.2f : alley + dice.uniform(0, 1.5f);
      const float inT = iz == nz - 1 ? 0.2f : alley + dice.uniform(0, 1.5f);
      b.min = lo + Vec2(inL, inB);
      b.max = hi - Vec2(inR, inT);
      // Parcels too narrow for a building stay empty, so the result can hold fewer than nx * nz
      // shapes, or none for a tiny lot.
      if (b.max.x - b.min.x < 4 || b.max.y - b.min.y < 4) continue;
      // The upper limit is 12 floors at the city centre, 7 halfway out (4.5 is cut to 4) and 3
      // from the radius outwards.
      const int lowFloors = 2, highFloors = 3 + int(downtown * 9);
      b.floors = dice.range(lowFloors, highFloors);
      // About a quarter are halved to break up the skyline, but not below two floors: 9 becomes 4,
      // and 3 becomes 2.
      if (dice.chance(0.25f)) b.floors = std::max(2, b.floors / 2);
      // Three units a floor and 0.8 on top, so 5 floors make 15.8. windowsOnWall spaces its rows
      // by the same 3.0, so the two must change together.
      b.height_m = b.floors * 3.0f + 0.8f;
      b.wall = kWalls[dice.next() % std::size(kWalls)];
      b.pitchedRoof = b.floors <= 3 && dice.chance(0.6f);
      b.roof = b.pitchedRoof ? kPitchedRoofs[dice.next() % std::size(kPitchedRoofs)] : kFlatRoof;
      // The tier is 3, 6 or 9 high, whole floors, because buildLotMeshes divides it by 3 to get
      // the window rows.
      if (!b.pitchedRoof && b.floors >= 6 && dice.chance(0.5f))
        b.upperTier_m = 3.0f * dice.range(1, 3);
      out.push_back(b);
    }
  }
  return out;
}

namespace {

// Window bands on one wall: from corner a to corner b (ground points), facing `normal`.
void windowsOnWall(const Vec3& a, const Vec3& b, const Vec3& normal, int floors, float baseY,
                   Dice& dice, LotMeshes& out) {
  const Vec3 along = b - a;
  const float width = glm::length(along);
  // Short walls get no windows and take no draws from the dice.
  if (width < 3) return;
  const Vec3 dir = along / width;
  const float pitch = 2.6f, pane = 1.6f;
  const int count = std::max(1, int((width - 1.0f) / pitch));
  // Centres the row, leaving out the gap after the last pane. A wall 10 wide takes 3 panes that
  // cover 3 * 2.6 - 1.0 = 6.8, so 1.6 stays free at each end.
  const float start = (width - (count * pitch - (pitch - pane))) / 2;
  // Holds the panes just off the wall; in the same plane the two would flicker through each other.
  const Vec3 lift = normal * 0.04f;
  for (int f = 0; f < floors; ++f) {
    const float y0 = baseY + f * 3.0f + 1.0f, y1 = y0 + 1.4f;
    for (int w = 0; w < count; ++w) {
      const Vec3 p = a + dir * (start + w * pitch) + lift;
      const Vec3 q = p + dir * pane;
      // One draw per pane: about 40% go to the lit mesh and the rest to the dark one.
      MeshAccumulator& acc = dice.chance(0.4f) ? out.windowsLit : out.windowsDark;
      acc.quad(Vec3(p.x, y0, p.z), Vec3(p.x, y1, p.z), Vec3(q.x, y1, q.z), Vec3(q.x, y0, q.z),
               normal, Vec4(1));
    }
  }
}

// `floors` sets only the number of window rows; the box's height comes from y0 and y1, so the
// caller keeps them in agreement.
void walledBlock(const Vec2& lo, const Vec2& hi, float y0, float y1, int floors, const Vec4& wall,
                 const Vec4& top, Dice& dice, LotMeshes& out, bool windows) {
  const Vec3 c((lo.x + hi.x) / 2, (y0 + y1) / 2, (lo.y + hi.y) / 2);
  const Vec3 h((hi.x - lo.x) / 2, (y1 - y0) / 2, (hi.y - lo.y) / 2);
  out.walls.orientedBox(c, h, Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), wall, top, false);
  if (!windows) return;
  // South (-z), east (+x), north (+z), west (-x) faces.
  windowsOnWall({lo.x, 0, lo.y}, {hi.x, 0, lo.y}, {0, 0, -1}, floors, y0, dice, out);
  windowsOnWall({hi.x, 0, lo.y}, {hi.x, 0, hi.y}, {1, 0, 0}, floors, y0, dice, out);
  windowsOnWall({hi.x, 0, hi.y}, {lo.x, 0, hi.y}, {0, 0, 1}, floors, y0, dice, out);
  windowsOnWall({lo.x, 0, hi.y}, {lo.x, 0, lo.y}, {-1, 0, 0}, floors, y0, dice, out);
}

void pitchedRoof(const BuildingShape& b, LotMeshes& out) {
  // The roof reaches 0.3 past the walls on each side and starts 0.3 below their top, so the eaves
  // overlap the walls with no gap.
  const Vec2 lo = b.min - Vec2(0.3f), hi = b.max + Vec2(0.3f);
  const float y0 = b.height_m - 0.3f;
  const bool ridgeAlongX = (hi.x - lo.x) >= (hi.y - lo.y);
  const float span = ridgeAlongX ? hi.y - lo.y : hi.x - lo.x;
  // The ridge follows the longer side, so the slope spans the shorter one: a span of 10 rises 3.5,
  // while 12 would rise 4.2 and is held at 4.
  const float rise = std::min(span * 0.35f, 4.0f);
  const Vec4 gable = shade(b.wall, 0.95f);
  if (ridgeAlongX) {
    const float mz = (lo.y + hi.y) / 2;
    const Vec3 r0(lo.x, y0 + rise, mz), r1(hi.x, y0 + rise, mz);
    // The slope climbs `rise` over span / 2, so swapping the two and turning the sideways part
    // outwards gives a normal at right angles to it.
    out.walls.quad({lo.x, y0, lo.y}, r0, r1, {hi.x, y0, lo.y},
                   glm::normalize(Vec3(0, span / 2, -rise)), b.roof);
    out.walls.quad({lo.x, y0, hi.y}, r0, r1, {hi.x, y0, hi.y},
                   glm::normalize(Vec3(0, span / 2, rise)), b.roof);
    out.walls.triangle({lo.x, y0, lo.y}, {lo.x, y0, hi.y}, r0, {-1, 0, 0}, gable);
    out.walls.triangle({hi.x, y0, lo.y}, {hi.x, y0, hi.y}, r1, {1, 0, 0}, gable);
  } else {
    const float mx = (lo.x + hi.x) / 2;
    const Vec3 r0(mx, y0 + rise, lo.y), r1(mx, y0 + rise, hi.y);
    out.walls.quad({lo.x, y0, lo.y}, r0, r1, {lo.x, y0, hi.y},
                   glm::normalize(Vec3(-rise, span / 2, 0)), b.roof);
    out.walls.quad({hi.x, y0, lo.y}, r0, r1, {hi.x, y0, hi.y},
                   glm::normalize(Vec3(rise, span / 2, 0)), b.roof);
    out.walls.triangle({lo.x, y0, lo.y}, {hi.x, y0, lo.y}, r0, {0, 0, -1}, gable);
    out.walls.triangle({lo.x, y0, hi.y}, {hi.x, y0, hi.y}, r1, {0, 0, 1}, gable);
  }
}

}  // namespace

void buildLotMeshes(const std::vector<BuildingShape>& buildings, std::uint32_t seed,
                    LotMeshes& out) {
  // Separate from the dice that planned the lot, so changes to windows or roof details leave the
  // buildings' shapes alone.
  Dice dice(seed * 7919u + 17u);
  for (const BuildingShape& b : buildings) {
    const float top = b.height_m;
    {
      const Vec2 c = (b.min + b.max) * 0.5f, h = (b.max - b.min) * 0.5f;
      float body = top;
      if (b.pitchedRoof) {
        const float span = std::min(b.max.x - b.min.x, b.max.y - b.min.y) + 0.6f;
        // Stands in for the pitched roof by raising the box to half the roof's rise. The 0.6,
        // 0.35, 4.0 and 0.3 repeat pitchedRoof's measures: a shorter side of 9.4 gives a span of
        // 10, a rise of 3.5 and a box 1.45 above the walls.
        body += std::min(span * 0.35f, 4.0f) * 0.5f - 0.3f;
      }
      out.far.orientedBox({c.x, body / 2, c.y}, {h.x, body / 2, h.y}, {1, 0, 0}, {0, 1, 0},
                          {0, 0, 1}, b.wall, b.roof, false);
      if (b.upperTier_m > 0) {
        // Matches the 0.22 inset on each side of the detailed tier below; both leave 56% of the
        // width.
        const Vec2 t = h * (1 - 0.44f);
        out.far.orientedBox({c.x, top + b.upperTier_m / 2, c.y}, {t.x, b.upperTier_m / 2, t.y},
                            {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, shade(b.wall, 0.96f), b.roof, false);
      }
    }
    walledBlock(b.min, b.max, 0, top, b.floors, b.wall, b.pitchedRoof ? b.wall : b.roof, dice, out,
                true);
    // A plinth of darker tone at street level.
    out.walls.orientedBox({(b.min.x + b.max.x) / 2, 0.45f, (b.min.y + b.max.y) / 2},
                          {(b.max.x - b.min.x) / 2 + 0.08f, 0.45f, (b.max.y - b.min.y) / 2 + 0.08f},
                          {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, shade(b.wall, 0.8f), shade(b.wall, 0.8f),
                          false);
    if (b.pitchedRoof) {
      pitchedRoof(b, out);
      // A pitched building is finished here, without a parapet, upper tier or plant room.
      continue;
    }
    // Parapet around the flat roof.
    const Vec2 lo = b.min, hi = b.max;
    const float t = 0.3f, ph = 0.6f;
    const Vec4 rim = shade(b.wall, 0.9f);
    // `a` must be the low corner and `c` the high one, or the half sizes turn negative.
    auto rimBox = [&](Vec2 a, Vec2 c) {
      out.walls.orientedBox({(a.x + c.x) / 2, top + ph / 2, (a.y + c.y) / 2},
                            {(c.x - a.x) / 2, ph / 2, (c.y - a.y) / 2}, {1, 0, 0}, {0, 1, 0},
                            {0, 0, 1}, rim, rim, false);
    };
    rimBox(lo, {hi.x, lo.y + t});
    rimBox({lo.x, hi.y - t}, hi);
    // The side rims stop short of the front and back ones by their thickness, so the corners are
    // not built twice.
    rimBox({lo.x, lo.y + t}, {lo.x + t, hi.y - t});
    rimBox({hi.x - t, lo.y + t}, {hi.x, hi.y - t});
    if (b.upperTier_m > 0) {
      const Vec2 inset = (hi - lo) * 0.22f;
      walledBlock(lo + inset, hi - inset, top, top + b.upperTier_m, int(b.upperTier_m / 3),
                  shade(b.wall, 0.96f), b.roof, dice, out, true);
    } else if (dice.chance(0.7f)) {
      // A plant room on the roof.
      const Vec2 m = (lo + hi) * 0.5f + Vec2(dice.uniform(-1, 1), dice.uniform(-1, 1));
      // The centre lies half the box's height above the roof, so it stands on it. Like the parapet
      // and plinth, it goes into the detailed mesh only, not into `far`.
      out.walls.orientedBox({m.x, top + 0.8f, m.y}, {1.4f, 0.8f, 1.0f}, {1, 0, 0}, {0, 1, 0},
                            {0, 0, 1}, {0.72f, 0.72f, 0.72f, 1}, {0.66f, 0.66f, 0.66f, 1}, false);
    }
  }
}

}  // namespace scenes::world
