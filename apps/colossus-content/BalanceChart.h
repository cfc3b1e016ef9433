#pragma once

#include <string>
#include <vector>

// The balance report's picture: per chapter, the share of levels won at the first try (bars, left
// scale 0-100 %) and the tries a level needed on average (dots joined by a line, right scale 0-4),
// drawn in RGBA and written with the content build's PNG writer.
class BalanceChart {
public:
    struct Point {
        int chapter = 0;
        double firstTryWinRate = 0;  // 0..1
        double tries = 0;            // mean tries to win, >= 1
    };

    // Reads "chapter<TAB>rate<TAB>tries" lines ('#' starts a comment); false with the line at fault.
    static bool Read(const std::string& file, std::vector<Point>& points, std::string& error);
    // The PNG bytes of the chart; empty when there is nothing to draw.
    static std::string Draw(const std::vector<Point>& points, int width = 960, int height = 420);
};
