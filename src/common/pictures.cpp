/*
 * Draws the program's pictures in software into packed pixels with alpha in the top byte: a
 * splash, a main-window background with the name, a tool background, a batch background with a
 * white lower part, a white show background and an icon. A Canvas owns one Picture. Each picture
 * fills it with a vertical gradient, then strokes polylines built from arcs, cubic Béziers and
 * straight runs. word turns glyph outlines into pixel polylines, and finish hands the pixels over.
 * Each strokes call blends over what is already there.
 */
#include "common/pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace sorvanta {

namespace {

// Channels stay doubles from 0 to 255, so mixing keeps fractions until pack rounds them.
struct Rgb {
    double r, g, b;
};

constexpr Rgb kDeep{27, 52, 78};      // night blue at the top
constexpr Rgb kShallow{46, 102, 118}; // calm teal at the bottom
constexpr Rgb kWhite{255, 255, 255};

// Linear blend: t 0 gives a and t 1 gives b; halfway from kDeep to kShallow is (36.5, 77, 98).
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

struct Point {
    double x, y;
};

std::uint32_t pack(Rgb c, double alpha = 1.0) {
    // Each channel is clamped to 0–255 and rounded half up: 36.5 becomes 37.
    const auto channel = [](double v) { return std::uint32_t(std::clamp(v, 0.0, 255.0) + 0.5); };
    return channel(alpha * 255) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

Rgb unpack(std::uint32_t p) {
    return {double(p >> 16 & 0xFF), double(p >> 8 & 0xFF), double(p & 0xFF)};
}

// A picture being drawn straight into its packed pixels, so that a picture costs no more
// memory than its result.
class Canvas {
public:
    Canvas(int width, int height)
        : p_{width, height, std::vector<std::uint32_t>(std::size_t(width) * height)} {}

    void verticalGradient(Rgb top, Rgb bottom) {
        for (int y = 0; y < p_.height; ++y) {
            // t runs from 0 on the top row to 1 on the bottom one, and a one-row picture takes the
            // top colour; with 280 rows, row 139 gets 139/279 ≈ 0.498.
            const double t = p_.height > 1 ? double(y) / (p_.height - 1) : 0.0;
            std::fill_n(p_.pixels.begin() + std::size_t(y) * p_.width, p_.width,
                        pack(mix(top, bottom, t)));
        }
    }

    // Anti-aliased round-capped strokes along polylines, drawn in one colour with one opacity:
    // coverage is taken as the maximum over the strokes, so crossings don't darken.
    void strokes(const std::vector<std::vector<Point>> &lines, double width, Rgb colour,
                 double opacity) {
        const double half = width / 2;
        double left = p_.width, top = p_.height, right = 0, bottom = 0;
        for (const auto &line : lines)
            for (Point q : line) {
                left = std::min(left, q.x), right = std::max(right, q.x);
                top = std::min(top, q.y), bottom = std::max(bottom, q.y);
            }
        // The box is widened by half the stroke plus one pixel for the soft edge, then clipped to
        // the canvas.
        box_ = {std::max(0, int(left - half - 1)), std::max(0, int(top - half - 1)),
                std::min(p_.width - 1, int(right + half + 1)),
                std::min(p_.height - 1, int(bottom + half + 1))};
        // With no points, or all of them off one side, the box stays inverted and nothing is
        // drawn.
        if (box_.x1 < box_.x0 || box_.y1 < box_.y0)
            return;
        const int boxWidth = box_.x1 - box_.x0 + 1;
        // Coverage is zeroed for each call, so only the strokes of this call combine by maximum.
        cover_.assign(std::size_t(boxWidth) * (box_.y1 - box_.y0 + 1), 0.0f);
        for (const auto &line : lines)
            for (std::size_t i = 0; i + 1 < line.size(); ++i)
                segment(line[i], line[i + 1], half, boxWidth);
        for (int y = box_.y0; y <= box_.y1; ++y)
            for (int x = box_.x0; x <= box_.x1; ++x) {
                const float c = cover_[std::size_t(y - box_.y0) * boxWidth + (x - box_.x0)];
                if (c > 0) {
                    std::uint32_t &px = p_.pixels[std::size_t(y) * p_.width + x];
                    // Coverage times opacity is the share of the stroke colour, and the pixel's
                    // alpha is kept; a fully covered wave at 0.12 moves each channel 12% of the
                    // way to white.
                    px = pack(mix(unpack(px), colour, c * opacity), (px >> 24) / 255.0);
                }
            }
    }

    // Cuts the corners to a quarter circle of the given radius, leaving them transparent.
    void roundCorners(double radius) {
        for (int y = 0; y < p_.height; ++y)
            for (int x = 0; x < p_.width; ++x) {
                // Each pixel centre is measured to the nearest point of the rectangle inset by the
                // radius, so inside that rectangle the distance is 0.
                const double cx = std::clamp(x + 0.5, radius, p_.width - radius);
                const double cy = std::clamp(y + 0.5, radius, p_.height - radius);
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                std::uint32_t &px = p_.pixels[std::size_t(y) * p_.width + x];
                // Alpha is replaced, not multiplied, with a one-pixel ramp: for radius 10 the
                // corner pixel's centre lies about 13.4 away and gets alpha 0.
                px = pack(unpack(px), std::clamp(radius + 0.5 - d, 0.0, 1.0));
            }
    }

    Picture finish() { return std::move(p_); }

private:
    void segment(Point a, Point b, double half, int boxWidth) {
        const int x0 = std::max(box_.x0, int(std::floor(std::min(a.x, b.x) - half - 1)));
        const int x1 = std::min(box_.x1, int(std::ceil(std::max(a.x, b.x) + half + 1)));
        const int y0 = std::max(box_.y0, int(std::floor(std::min(a.y, b.y) - half - 1)));
        const int y1 = std::min(box_.y1, int(std::ceil(std::max(a.y, b.y) + half + 1)));
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
                // The projection of the pixel centre is clamped to the segment, so past either end
                // the distance is to that end point, which gives round caps; a zero-length segment
                // draws a dot.
                const double t =
                    length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
                const double ex = px - t * dx, ey = py - t * dy;
                float &c = cover_[std::size_t(y - box_.y0) * boxWidth + (x - box_.x0)];
                // Coverage is 1 up to half − 0.5 from the centre line and 0 past half + 0.5,
                // linear between; with half 0.65, a pixel 0.65 away gets 0.5.
                c = std::max(
                    c, float(std::clamp(half + 0.5 - std::sqrt(ex * ex + ey * ey), 0.0, 1.0)));
            }
    }

    struct Box {
        int x0, y0, x1, y1;
    };
    Picture p_;
    Box box_{};
    std::vector<float> cover_;
};

using Line = std::vector<Point>;

// Samples 25 points from fromDeg to toDeg in glyph units; for 'r', 180 to 90 runs from (0, 0.5) up
// to its top at (0.5, 1).
Line arc(Point centre, double rx, double ry, double fromDeg, double toDeg) {
    Line line;
    constexpr int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const double a = (fromDeg + (toDeg - fromDeg) * i / steps) * std::numbers::pi / 180;
        line.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    }
    return line;
}

