// The built-in tool sets: what the tool menus offer before anything is
// customised, and what replaces a list the toolbox file leaves too short.
#include "DefaultToolSettings.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <vector>

#include "OrvelGeometry.h"
#include "ScopedCNumericLocale.h"
#include "TextSpans.h"
#include "base64helper.h"

namespace {

const COLORREF kBlack = 0x00000000u;
const COLORREF kBlue = 0x00FF0000u;
const COLORREF kRed = 0x000000FFu;
const COLORREF kGreen = 0x00009300u;
const COLORREF kMagenta = 0x00FF00FFu;
const COLORREF kYellow = 0x0000FFFFu;
const COLORREF kBrightGreen = 0x0000FF00u;
const COLORREF kLimeGreen = 0x0032CD32u;

const eSDLineCap kNoAnchor = SDLineCapNoAnchor;
const eSDLineCap kSquare = SDLineCapSquareAnchor;
const eSDLineCap kRound = SDLineCapRoundAnchor;
const eSDLineCap kDiamond = SDLineCapDiamondAnchor;
const eSDLineCap kArrow = SDLineCapArrowAnchor;

const eSDDashStyle kSolid = SDDashStyleSolid;
const eSDDashStyle kDash = SDDashStyleDash;
const eSDDashStyle kDot = SDDashStyleDot;
const eSDDashStyle kDashDot = SDDashStyleDashDot;

// "M x y L x y ... " with two decimals, in the C locale.
CAtlStringA PathData(const std::vector<PointF>& points)
{
    CScopedCNumericLocale numbers;
    CAtlStringA data;
    for (size_t i = 0; i < points.size(); ++i)
        data.AppendFormat("%s%.2f %.2f ", i == 0 ? "M" : "L", double(points[i].X), double(points[i].Y));
    return data;
}

// Points on an ellipse's arc, both ends included, angles in degrees
// (0 to the right, growing clockwise on screen).
void AppendArc(std::vector<PointF>& points, float cx, float cy, float rx, float ry, float from, float to,
               int count)
{
    const double kRadians = 3.14159265358979323846 / 180.0;
    for (int i = 0; i < count; ++i) {
        const double angle = (from + (to - from) * i / double(count - 1)) * kRadians;
        points.push_back(PointF(float(cx + rx * std::cos(angle)), float(cy + ry * std::sin(angle))));
    }
}

// 49 points: four quarter circles of 12 points and the start again.
std::vector<PointF> RoundedSquare()
{
    const float left = 227.0f, top = 59.0f, right = 297.5f, bottom = 129.5f, radius = 14.0f;
    std::vector<PointF> points;
    AppendArc(points, right - radius, top + radius, radius, radius, 270, 360, 12);
    AppendArc(points, right - radius, bottom - radius, radius, radius, 0, 90, 12);
    AppendArc(points, left + radius, bottom - radius, radius, radius, 90, 180, 12);
    AppendArc(points, left + radius, top + radius, radius, radius, 180, 270, 12);
    points.push_back(points.front());
    return points;
}

// 49 points of an arc over the straight base from (252, 222.5) to (333, 222.5).
std::vector<PointF> HalfDisc()
{
    std::vector<PointF> points;
    AppendArc(points, 292.5f, 222.5f, 40.5f, 40.5f, 180, 360, 49);
    return points;
}

// 73 whole-number points of the classic heart curve fitted to its box.
std::vector<PointF> Heart()
{
    const double kTwoPi = 2 * 3.14159265358979323846;
    std::vector<double> xs, ys;
    for (int i = 0; i < 73; ++i) {
        const double t = kTwoPi * i / 72.0;
        xs.push_back(16 * std::pow(std::sin(t), 3));
        ys.push_back(-(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)));
    }
    const double minX = -16, maxX = 16, minY = -12, maxY = 16.92;
    std::vector<PointF> points;
    for (size_t i = 0; i < xs.size(); ++i) {
        const double x = 68 + (xs[i] - minX) / (maxX - minX) * (558 - 68);
        const double y = 20 + (ys[i] - minY) / (maxY - minY) * (457 - 20);
        points.push_back(PointF(float(std::lround(x)), float(std::lround(y))));
    }
    return points;
}

