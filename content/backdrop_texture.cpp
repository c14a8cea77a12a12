// The backdrop: a night sky over a stage, beams of light and a crowd in silhouette.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/image.h"
#include "content/noise.h"
#include "content/random.h"
#include "content/texture_painters.h"

namespace trastes::painters {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1050;  // the backdrop is 1380 wide and about 2264 tall in the scene
constexpr double kTrussY = 0.46 * kHeight;
constexpr double kStageY = 0.70 * kHeight;

struct Beam {
  double x;      // where it leaves the truss
  double angle;  // radians from straight up, positive to the right
  double width;  // radians
  Colour colour;
};

struct Head {
  double x, y, radius;
  bool hand;          // a raised hand above it
  double hand_angle;  // lean of the raised arm, radians
};

constexpr int kCrowdRows = 6;

// A crowd in rows, from the farthest; larger and lower the nearer the row.
std::vector<std::vector<Head>> crowd() {
  std::vector<std::vector<Head>> rows(kCrowdRows);
  Random random(1405);
  for (int row = 0; row < kCrowdRows; ++row) {
    std::vector<Head>& heads = rows[static_cast<std::size_t>(row)];
    const double radius = 9.0 + 4.0 * row;
    const double y = kStageY + 40.0 + row * (26.0 + 6.0 * row);
    for (double x = -radius + random.unit() * radius; x < kWidth + radius;
         x += radius * (1.7 + 0.6 * random.unit())) {
      heads.push_back({x, y + random.signed_unit() * radius * 0.3,
                       radius * (0.9 + 0.2 * random.unit()), random.unit() < 0.12,
                       random.signed_unit() * 0.35});
    }
  }
  return rows;
}

// Signed distance to a capsule from a to b of the given radius.
double capsule(double px, double py, double ax, double ay, double bx, double by, double radius) {
  const double vx = bx - ax, vy = by - ay;
  const double t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
  return std::hypot(px - ax - t * vx, py - ay - t * vy) - radius;
}

// Signed distance to the crowd's silhouette: heads, shoulders below them, raised arms.
double crowd_distance(const std::vector<Head>& heads, double px, double py) {
  double d = 1e9;
  for (const Head& h : heads) {
    if (std::fabs(px - h.x) > h.radius * 4.5 || py < h.y - h.radius * 7.0) continue;
    d = std::min(d, std::hypot(px - h.x, py - h.y) - h.radius);
    // Shoulders: a wide rounded body from just under the head down past the picture.
    d = std::min(d, capsule(px, py, h.x, h.y + h.radius * 2.3, h.x, h.y + 400.0, h.radius * 1.7));
    if (h.hand) {
      const double hx = h.x + h.radius * 1.3 + std::sin(h.hand_angle) * h.radius * 4.0;
      const double hy = h.y - h.radius * 3.8;
      d = std::min(
          d, capsule(px, py, h.x + h.radius * 1.2, h.y + h.radius * 1.6, hx, hy, h.radius * 0.34));
      d = std::min(d, std::hypot(px - hx, py - hy) - h.radius * 0.5);
    }
  }
  return d;
}

}  // namespace

