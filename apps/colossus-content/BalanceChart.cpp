/*
 * Turns a tab-separated points file into an RGBA chart image and encodes it as PNG bytes. Read
 * parses and checks the lines into points; Draw maps chapters and values to pixels and paints them
 * on a Canvas, whose buffer goes to the PNG writer at the end. Lines, bars, dots and labels all
 * come down to Fill and then Set. Nothing is blended, so later shapes cover earlier ones and the
 * order of the drawing calls matters.
 */
#include "BalanceChart.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "content/builders/PngWriter.h"

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr Rgb kBackground{24, 28, 36};
constexpr Rgb kGrid{58, 64, 78};
constexpr Rgb kAxis{170, 176, 190};
constexpr Rgb kWinBar{86, 178, 110};
constexpr Rgb kTries{236, 150, 52};
constexpr Rgb kTarget{200, 70, 70};

// Digits 0-9 and '%' as 3x5 cells, rows from the top, three bits a row (left bit first).
constexpr std::array<std::array<std::uint8_t, 5>, 11> kGlyphs = {{
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {5, 1, 2, 4, 5},
}};

class Canvas {
public:
    Canvas(int w, int h) : m_w(w), m_h(h), m_px(static_cast<std::size_t>(w) * h * 4, 255) {
        Fill(0, 0, w, h, kBackground);
    }
    // Pixels outside the canvas are dropped here, so the other drawing methods need no clipping of
    // their own.
    void Set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= m_w || y >= m_h) return;
        std::uint8_t* p = &m_px[(static_cast<std::size_t>(y) * m_w + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = 255;
    }
    // Corners may come in either order; the larger x and y are exclusive, so equal ones paint
    // nothing.
    void Fill(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = std::min(y0, y1); y < std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x < std::max(x0, x1); ++x) Set(x, y, c);
    }
    // Steps once per pixel along the longer axis, which leaves no gaps at any slope. Equal end
    // points give zero steps and still paint one dot. A thickness of 2 covers x-1 and x.
    void Line(int x0, int y0, int x1, int y1, Rgb c, int thick = 1) {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            const double t = steps ? static_cast<double>(i) / steps : 0.0;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            Fill(x - thick / 2, y - thick / 2, x - thick / 2 + thick, y - thick / 2 + thick, c);
        }
    }
    // Text of digits and '%', `scale` pixels a cell, left edge at x, top at y.
    void Text(int x, int y, const std::string& text, Rgb c, int scale = 2) {
        for (char ch : text) {
            const int glyph = ch == '%' ? 10 : (ch >= '0' && ch <= '9' ? ch - '0' : -1);
            if (glyph >= 0)
                for (int row = 0; row < 5; ++row)
                    for (int col = 0; col < 3; ++col)
                        if (kGlyphs[static_cast<std::size_t>(glyph)][static_cast<std::size_t>(row)] & (4 >> col))
                            Fill(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, c);
            // Three cells of glyph and one of gap; a character without a glyph still advances,
            // leaving a blank.
            x += 4 * scale;
        }
    }
    const std::vector<std::uint8_t>& pixels() const { return m_px; }

private:
    int m_w, m_h;
    std::vector<std::uint8_t> m_px;
};

}  // namespace

// Appends to the vector without clearing it, and points read before a faulty line stay in it on
// failure.
bool BalanceChart::Read(const std::string& file, std::vector<Point>& points, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream cells(line);
        std::string a, b, c;
        std::getline(cells, a, '\t');
        std::getline(cells, b, '\t');
        std::getline(cells, c, '\t');
        // A missing cell is an empty string, which from_chars rejects, so short lines fail the
        // check below.
        Point p;
        auto whole = std::from_chars(a.data(), a.data() + a.size(), p.chapter);
        auto rate = std::from_chars(b.data(), b.data() + b.size(), p.firstTryWinRate);
        auto tries = std::from_chars(c.data(), c.data() + c.size(), p.tries);
        // from_chars accepts "inf" and "nan", hence the finite checks. The rate's range is not
        // checked here; Draw clamps it.
        if (whole.ec != std::errc{} || rate.ec != std::errc{} || tries.ec != std::errc{} || p.chapter <= 0 ||
            !std::isfinite(p.firstTryWinRate) || !std::isfinite(p.tries)) {
            error = file + ":" + std::to_string(number) + ": needs chapter, first-try win rate and tries";
            return false;
        }
        points.push_back(p);
    }
    return true;
}