// 195 points: a round bulb of 189 points over a narrow base of six.
std::vector<PointF> LightBulb()
{
    const float left = 58.0f, right = 133.59f, top = 402.0f, bottom = 471.41f;
    const float cx = (left + right) / 2, radius = (right - left) / 2;
    const float cy = top + radius * 0.75f;
    const float baseHalf = 11.0f;
    // The bulb meets the base where its circle is as wide as the base.
    const double meet = std::asin(baseHalf / radius) * 180.0 / 3.14159265358979323846;
    std::vector<PointF> points;
    AppendArc(points, cx, cy, radius, radius * 0.75f, float(90 + meet), float(450 - meet), 189);
    const float neck = points.back().Y;
    points.push_back(PointF(cx + baseHalf, neck + (bottom - neck) * 0.5f));
    points.push_back(PointF(cx + baseHalf * 0.8f, bottom - 3.0f));
    points.push_back(PointF(cx + baseHalf * 0.5f, bottom));
    points.push_back(PointF(cx - baseHalf * 0.5f, bottom));
    points.push_back(PointF(cx - baseHalf * 0.8f, bottom - 3.0f));
    points.push_back(PointF(cx - baseHalf, neck + (bottom - neck) * 0.5f));
    return points;
}

// 56 points: a rounded balloon of four 12-point corners with a tail of eight
// points at the bottom.
std::vector<PointF> SpeechBalloon()
{
    const float left = 186.0f, right = 259.0f, top = 405.0f, bottom = 479.51f;
    const float body = top + (bottom - top) * 0.72f, radius = 12.0f;
    std::vector<PointF> points;
    AppendArc(points, right - radius, top + radius, radius, radius, 270, 360, 12);
    AppendArc(points, right - radius, body - radius, radius, radius, 0, 90, 12);
    const float tailLeft = left + (right - left) * 0.30f, tailRight = left + (right - left) * 0.50f;
    points.push_back(PointF(tailRight + 6.0f, body));
    points.push_back(PointF(tailRight, body));
    points.push_back(PointF(tailRight - 3.0f, body + (bottom - body) * 0.35f));
    points.push_back(PointF(tailRight - 6.0f, body + (bottom - body) * 0.70f));
    points.push_back(PointF(tailLeft, bottom));
    points.push_back(PointF(tailLeft + 2.0f, body + (bottom - body) * 0.55f));
    points.push_back(PointF(tailLeft + 1.0f, body + (bottom - body) * 0.20f));
    points.push_back(PointF(tailLeft, body));
    AppendArc(points, left + radius, body - radius, radius, radius, 90, 180, 12);
    AppendArc(points, left + radius, top + radius, radius, radius, 180, 270, 12);
    return points;
}

CAtlStringA ShapePath(const CAtlStringA& data, const char* extra = "")
{
    CAtlStringA xml;
    xml.Format("<path fill-rule=\"evenodd\" d=\"%s\" fill=\"none\" stroke=\"#000000\" stroke-width=\"3\" "
               "shapename=\"3\"%s/>",
               data.GetString(), extra);
    return xml;
}

CAtlStringA ShapePath(const char* data, const char* extra = "")
{
    return ShapePath(CAtlStringA(data), extra);
}

CAtlStringA NamedShapePath(const std::vector<PointF>& points, int shapeName)
{
    CAtlStringA xml;
    xml.Format("<path fill-rule=\"evenodd\" d=\"%s\" fill=\"none\" stroke=\"#000000\" stroke-width=\"3\" "
               "shapename=\"%d\"/>",
               PathData(points).GetString(), shapeName);
    return xml;
}