Image backdrop() {
  Image image(kWidth, kHeight);
  const std::array<Colour, 5> palette{rgb8(255, 40, 200), rgb8(40, 220, 255), rgb8(255, 180, 40),
                                      rgb8(120, 80, 255), rgb8(255, 255, 255)};
  std::vector<Beam> beams;
  for (int i = 0; i < 9; ++i) {
    const double x = kWidth * (0.06 + 0.88 * i / 8.0);
    const double angle = (i - 4) * 0.12 + (i % 2 == 0 ? 0.18 : -0.22);
    beams.push_back({x, angle, 0.035 + 0.01 * (i % 3), palette[static_cast<std::size_t>(i % 5)]});
  }
  const std::vector<std::vector<Head>> rows = crowd();

  image.paint([&](int x, int y, Colour& pixel) {
    const double px = x + 0.5, py = y + 0.5;
    const double v = py / kHeight;

    // The sky: deep blue at the top to violet over the stage, with faint clouds.
    Colour c = mix(rgb8(3, 4, 20), rgb8(34, 10, 64), smoothstep(0.0, 0.45, v));
    const double cloud = fractal_noise(px * 0.006, py * 0.012, 2.0, 5);
    c = added(c, rgb8(60, 30, 110), 0.25 * std::max(0.0, cloud) * smoothstep(0.05, 0.4, v));

    // Stars, fewer towards the glow of the stage.
    const int cell = 5;
    const int cx = x / cell, cy = y / cell;
    if (hash_unit(cx, cy, 3) < 0.09) {
      const double sx = (cx + hash_unit(cx, cy, 4)) * cell, sy = (cy + hash_unit(cx, cy, 5)) * cell;
      const double r2 = (px - sx) * (px - sx) + (py - sy) * (py - sy);
      const double bright = std::pow(hash_unit(cx, cy, 6), 3.0) * (1.0 - smoothstep(0.2, 0.44, v));
      c = added(c, rgb8(220, 230, 255), 1.4 * bright * std::exp(-r2 / 0.8));
      if (bright > 0.5) {  // a glint on the brightest
        const double glint =
            std::exp(-std::fabs(px - sx) * 1.2) * std::exp(-(py - sy) * (py - sy) / 0.4) +
            std::exp(-std::fabs(py - sy) * 1.2) * std::exp(-(px - sx) * (px - sx) / 0.4);
        c = added(c, rgb8(200, 220, 255), 0.5 * bright * glint);
      }
    }

    // Beams from the lights on the truss, through haze.
    const double haze = 0.75 + 0.25 * fractal_noise(px * 0.01, py * 0.01, 6.0, 3);
    for (const Beam& beam : beams) {
      const double dx = px - beam.x, dy = kTrussY - py;
      if (dy <= 0.0) continue;
      const double off = std::atan2(dx, dy) - beam.angle;
      const double distance = std::hypot(dx, dy);
      const double cone = std::exp(-off * off / (beam.width * beam.width));
      c = added(c, beam.colour, 0.35 * cone * haze * std::exp(-distance / 420.0));
    }

    // The stage under the truss: a wash of light on a dark back wall.
    if (py > kTrussY) {
      const double wall = smoothstep(kTrussY, kTrussY + 20.0, py);
      Colour stage = mix(rgb8(16, 8, 30), rgb8(70, 20, 60), smoothstep(kTrussY, kStageY, py));
      const double wash = std::exp(-std::pow((px - kWidth * 0.5) / (kWidth * 0.45), 2.0));
      stage = added(stage, rgb8(255, 120, 60), 0.35 * wash * smoothstep(kTrussY, kStageY, py));
      // An LED wall of dots behind the band.
      const double lx = std::fmod(px, 8.0) - 4.0, ly = std::fmod(py, 8.0) - 4.0;
      const double led = std::exp(-(lx * lx + ly * ly) / 2.0);
      const double pattern = 0.5 + 0.5 * std::sin(px * 0.03 + py * 0.02) * std::cos(py * 0.045);
      const Colour led_colour = mix(palette[0], palette[1], pattern);
      if (py < kStageY - 30.0 && py > kTrussY + 30.0) {
        stage = added(stage, led_colour, 0.35 * led * (0.4 + 0.6 * pattern));
      }
      c = mix(c, stage, wall);
    }
    // The stage's front edge and its footlights.
    const double front = std::exp(-std::pow((py - kStageY) / 3.0, 2.0));
    c = added(c, rgb8(255, 200, 120), 0.8 * front);

    // The truss: two chords and a zig-zag between them, with lamps along it.
    const double top = kTrussY - 12.0, bottom = kTrussY + 12.0;
    if (py > top - 3.0 && py < bottom + 3.0) {
      const double zig = std::fabs(std::fmod(px, 24.0) - 12.0) / 12.0;  // 0 to 1 and back
      const double diagonal = std::fabs((py - top) / (bottom - top) - zig);
      const bool metal = std::fabs(py - top) < 2.0 || std::fabs(py - bottom) < 2.0 ||
                         (py > top && py < bottom && diagonal < 0.09);
      if (metal) c = scaled(rgb8(120, 120, 130), 0.7 + 0.3 * std::sin(py * 0.8));
    }
    for (const Beam& beam : beams) {
      const double r2 = (px - beam.x) * (px - beam.x) + (py - kTrussY) * (py - kTrussY);
      c = added(c, mix(beam.colour, {1, 1, 1, 1}, 0.6), 1.3 * std::exp(-r2 / 30.0));
      c = added(c, beam.colour, 0.25 * std::exp(-r2 / 900.0));
    }

    // The crowd, row over row, dark against the light, each edge lit by the stage.
    if (py > kStageY + 10.0) {
      for (int row = 0; row < kCrowdRows; ++row) {
        const double d = crowd_distance(rows[static_cast<std::size_t>(row)], px, py);
        if (d >= 1.0) continue;
        const double inside = std::clamp(0.5 - d, 0.0, 1.0);
        const double rim = std::exp(-std::max(0.0, -d) / 2.0);
        const Colour rim_colour = mix(palette[0], palette[2], px / kWidth);
        const double nearness = static_cast<double>(row) / (kCrowdRows - 1);
        Colour body = mix(rgb8(44, 18, 52), rgb8(5, 3, 10), std::sqrt(nearness));
        body = added(body, rim_colour, (0.55 - 0.25 * nearness) * rim);
        c = mix(c, body, inside);
      }
      // Phone screens held up in the crowd.
      const int pcx = x / 23, pcy = y / 19;
      if (hash_unit(pcx, pcy, 8) < 0.05) {
        const double sx = (pcx + 0.5) * 23, sy = (pcy + 0.5) * 19;
        const double r2 = (px - sx) * (px - sx) + (py - sy) * (py - sy);
        c = added(c, rgb8(200, 230, 255), 0.9 * std::exp(-r2 / 3.0));
      }
    }
    pixel = c;
  });
  return image;
}

}  // namespace trastes::painters