std::string BalanceChart::Draw(const std::vector<Point>& points, int width, int height) {
    if (points.empty() || width < 200 || height < 120) return {};
    // Starting at 1 keeps the slot division below away from zero.
    int last = 1;
    for (const Point& p : points) last = std::max(last, p.chapter);
    Canvas canvas(width, height);
    const int left = 56, right = width - 56, top = 20, bottom = height - 36;
    const double slot = static_cast<double>(right - left) / last;
    // The half slot centres a chapter in its share of the width: at 960 pixels and 10 chapters a
    // slot is 84.8, so chapter 1 lands on x = 98.
    auto xOf = [&](double chapter) { return left + static_cast<int>(std::lround((chapter - 0.5) * slot)); };
    auto yRate = [&](double rate) { return bottom - static_cast<int>(std::lround(std::clamp(rate, 0.0, 1.0) * (bottom - top))); };
    // Four tries reach the same height as a rate of 100 %, so one set of grid lines serves both
    // scales. At height 420, 3 tries give 384 - 273 = 111.
    auto yTries = [&](double tries) { return bottom - static_cast<int>(std::lround(std::clamp(tries, 0.0, 4.0) / 4.0 * (bottom - top))); };

    for (int q = 0; q <= 4; ++q) {
        const int y = yRate(q / 4.0);
        canvas.Line(left, y, right, y, kGrid);
        canvas.Text(6, y - 5, std::to_string(q * 25) + "%", kWinBar);
        canvas.Text(right + 8, y - 5, std::to_string(q), kTries);
    }
    // Three tries in a row is the most a level may take.
    canvas.Line(left, yTries(3), right, yTries(3), kTarget);
    // At least one pixel, so bars remain visible when many chapters make the slots narrow.
    const int bar = std::max(1, static_cast<int>(slot * 0.7));
    for (const Point& p : points) {
        const int x = xOf(p.chapter);
        canvas.Fill(x - bar / 2, yRate(p.firstTryWinRate), x - bar / 2 + bar, bottom, kWinBar);
    }
    // The joining line must run in chapter order whatever the file's order; the caller's points
    // are const, so a copy is sorted.
    std::vector<Point> sorted = points;
    std::sort(sorted.begin(), sorted.end(), [](const Point& a, const Point& b) { return a.chapter < b.chapter; });
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const int x = xOf(sorted[i].chapter), y = yTries(sorted[i].tries);
        if (i > 0) canvas.Line(xOf(sorted[i - 1].chapter), yTries(sorted[i - 1].tries), x, y, kTries, 2);
        canvas.Fill(x - 3, y - 3, x + 4, y + 4, kTries);
    }
    // Drawn after the data, so the axes stay visible over grid ends, bars and dots.
    canvas.Line(left, bottom, right, bottom, kAxis);
    canvas.Line(left, top, left, bottom, kAxis);
    canvas.Line(right, top, right, bottom, kAxis);
    for (int c = 1; c <= last; ++c) {
        const int x = xOf(c);
        canvas.Line(x, bottom, x, bottom + (c % 10 == 0 ? 8 : 3), kAxis);
        // Only chapter 1 and every tenth get a number, which keeps the labels from crowding.
        if (c % 10 == 0 || c == 1) canvas.Text(x - 6, bottom + 12, std::to_string(c), kAxis);
    }
    return content::PngWriter::Encode(width, height, canvas.pixels());
}