// The XML texts of the 22 default shapes in menu order.
std::vector<CAtlStringA> DefaultShapeTexts()
{
    const char* constrain = " constrain=\"1\"";
    std::vector<CAtlStringA> texts;
    texts.push_back("<ellipse cx=\"62.17\" cy=\"85.17\" rx=\"36.83\" ry=\"36.83\" fill=\"none\" stroke=\"#000000\" "
                    "stroke-width=\"3\" shapename=\"0\"/>");
    texts.push_back("<ellipse cx=\"168.95\" cy=\"89.55\" rx=\"19.95\" ry=\"40.55\" fill=\"none\" stroke=\"#000000\" "
                    "stroke-width=\"3\" shapename=\"2\"/>");
    texts.push_back(NamedShapePath(RoundedSquare(), 5));
    texts.push_back(ShapePath("M336.00 62.00 L408.00 62.00 L408.00 134.00 L336.00 134.00 ", constrain));
    texts.push_back(ShapePath("M436.00 59.00 L484.00 59.00 L484.00 138.67 L436.00 138.67 "));
    texts.push_back(ShapePath("M549.32 64.00 L579.63 137.37 L519.00 137.37 "));
    texts.push_back(ShapePath("M611.00 65.00 L682.00 136.00 L611.00 136.00 ", constrain));
    texts.push_back(ShapePath("M119.00 212.77 L38.00 212.77 L38.00 166.00 ", constrain));
    texts.push_back(ShapePath("M152.00 164.00 L228.00 230.69 L171.00 230.69 "));
    texts.push_back(NamedShapePath(HalfDisc(), 1));
    texts.push_back(ShapePath("M439.00 211.00 L400.00 250.00 L361.00 211.00 L400.00 172.00 "));
    texts.push_back(ShapePath("M544.00 207.17 L528.92 256.00 L480.03 256.00 L465.00 207.17 L504.50 177.00 "));
    texts.push_back(ShapePath("M586.47 260.48 L566.00 223.95 L587.49 188.00 L629.46 188.59 L649.93 225.12 "
                              "L628.44 261.07 z"));
    texts.push_back(ShapePath("M50.00 343.00 L64.80 269.00 L109.20 269.00 L124.00 343.00 "));
    texts.push_back(ShapePath("M149.00 347.00 L165.88 272.00 L224.00 272.00 L207.12 347.00 "));
    texts.push_back(ShapePath("M293.50 271.00 L302.65 299.54 L331.00 299.54 L308.31 317.46 L316.49 346.00 "
                              "L293.50 329.09 L270.51 346.00 L278.69 317.46 L256.00 299.54 L284.35 299.54 "));
    CAtlStringA heart;
    heart.Format("<path fill-rule=\"evenodd\" d=\"%s\" fill=\"#ffc0cb\" stroke=\"#8b0000\" stroke-width=\"2\" "
                 "shapename=\"7\" st_id=\"63\"/>",
                 PathData(Heart()).GetString());
    texts.push_back(heart);
    texts.push_back(ShapePath("M445.00 311.90 L425.25 311.90 L425.25 358.00 L385.75 358.00 L385.75 311.90 "
                              "L366.00 311.90 L405.50 279.00 "));
    texts.push_back(ShapePath("M545.00 308.24 L497.14 369.00 L478.00 344.70 L482.93 338.46 L497.14 356.52 "
                              "L540.07 302.00 "));
    texts.push_back(ShapePath("M608.00 338.60 L638.59 308.00 L644.00 313.40 L613.41 344.00 L644.00 374.60 "
                              "L638.59 380.00 L608.00 349.40 L577.41 380.00 L572.00 374.60 L602.59 344.00 "
                              "L572.00 313.40 L577.41 308.00 "));
    texts.push_back(NamedShapePath(LightBulb(), 6));
    texts.push_back(NamedShapePath(SpeechBalloon(), 7));
    return texts;
}

// A PNG picture as the text of an embedded image.
CAtlStringA EmbeddedPng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return ConvertRawBytesIntoBase64String(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                           static_cast<unsigned>(bytes.size()), "data:;base64,");
}

// 24 by 24 pixels of diagonal stripes running from red into blue.
QImage StripeTile()
{
    QImage image(24, 24, QImage::Format_ARGB32);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            const bool stripe = ((x + y) / 4) % 2 == 0;
            const int blue = (x + y) * 255 / 46;
            image.setPixel(x, y, stripe ? qRgb(255 - blue, 0, blue) : qRgb(255, 255, 255));
        }
    }
    return image;
}