// Takes 21 samples of the cubic with Bernstein weights, from p0 at t 0 to p3 at t 1.
Line bezier(Point p0, Point p1, Point p2, Point p3) {
    Line line;
    constexpr int steps = 20;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        line.push_back(
            {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    return line;
}

Line join(Line a, const Line &b) {
    // b's first point is skipped; in each use here it equals a's last point, so the joined stroke
    // has no doubled point.
    a.insert(a.end(), b.begin() + 1, b.end());
    return a;
}

// The word "sorvanta" in a plain geometric hand. Glyph units: baseline 0, x-height 1, y up;
// each glyph gives its strokes and its advance.
struct Glyph {
    std::vector<Line> strokes;
    double advance;
};

// Any other character draws nothing and advances 0.6, like a space.
Glyph glyph(char c) {
    switch (c) {
    case 's':
        return {{join(join(bezier({0.70, 0.86}, {0.58, 1.04}, {0.06, 1.04}, {0.06, 0.76}),
                           bezier({0.06, 0.76}, {0.06, 0.50}, {0.72, 0.55}, {0.72, 0.26})),
                      bezier({0.72, 0.26}, {0.72, -0.06}, {0.14, -0.06}, {0.02, 0.14}))},
                0.98};
    case 'o':
        return {{arc({0.46, 0.5}, 0.46, 0.5, 0, 360)}, 1.16};
    case 'r':
        return {{{{0, 0}, {0, 1}}, arc({0.5, 0.5}, 0.5, 0.5, 180, 90)}, 0.78};
    case 'v':
        return {{{{0, 1}, {0.44, 0}, {0.88, 1}}}, 1.12};
    case 'a':
        return {{arc({0.46, 0.5}, 0.46, 0.5, 0, 360), {{0.92, 0}, {0.92, 1}}}, 1.26};
    case 'n':
        return {{{{0, 0}, {0, 1}},
                 join(arc({0.42, 0.52}, 0.42, 0.48, 180, 0), Line{{0.84, 0.52}, {0.84, 0}})},
                1.18};
    case 't':
        return {{{{0.22, 1.42}, {0.22, 0}}, {{0, 1}, {0.5, 1}}}, 0.82};
    default:
        return {{}, 0.6};
    }
}

// Strokes of a word placed with its baseline at (x, y) and an x-height of `size` pixels.
std::vector<Line> word(std::string_view text, double x, double y, double size) {
    std::vector<Line> lines;
    for (char c : text) {
        const Glyph g = glyph(c);
        for (const Line &stroke : g.strokes) {
            Line placed;
            for (Point p : stroke)
                placed.push_back({x + p.x * size, y - p.y * size});
            lines.push_back(std::move(placed));
        }
        x += g.advance * size;
    }
    return lines;
}

double wordWidth(std::string_view text, double size) {
    double w = 0;
    for (char c : text)
        w += glyph(c).advance * size;
    // 0.2 of the x-height comes off the sum of the advances; for "sorvanta" the advances sum to
    // 8.56, so at size 34 the width is 8.36 × 34 = 284.24.
    return w - 0.2 * size;
}

// Slow sine waves in the lower part, like a sound seen from afar.
std::vector<Line> waves(int width, double baseY, double amplitude, int count) {
    std::vector<Line> lines;
    for (int k = 0; k < count; ++k) {
        Line line;
        // Each further wave is shifted 0.9 rad in phase and 0.9 amplitude down, with a shorter
        // wavelength: at width 480 the first is about 369 px long and the third 240.
        const double phase = k * 0.9, wavelength = width / (1.3 + 0.35 * k);
        for (int x = -4; x <= width + 4; x += 4)
            line.push_back(
                {double(x),
                 baseY + k * amplitude * 0.9 +
                     amplitude * std::sin(2 * std::numbers::pi * x / wavelength + phase)});
        lines.push_back(std::move(line));
    }
    return lines;
}

// The background of the main and tool windows: night blue to teal, slow waves near the bottom.
void drawCalm(Canvas &c, int width, int height) {
    c.verticalGradient(kDeep, kShallow);
    // Three waves centred 44 px above the bottom, with amplitude 6, in white at 12%.
    c.strokes(waves(width, height - 44, 6, 3), 1.3, kWhite, 0.12);
}

} // namespace

Picture splashPicture() {
    constexpr int w = 480, h = 280;
    Canvas c(w, h);
    c.verticalGradient(kDeep, kShallow);
    c.strokes(waves(w, 160, 9, 3), 1.6, kWhite, 0.18);
    const double size = 34;
    // Centred by width, (480 − 284.24) / 2 ≈ 97.9 px from the left, with the baseline on row 110.
    c.strokes(word("sorvanta", (w - wordWidth("sorvanta", size)) / 2, 110, size), 5.0, kWhite,
              0.95);
    return c.finish();
}

Picture mainPicture(int width, int height) {
    Canvas c(width, height);
    drawCalm(c, width, height);
    c.strokes(word("sorvanta", 30, 54, 22), 3.6, kWhite, 0.92);
    return c.finish();
}

Picture toolPicture(int width, int height) {
    Canvas c(width, height);
    drawCalm(c, width, height);
    return c.finish();
}

Picture batchPicture(int width, int height, int bandHeight) {
    // The calm background is drawn only band-tall, and the rows below it are added as opaque
    // white.
    Picture p = toolPicture(width, bandHeight);
    p.height = height;
    p.pixels.resize(std::size_t(width) * height, pack(kWhite));
    return p;
}

Picture showPicture(int width, int height) {
    Canvas c(width, height);
    // A gradient from white to white gives a plain opaque white fill.
    c.verticalGradient(kWhite, kWhite);
    c.strokes(waves(width, height - 40, 6, 3), 1.3, kShallow, 0.18);
    return c.finish();
}

Picture iconPicture(int size) {
    Canvas c(size, size);
    c.verticalGradient(kDeep, kShallow);
    // Three lines of lyrics with a time mark in front of each, the middle one lit.
    const double s = size / 64.0;
    const std::array<double, 3> lengths{30, 38, 24};
    for (int i = 0; i < 3; ++i) {
        const double y = (20 + 12 * i) * s;
        const double opacity = i == 1 ? 1.0 : 0.55;
        // A 2-unit run with round caps of radius 2 units draws as a short rounded mark.
        c.strokes({{{12 * s, y}, {14 * s, y}}}, 4 * s, kWhite, opacity);
        c.strokes({{{21 * s, y}, {(21 + lengths[i]) * s, y}}}, 4 * s, kWhite, opacity);
    }
    // The corners are cut at a radius of 10 units, which is 5 px for a 32-px icon.
    c.roundCorners(10 * s);
    return c.finish();
}

} // namespace sorvanta
