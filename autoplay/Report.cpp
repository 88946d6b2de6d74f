/*
 * Turns finished run reports into two files, the raw JSON and one HTML page. WriteReport saves the
 * JSON first and then asks ReportHtml for the page, which goes over the runs several times: for
 * the summary table, the stop messages, the plots and the tables of each run. LinePlot draws
 * points whose x is already in minutes, while StepBars reads the step records directly and stays
 * in seconds. Nothing is kept between calls; a run is recognised across the page by its name and
 * by a colour that follows its place in the array.
 */
#include "autoplay/Report.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace autoplay {
namespace {

using engine::Json;

// Indexed with the run number modulo 6, so the length of this list and the 6 in those expressions
// have to change together. A seventh run takes the first colour again.
const char* kColors[] = {"#2f6fb0", "#d2691e", "#2e8b57", "#8b3a8b", "#b8860b", "#c0392b"};

// Works byte by byte, so UTF-8 text passes through whole. The apostrophe is left as it is while
// the attributes here are single-quoted, so the result belongs between tags, which is where the
// callers put it.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// One decimal is enough for plot coordinates and keeps the path strings short.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Drops the fraction of a second: 3725.9 becomes 3725 and prints as 1:02:05. Hours are not wrapped
// into days.
std::string Clock(double seconds) {
    char buf[32];
    const long s = static_cast<long>(seconds);
    std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

// Callers escape the result, since the style comes from the report as free text.
std::string RunName(const Json& run) {
    return run.value("style", std::string("?")) + " / seed " + std::to_string(run.value("seed", 0ULL));
}

// One line of a plot. With steps set, the value holds until the next point and then jumps, instead
// of sloping towards it.
struct Series {
    std::string name, color;
    std::vector<std::pair<double, double>> points;
    bool steps = false;
};

// A line plot with axes; x is game time in minutes.
std::string LinePlot(const std::string& title, const std::string& yLabel, const std::vector<Series>& series) {
    const double w = 720, h = 260, left = 60, right = 150, top = 28, bottom = 36;
    // Starting at 1 keeps the scales below from dividing by zero when there are no points or only
    // zeros. Both axes begin at 0, and the series share one scale.
    double maxX = 1, maxY = 1;
    for (const auto& s : series)
        for (auto [x, y] : s.points) maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    std::ostringstream o;
    o << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h << "' role='img'>"
      << "<text x='" << left << "' y='18' font-weight='bold'>" << Escape(title) << "</text>"
      << "<line x1='" << left << "' y1='" << h - bottom << "' x2='" << w - right << "' y2='" << h - bottom
      << "' stroke='#444'/>"
      << "<line x1='" << left << "' y1='" << top << "' x2='" << left << "' y2='" << h - bottom << "' stroke='#444'/>";
    // The drawing area is 720 - 60 - 150 = 510 wide, so with maxX 120 the minute 60 lands at 60 +
    // 255 = 315.
    auto px = [&](double x) { return left + x / maxX * (w - left - right); };
    // SVG counts y downwards, hence the subtraction: 0 lies on the axis at 224 and maxY at the top
    // margin, 28.
    auto py = [&](double y) { return h - bottom - y / maxY * (h - top - bottom); };
    // Five labels per axis, at quarters of the range. The y labels are cut to whole numbers, so a
    // maximum of 10 gives 0, 2, 5, 7 and 10.
    for (int i = 0; i <= 4; ++i) {
        const double x = maxX * i / 4, y = maxY * i / 4;
        o << "<text x='" << Num(px(x)) << "' y='" << h - bottom + 16 << "' font-size='11' text-anchor='middle'>"
          << Num(x) << "</text><text x='" << left - 6 << "' y='" << Num(py(y) + 4)
          << "' font-size='11' text-anchor='end'>" << static_cast<long long>(y) << "</text>";
    }
    o << "<text x='" << (w - right + left) / 2 << "' y='" << h - 4
      << "' font-size='11' text-anchor='middle'>game time (minutes)</text>"
      << "<text x='12' y='" << top + 4 << "' font-size='11'>" << Escape(yLabel) << "</text>";
    int row = 0;
    for (const auto& s : series) {
        std::ostringstream d;
        double lastY = 0;
        bool first = true;
        for (auto [x, y] : s.points) {
            // Runs level to the new x at the old height before the next part goes up. From (0, 0)
            // to (5, 1) the path passes through (5, 0).
            if (!first && s.steps) d << " L" << Num(px(x)) << "," << Num(py(lastY));
            d << (first ? "M" : " L") << Num(px(x)) << "," << Num(py(y));
            first = false;
            lastY = y;
        }
        // A series without points gets no path but still gets its legend entry, so the rows stay
        // in step with the series.
        if (!first) o << "<path d='" << d.str() << "' fill='none' stroke='" << s.color << "' stroke-width='1.6'/>";
        o << "<rect x='" << w - right + 10 << "' y='" << top + row * 18 << "' width='12' height='12' fill='" << s.color
          << "'/><text x='" << w - right + 28 << "' y='" << top + row * 18 + 11 << "' font-size='12'>" << Escape(s.name)
          << "</text>";
        ++row;
    }
    o << "</svg>";
    return o.str();
}

// Bars of the time each guide step took, one group per run.
std::string StepBars(const Json& runs) {
    // Both start at 1 because they are divisors below; no runs, or runs without finished steps,
    // still give a valid empty chart.
    size_t steps = 1;
    double most = 1;
    for (const auto& run : runs) {
        steps = std::max(steps, run["guideSteps"].size());
        for (const auto& s : run["guideSteps"]) most = std::max(most, s.value("took", 0.0));
    }
    const double w = 720, h = 240, left = 60, top = 28, bottom = 36;
    // Each guide step gets an equal slot, shared by the runs with a pixel between bars. With 50
    // steps a slot is 12.8 wide, and 4 runs get bars of 2.2. The floor of 1 keeps bars visible
    // when there are many runs.
    const double slot = (w - left - 20) / steps, bar = std::max(1.0, slot / std::max<size_t>(1, runs.size()) - 1);
    std::ostringstream o;
    o << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h << "' role='img'>"
      << "<text x='" << left << "' y='18' font-weight='bold'>Time per guide step (seconds)</text>"
      << "<line x1='" << left << "' y1='" << h - bottom << "' x2='" << w - 20 << "' y2='" << h - bottom
      << "' stroke='#444'/>"
      << "<text x='" << left - 6 << "' y='" << top + 4 << "' font-size='11' text-anchor='end'>"
      << static_cast<long>(most) << "</text><text x='" << left - 6 << "' y='" << h - bottom
      << "' font-size='11' text-anchor='end'>0</text>"
      << "<text x='" << (w + left) / 2 << "' y='" << h - 4 << "' font-size='11' text-anchor='middle'>guide step</text>";
    for (size_t r = 0; r < runs.size(); ++r) {
        for (const auto& s : runs[r]["guideSteps"]) {
            const double took = s.value("took", 0.0);
            const double x = left + s.value("index", 0) * slot + r * bar;
            // Scaled against the longest step of any run, which fills the 176 available; a step
            // half as long gets 88.
            const double bh = took / most * (h - top - bottom);
            // The nested title element is what a browser shows when the pointer rests on the bar.
            o << "<rect x='" << Num(x) << "' y='" << Num(h - bottom - bh) << "' width='" << Num(bar) << "' height='"
              << Num(bh) << "' fill='" << kColors[r % 6] << "'><title>step " << s.value("index", 0) << ": " << Num(took)
              << " s" << (s.contains("target") ? " (" + Escape(s["target"].get<std::string>()) + ")" : "")
              << "</title></rect>";
        }
    }
    o << "</svg>";
    return o.str();
}

// Rows are arrays that begin with the time in seconds. Row [90, 250] with column 1 becomes the
// point (1.5, 250).
std::vector<std::pair<double, double>> Column(const Json& rows, int column) {
    std::vector<std::pair<double, double>> points;
    for (const auto& row : rows) points.push_back({row[0].get<double>() / 60, row[column].get<double>()});
    return points;
}

// A milestone that was not reached is absent from the object, so it has to be looked for before it
// is read.
std::string Milestone(const Json& run, const char* name) {
    const Json& m = run["milestones"];
    return m.contains(name) ? Clock(m[name].get<double>()) : "—";
}

}  // namespace

// Keys read with plain brackets, such as guide, pads, staff, customers and stuck, have no fallback
// and must be in every run; those read through value() may be missing.
std::string ReportHtml(const Json& runs) {
    std::ostringstream o;
    o << "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Field to Shelf: economy report</title>"
      << "<style>body{font-family:sans-serif;margin:24px;color:#222}table{border-collapse:collapse;margin:12px 0}"
      << "td,th{border:1px solid #bbb;padding:3px 8px;text-align:right}th{background:#eee}"
      << "td:first-child,th:first-child{text-align:left}svg{display:block;margin:16px 0;background:#fafafa}"
      << ".stuck{color:#b00}</style></head><body><h1>Economy report</h1>";
    // The header cells and the cells written for each run below are matched only by their order,
    // so a new column needs both.
    o << "<table><tr><th>run</th><th>game time</th><th>first pad</th><th>section 2</th><th>section 3</th>"
      << "<th>last guide step</th><th>guide</th><th>pads</th><th>served</th><th>lost</th><th>workers' share</th>"
      << "<th>interstitials</th><th>saves</th></tr>";
    for (const auto& run : runs) {
        o << "<tr><td>" << Escape(RunName(run)) << "</td><td>" << Clock(run.value("gameSeconds", 0.0)) << "</td><td>"
          << Milestone(run, "firstPad") << "</td><td>" << Milestone(run, "section2") << "</td><td>"
          << Milestone(run, "section3") << "</td><td>" << Milestone(run, "lastGuideStep") << "</td><td>"
          << run["guide"].value("reached", 0) << " / " << run["guide"].value("steps", 0) << "</td><td>"
          << run["pads"].size() << "</td><td>" << run["customers"].value("served", 0) << "</td><td>"
          << run["customers"].value("lost", 0) << "</td><td>" << Num(run["deliveries"].value("workersShare", 0.0) * 100)
          << "%</td><td>" << run["adverts"].value("interstitialRequests", 0) << "</td><td>" << run.value("saves", 0)
          << "</td></tr>";
    }
    o << "</table>";
    for (const auto& run : runs)
        if (!run["stuck"].is_null())
            o << "<p class='stuck'>" << Escape(RunName(run)) << " stopped: " << Escape(run["stuck"].get<std::string>())
              << "</p>";

    std::vector<Series> coins, pads, customers;
    for (size_t r = 0; r < runs.size(); ++r) {
        const Json& run = runs[r];
        const std::string color = kColors[r % 6];
        coins.push_back({RunName(run), color, Column(run["coins"], 1)});
        // Starts at zero, and the point added after the loop carries the last level on to the end
        // of the run; otherwise the line would stop at the last payment.
        Series paid{RunName(run), color, {{0, 0}}, true};
        for (const auto& pad : run["pads"])
            paid.points.push_back({pad["seconds"].get<double>() / 60, pad["count"].get<double>()});
        paid.points.push_back({run.value("gameSeconds", 0.0) / 60, static_cast<double>(run["pads"].size())});
        pads.push_back(paid);
        customers.push_back({RunName(run) + " served", color, Column(run["customers"]["overTime"], 1)});
        // The lost line takes the colour three places further on, which sets it apart from the
        // served line of the same run.
        customers.push_back({RunName(run) + " lost", kColors[(r + 3) % 6], Column(run["customers"]["overTime"], 2)});
    }
    o << LinePlot("Coins in hand", "coins", coins) << StepBars(runs) << LinePlot("Pads paid", "pads", pads)
      << LinePlot("Customers served and lost", "customers", customers);

    for (const auto& run : runs) {
        o << "<h2>" << Escape(RunName(run))
          << "</h2><table><tr><th>pad</th><th>area</th><th>price</th><th>paid at</th></tr>";
        for (const auto& pad : run["pads"])
            o << "<tr><td>" << pad.value("count", 0) << " " << Escape(pad.value("name", std::string())) << "</td><td>"
              << pad.value("area", 0) << "</td><td>" << pad.value("price", 0) << "</td><td>"
              << Clock(pad.value("seconds", 0.0)) << "</td></tr>";
        o << "</table><table><tr><th>staff</th><th>level</th><th>bought at</th></tr>";
        for (const auto& s : run["staff"])
            o << "<tr><td>" << Escape(s.value("row", std::string())) << "</td><td>" << s.value("level", 0)
              << "</td><td>" << Clock(s.value("seconds", 0.0)) << "</td></tr>";
        o << "</table>";
    }
    o << "</body></html>\n";
    return o.str();
}

void WriteReport(const std::filesystem::path& dir, const Json& runs) {
    std::filesystem::create_directories(dir);
    auto write = [](const std::filesystem::path& path, const std::string& text) {
        // Binary mode writes the line ends as they are on every platform.
        std::ofstream out(path, std::ios::binary);
        out << text;
        // Catches a failed open too, since writing to a stream that did not open leaves it in a
        // failed state.
        if (!out) throw std::runtime_error("cannot write " + path.string());
    };
    // Written before the page is built, so the recorded data is already on disk if building the
    // HTML throws.
    write(dir / "report.json", Json({{"runs", runs}}).dump(1) + "\n");
    write(dir / "report.html", ReportHtml(runs));
}

}  // namespace autoplay