// 39 by 39 pixels of rings in yellow, orange and green shades.
QImage LeafTile()
{
    QImage image(39, 39, QImage::Format_ARGB32);
    const QRgb shades[] = {qRgb(255, 230, 0), qRgb(255, 150, 0), qRgb(60, 170, 40), qRgb(150, 210, 60)};
    for (int y = 0; y < 39; ++y) {
        for (int x = 0; x < 39; ++x) {
            const int ring = static_cast<int>(std::hypot(x - 19.0, y - 19.0) / 5.0);
            image.setPixel(x, y, shades[ring % 4]);
        }
    }
    return image;
}

CAtlStringA PolylineLayer(const char* colour, int offset, int order, const char* extra = "")
{
    CAtlStringA xml;
    xml.Format("<g class=\"penink\" inkstyle=\"1\" order=\"%d\"><polyline fill=\"none\" "
               "points=\"0.0,0.0 100.0,100.0\" stroke=\"%s\" stroke-width=\"%d\"%s/></g>",
               order, colour, offset, extra);
    return xml;
}

CAtlStringA ImageLayer(int tiledSize, int x, int y, int size, const QImage& tile)
{
    CAtlStringA xml;
    xml.Format("<g class=\"penink\" inkstyle=\"2\" order=\"2\" width=\"-4\" tiled_size=\"%d\"><image x=\"%d\" "
               "y=\"%d\" width=\"%d\" height=\"%d\" xlink:href=\"%s\"/></g>",
               tiledSize, x, y, size, size, EmbeddedPng(tile).GetString());
    return xml;
}

CAtlStringA StampLayer(const CAtlStringA& picture)
{
    return "<g class=\"penink\" inkstyle=\"3\" order=\"2\" need_regen=\"true\"><g class=\"imageink\" "
           "anno_num=\"1\">" +
           picture + "</g></g>";
}

CAtlStringA FancyPen(int penType, int width, const CAtlStringA& layers)
{
    CAtlStringA xml;
    xml.Format("<g class=\"fancypen\" pentype=\"%d\" stroke-width=\"%d\"%s>", penType, width,
               penType == 3 ? " image_size=\"0\"" : "");
    return xml + layers + CAtlStringA("</g>");
}

CAtlStringA Ellipse(float cx, float cy, float rx, float ry, const char* fill, const char* stroke,
                    float rotation = 0)
{
    CScopedCNumericLocale numbers;
    CAtlStringA xml;
    xml.Format("<ellipse cx=\"%.2f\" cy=\"%.2f\" rx=\"%.2f\" ry=\"%.2f\" fill=\"%s\" stroke=\"%s\" "
               "stroke-width=\"1\"",
               double(cx), double(cy), double(rx), double(ry), fill, stroke);
    if (rotation != 0)
        xml.AppendFormat(" transform=\"rotate(%.2f %.2f %.2f)\"", double(rotation), double(cx), double(cy));
    return xml + CAtlStringA("/>");
}

CAtlStringA SmilingFace()
{
    CAtlStringA face = "<g class=\"metafile\">";
    face += Ellipse(12, 12, 11, 11, "#ffff00", "#c8a000");
    face += Ellipse(12, 11, 8, 7, "#ffff00", "none");
    face += "<path d=\"M6.00 14.00 L18.00 14.00 L16.00 18.00 L8.00 18.00 \" fill=\"#ffff00\" stroke=\"#000000\" "
            "stroke-width=\"1\"/>";
    face += Ellipse(8.5f, 8.5f, 1.5f, 2.5f, "#000000", "#000000");
    face += Ellipse(15.5f, 8.5f, 1.5f, 2.5f, "#000000", "#000000");
    return face + CAtlStringA("</g>");
}

CAtlStringA Flower()
{
    CAtlStringA flower = "<g class=\"metafile\">";
    const float cx = 17, cy = 17;
    for (int i = 0; i < 7; ++i) {
        // Each petal stands above the centre and is turned about it.
        const double angle = i * 360.0 / 7;
        const double radians = angle * 3.14159265358979323846 / 180.0;
        const float px = float(cx + 9.5 * std::sin(radians));
        const float py = float(cy - 9.5 * std::cos(radians));
        flower += Ellipse(px, py, 3.25f, 6.5f, "#ffffff", "#808080", float(angle));
    }
    flower += Ellipse(cx, cy, 5, 5, "#ffff00", "#c8a000");
    return flower + CAtlStringA("</g>");
}

