// The outlines of the named shapes that add-ons may create: closed polygons
// in absolute path data, each about 20 units wide and high at a fixed place.
#include "AnnotationRoutes.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace v1_0_0 {

namespace {

struct Pt {
    double x;
    double y;
};

const double kPi = 3.14159265358979323846;

std::string PathOf(const std::vector<Pt>& points)
{
    std::string path;
    char buffer[64];
    for (size_t i = 0; i < points.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "%s%.2f %.2f ", i == 0 ? "M" : "L", points[i].x, points[i].y);
        path += buffer;
    }
    return path + "z";
}

// A half-disc standing on its diameter, drawn from the left end over the top.
std::vector<Pt> Arc()
{
    std::vector<Pt> points;
    for (int i = 0; i <= 48; ++i) {
        const double angle = kPi - kPi * i / 48.0;
        points.push_back({234.48 + 10.0 * std::cos(angle), 129.98 - 20.0 * std::sin(angle)});
    }
    return points;
}

// Quarter circles of `steps` + 1 points around each corner, clockwise from
// the top edge.
std::vector<Pt> RoundedRectangle()
{
    const double left = 120.53, top = 96.42, right = 140.53, bottom = 116.42, r = 123.86 - 120.53;
    const struct {
        double cx, cy, from;
    } corners[] = {{right - r, top + r, -kPi / 2}, {right - r, bottom - r, 0.0},
                   {left + r, bottom - r, kPi / 2}, {left + r, top + r, kPi}};
    std::vector<Pt> points{{left + r, top}};
    for (const auto& corner : corners)
        for (int i = 0; i < 12; ++i) {
            const double angle = corner.from + (kPi / 2) * i / 11.0;
            points.push_back({corner.cx + r * std::cos(angle), corner.cy + r * std::sin(angle)});
        }
    return points;
}

// The classic heart curve, fitted into its box, starting beside the cleft.
std::vector<Pt> Heart()
{
    const double left = 248.03, top = 177.29, width = 20.0, height = 195.13 - 177.29;
    std::vector<Pt> points{{258.61, 179.01}};
    for (int i = 1; i < 72; ++i) {
        const double t = 2 * kPi * i / 72.0;
        const double x = 16 * std::pow(std::sin(t), 3);
        const double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // x spans -16..16, y spans -17..12 with the lobes on top.
        points.push_back({left + (x + 16) / 32 * width, top + (12 - y) / 29 * height});
    }
    return points;
}

// An oval body with a pointed tail below its left half.
std::vector<Pt> SpeechBubble()
{
    const double left = 174.76, right = 194.36, top = 138.61, bodyBottom = 154.61, bottom = 158.61;
    const double cx = (left + right) / 2, cy = (top + bodyBottom) / 2, rx = (right - left) / 2, ry = (bodyBottom - top) / 2;
    std::vector<Pt> points{{175.49, 142.46}};
    // 52 points of the body clockwise from the start's angle, then the tail.
    const double start = std::atan2(142.46 - cy, 175.49 - cx);
    for (int i = 1; i < 53; ++i) {
        const double angle = start - 2 * kPi * i / 53.0;
        points.push_back({cx + rx * std::cos(angle), cy + ry * std::sin(angle)});
        if (i == 13) {
            points.push_back({cx - rx * 0.45, bodyBottom - 0.5});
            points.push_back({cx - rx * 0.75, bottom});
            points.push_back({cx - rx * 0.15, bodyBottom - 0.2});
        }
    }
    return points;
}

// A cloud: an oval whose edge bulges in eight scallops.
std::vector<Pt> ThoughtBubble()
{
    const double left = 433.19, right = 453.19, top = 129.26, bottom = 147.62;
    const double cx = (left + right) / 2, cy = (top + bottom) / 2, rx = (right - left) / 2, ry = (bottom - top) / 2;
    std::vector<Pt> points{{433.21, 136.58}};
    const double start = std::atan2(136.58 - cy, 433.21 - cx);
    for (int i = 1; i < 195; ++i) {
        const double angle = start + 2 * kPi * i / 195.0;
        const double bulge = 0.88 + 0.12 * std::fabs(std::sin(4 * (angle - start)));
        points.push_back({cx + rx * bulge * std::cos(angle), cy + ry * bulge * std::sin(angle)});
    }
    return points;
}

} // namespace

std::string Annotation::getPathDataForShape(std::string name)
{
    static const struct {
        const char* name;
        std::function<std::string()> path;
    } kShapes[] = {
        {"arc", [] { return PathOf(Arc()); }},
        {"arrow",
         [] {
             return "M385.94 118.37 L380.94 118.37 L380.94 130.04 L370.94 130.04 L370.94 118.37 L365.94 118.37 "
                    "L375.94 110.04 z";
         }},
        {"checkmark",
         [] { return "M288.12 134.61 L273.84 152.75 L268.12 145.50 L269.59 143.63 L273.84 149.03 L286.65 132.75 z"; }},
        {"cross",
         [] {
             return "M275.50 167.45 L284.00 158.95 L285.50 160.45 L277.00 168.95 L285.50 177.45 L284.00 178.95 "
                    "L275.50 170.45 L267.00 178.95 L265.50 177.45 L274.00 168.95 L265.50 160.45 L267.00 158.95 z";
         }},
        {"diamond", [] { return "M258.04 154.63 L248.04 164.63 L238.04 154.63 L248.04 144.63 z"; }},
        {"heart", [] { return PathOf(Heart()); }},
        {"hexagon",
         [] { return "M239.15 134.79 L234.27 126.08 L239.40 117.51 L249.40 117.65 L254.27 126.36 L249.15 134.93 z"; }},
        {"obtuse-triangle", [] { return "M162.71 177.78 L182.71 195.33 L167.71 195.33 z"; }},
        {"parallelogram", [] { return "M132.58 136.76 L137.08 116.76 L152.58 116.76 L148.08 136.76 z"; }},
        {"pentagon", [] { return "M298.72 160.56 L294.90 172.92 L282.52 172.92 L278.72 160.56 L288.72 152.92 z"; }},
        {"rectangle", [] { return "M113.75 161.21 L133.75 161.21 L133.75 181.21 L113.75 181.21 z"; }},
        {"right-triangle", [] { return "M222.98 167.98 L242.98 187.98 L222.98 187.98 z"; }},
        {"rounded-rectangle", [] { return PathOf(RoundedRectangle()); }},
        {"speech-bubble", [] { return PathOf(SpeechBubble()); }},
        {"star",
         [] {
             return "M202.09 128.06 L204.53 135.67 L212.09 135.67 L206.04 140.45 L208.22 148.06 L202.09 143.55 "
                    "L195.96 148.06 L198.14 140.45 L192.09 135.67 L199.65 135.67 z";
         }},
        {"thought-bubble", [] { return PathOf(ThoughtBubble()); }},
        {"trapezoid", [] { return "M68.55 251.26 L72.55 231.26 L84.55 231.26 L88.55 251.26 z"; }},
        {"triangle", [] { return "M200.36 131.83 L208.62 151.83 L192.09 151.83 z"; }},
    };
    for (const auto& shape : kShapes)
        if (name == shape.name)
            return shape.path();
    return std::string();
}

} // namespace v1_0_0