// The XML texts of the seven default creative pens in menu order.
std::vector<CAtlStringA> DefaultFancyPenTexts()
{
    const CAtlStringA star = "<path d=\"M17.00 3.00 L19.44 10.61 L27.00 10.61 L20.95 15.39 L23.13 23.00 "
                             "L17.00 18.49 L10.87 23.00 L13.05 15.39 L7.00 10.61 L14.56 10.61 \" "
                             "fill=\"#ffff00\" stroke=\"#0000A0\" stroke-width=\"2\" PicFill=\"1\"/>";
    std::vector<CAtlStringA> texts;
    texts.push_back(FancyPen(1, 12,
                             PolylineLayer("#000000", 0, 1, " PicStroke=\"1\" opacity=\"0.10\"") +
                                 PolylineLayer("#000000", -5, 1, " PicStroke=\"1\" opacity=\"0.35\"") +
                                 PolylineLayer("#000000", -10, 1, " PicStroke=\"1\" opacity=\"0.60\"") +
                                 PolylineLayer("#000000", -15, 1, " PicStroke=\"1\" opacity=\"0.85\"")));
    texts.push_back(FancyPen(1, 12,
                             PolylineLayer("#0000ff", 0, 1) + PolylineLayer("#ffff00", -6, 2) +
                                 PolylineLayer("#ff0000", -12, 3)));
    texts.push_back(FancyPen(2, 21, PolylineLayer("#0000ff", 0, 1) + ImageLayer(20, 0, 0, 24, StripeTile())));
    CAtlStringA leaves = PolylineLayer("#0000ff", 0, 1);
    {
        CAtlStringA layer;
        layer.Format("<g class=\"penink\" inkstyle=\"2\" order=\"2\" width=\"-4\" tiled_size=\"30\"><image "
                     "x=\"2\" y=\"1\" width=\"8\" height=\"8\" xlink:href=\"%s\"/></g>",
                     EmbeddedPng(LeafTile()).GetString());
        leaves += layer;
    }
    texts.push_back(FancyPen(2, 21, leaves));
    texts.push_back(FancyPen(3, 21, StampLayer(star)));
    texts.push_back(FancyPen(3, 21, StampLayer(SmilingFace())));
    texts.push_back(FancyPen(3, 21,
                             PolylineLayer("#000000", 0, 1) + PolylineLayer("#0080C0", -2, 1) +
                                 StampLayer(Flower())));
    return texts;
}

} // namespace

void CDefaultToolSettings::CreateDefaultPens()
{
    static const struct {
        COLORREF colour;
        LONG width;
        eSDLineCap endCap;
        eSDDashStyle dash;
    } kPens[] = {{kBlack, 3, kNoAnchor, kSolid}, {kBlue, 3, kNoAnchor, kSolid},  {kRed, 3, kNoAnchor, kSolid},
                 {kGreen, 3, kNoAnchor, kSolid}, {kMagenta, 6, kArrow, kDash}, {kBlack, 6, kNoAnchor, kDashDot}};
    m_pens.RemoveAll();
    for (const auto& pen : kPens)
        m_pens.Add(boost::shared_ptr<CPenTool>(
            new CPenTool(pen.colour, pen.width, 255, 6, false, kNoAnchor, pen.endCap, pen.dash, m_penImage)));
}

void CDefaultToolSettings::CreateDefaultHilighters()
{
    m_hilighters.RemoveAll();
    m_hilighters.Add(boost::shared_ptr<CHilighterTool>(new CHilighterTool(kYellow, 21, m_hilighterImage)));
    m_hilighters.Add(boost::shared_ptr<CHilighterTool>(new CHilighterTool(kBrightGreen, 21, m_hilighterImage)));
}

void CDefaultToolSettings::CreateDefaultCalligraphic()
{
    static const struct {
        COLORREF colour;
        LONG width;
    } kPens[] = {{kBlack, 2}, {kBlack, 3}, {kRed, 3}, {kBlue, 3}};
    m_calligraphics.RemoveAll();
    for (const auto& pen : kPens)
        m_calligraphics.Add(boost::shared_ptr<CCalligraphicTool>(
            new CCalligraphicTool(pen.colour, pen.width, 255, m_calligraphicImage)));
}

void CDefaultToolSettings::CreateDefaultFancyPens()
{
    m_fancyPens.RemoveAll();
    for (const CAtlStringA& xml : DefaultFancyPenTexts())
        m_fancyPens.Add(boost::shared_ptr<CFancyPenTool>(new CFancyPenTool(xml, 21, 255, m_fancyPenImage)));
}

void CDefaultToolSettings::CreateDefaultConnectors()
{
    static const struct {
        COLORREF colour;
        LONG width;
        eSDDashStyle dash;
        eSDLineCap start;
        eSDLineCap end;
    } kLines[] = {{kBlack, 3, kSolid, kNoAnchor, kNoAnchor},   {kBlack, 3, kSolid, kNoAnchor, kArrow},
                  {kBlack, 3, kSolid, kRound, kArrow},         {kBlack, 3, kDash, kNoAnchor, kArrow},
                  {kRed, 15, kSolid, kNoAnchor, kNoAnchor},    {kLimeGreen, 6, kDot, kArrow, kArrow},
                  {kBlue, 6, kSolid, kSquare, kSquare},        {kMagenta, 6, kDashDot, kDiamond, kDiamond}};
    m_connectors.RemoveAll();
    for (const auto& line : kLines)
        m_connectors.Add(boost::shared_ptr<CConnectorTool>(
            new CConnectorTool(line.colour, line.width, 255, line.dash, line.start, line.end)));
}

void CDefaultToolSettings::CreateDefaultCurvelines()
{
    m_curvelines.RemoveAll();
    m_curvelines.Add(
        boost::shared_ptr<CCurvelineTool>(new CCurvelineTool(kBlack, 3, 255, kSolid, kNoAnchor, kNoAnchor)));
    m_curvelines.Add(
        boost::shared_ptr<CCurvelineTool>(new CCurvelineTool(kBlack, 3, 255, kSolid, kNoAnchor, kArrow)));
}

void CDefaultToolSettings::CreateDefaultShapes()
{
    m_shapes.RemoveAll();
    for (const CAtlStringA& xml : DefaultShapeTexts()) {
        CComPtr<IAnnotation4Base> shape = CDrawingTool::ObjectFromXML(xml, nullptr);
        if (shape)
            m_shapes.Add(boost::shared_ptr<CShapeTool>(new CShapeTool(shape)));
    }
}

CAtlStringA CDefaultToolSettings::RegularPolygonPath(int corners)
{
    const float step = 360.0f / corners;
    const PointF centre(10.0f, 10.0f);
    PointF point(10.0f, 0.0f);
    // An even count gets a flat top edge.
    if (corners % 2 == 0)
        COrvelGeometry::RotatePointAroundPoint(point, centre, step / 2);
    CScopedCNumericLocale numbers;
    CAtlStringA data;
    data.Format("M%.2f %.2f", double(point.X), double(point.Y));
    for (int i = 1; i < corners; ++i) {
        COrvelGeometry::RotatePointAroundPoint(point, centre, step);
        data.AppendFormat(" L%.2f %.2f", double(point.X), double(point.Y));
    }
    return data;
}

void CDefaultToolSettings::CreateDefaultRegularPolygonTools()
{
    m_regularPolygons.RemoveAll();
    for (int corners = 3; corners <= 15; ++corners) {
        CAtlStringA xml;
        xml.Format("<path fill-rule=\"evenodd\" d=\"%s z\" constrain=\"1\" shapename=\"9\" fill=\"none\" "
                   "stroke=\"#000000\" stroke-width=\"3\"/>",
                   RegularPolygonPath(corners).GetString());
        CComPtr<IAnnotation4Base> shape = CDrawingTool::ObjectFromXML(xml, nullptr);
        if (shape)
            m_regularPolygons.Add(boost::shared_ptr<CRegularPolygonTool>(new CRegularPolygonTool(shape)));
    }
}

void CDefaultToolSettings::CreateDefaultIrregularPolygonTools()
{
    static const char* const kOutlines[] = {
        "<path fill-rule=\"evenodd\" d=\"M189.25 225.00 L227.00 290.38 L145.00 285.00 L113.75 355.77 L76.00 290.38 "
        "L113.75 225.00 \" fill=\"none\" stroke=\"#000000\" stroke-width=\"3\" shapename=\"3\"/>",
        "<path fill-rule=\"evenodd\" d=\"M413.25 232.00 L451.00 297.38 L369.00 292.00 L337.75 362.77 "
        "L300.00 297.38 L337.75 232.00 \" fill=\"#ffff00\" stroke=\"#ff0000\" stroke-width=\"3\" shapename=\"3\"/>",
        "<path fill-rule=\"evenodd\" d=\"M644.25 246.00 L682.00 311.38 L600.00 306.00 L568.75 376.77 "
        "L531.00 311.38 L568.75 246.00 \" fill=\"#7fffd4\" stroke=\"#009300\" stroke-width=\"3\" shapename=\"3\" "
        "stroke-dasharray=\"9,3\"/>"};
    m_irregularPolygons.RemoveAll();
    for (const char* xml : kOutlines) {
        CComPtr<IAnnotation4Base> shape = CDrawingTool::ObjectFromXML(CAtlStringA(xml), nullptr);
        if (shape)
            m_irregularPolygons.Add(boost::shared_ptr<CIrregularPolygonTool>(new CIrregularPolygonTool(shape)));
    }
}

void CDefaultToolSettings::CreateDefaultErasers()
{
    static const int kWidths[] = {20, 50, 100};
    m_erasers.RemoveAll();
    // Each width has its own picture; without all three the list stays empty.
    if (m_eraserImages.GetCount() < 3)
        return;
    for (int i = 0; i < 3; ++i)
        m_erasers.Add(boost::shared_ptr<CEraserTool>(new CEraserTool(m_eraserImages[i], kWidths[i], CAtlStringA())));
}

void CDefaultToolSettings::CreateDefaultFonts()
{
    static const struct {
        const wchar_t* face;
        float size;
        COLORREF colour;
    } kFonts[] = {{L"Arial", 16, kBlack},         {L"Arial", 24, kBlack},         {L"Arial", 36, kBlack},
                  {L"Comic Sans MS", 16, kBlue}, {L"Comic Sans MS", 24, kBlue}, {L"Comic Sans MS", 36, kBlue}};
    m_fonts.RemoveAll();
    for (const auto& font : kFonts) {
        const CFontInfo info(CAtlString(font.face), 0, font.size, false, false, false, font.colour);
        m_fonts.Add(boost::shared_ptr<CTextTool>(new CTextTool(info, 255, CAtlStringA())));
    }
}

void CDefaultToolSettings::CreateDefaultPresentation()
{
    CPenTool pen(kBlue, 3, 255, 6, true, kNoAnchor, kNoAnchor, kSolid, m_penImage);
    CComPtr<IAnnotation4Base> prototype = pen.CreateToolPrototype(boost::shared_ptr<ITempFileManager>());
    m_presentationTool.reset(new CPresentationTool(prototype));
}

void CDefaultToolSettings::CreateDefaultShapeRecognitionTool()
{
    m_shapeRecognitionTool.reset(new CShapeRecognitionTool(kBlack, 3, kSolid, m_shapeRecognitionImage));
}

void CDefaultToolSettings::CreateDefaultEquation()
{
    m_equationTool.reset(new CEquationTool(CAtlStringA()));
}

void CDefaultToolSettings::CreateDefaultMathTool()
{
    m_measurementTools.RemoveAll();
    for (int kind = 0; kind < 4; ++kind)
        m_measurementTools.Add(boost::shared_ptr<CMeasurementTool>(new CMeasurementTool(kind, CAtlStringA())));
}
