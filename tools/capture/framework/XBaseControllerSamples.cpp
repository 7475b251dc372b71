// The sample objects a tool property dialog offers for a drawing tool: the
// tool's own pen as a wavy stroke, a row of outline shapes, a placed line,
// clip-art and creative pens, all made from object XML of our own.
#include "XBaseController.h"

#include "AnnotationArray.h"
#include "AnnotationGUIHelper.h"
#include "AnnotationTypes.h"
#include "CaptureXMLAnnotationHelper.h"
#include "IAnnotation4Base.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{

struct SamplePoint {
    float x;
    float y;
};

// Outline shapes in the square (523, 78)-(717, 272), added in this order so
// that the list ends in the reverse of it (the circle, last here, is made
// apart as an ellipse).
const std::vector<std::vector<SamplePoint>> kShapeOutlines = {
    // cross
    {{620.00f, 160.45f}, {702.41f, 78.00f}, {717.00f, 92.55f}, {634.59f, 175.00f}, {717.00f, 257.45f},
     {702.41f, 272.00f}, {620.00f, 189.55f}, {537.59f, 272.00f}, {523.00f, 257.45f}, {605.41f, 175.00f},
     {523.00f, 92.55f}, {537.59f, 78.00f}},
    // check mark
    {{717.00f, 96.07f}, {578.43f, 272.00f}, {523.00f, 201.63f}, {537.27f, 183.56f}, {578.43f, 235.85f},
     {702.73f, 78.00f}},
    // arrow up
    {{620.00f, 78.00f}, {523.00f, 158.80f}, {571.50f, 158.80f}, {571.50f, 272.00f}, {668.50f, 272.00f},
     {668.50f, 158.80f}, {717.00f, 158.80f}},
    // star
    {{620.00f, 78.00f}, {643.67f, 151.82f}, {717.00f, 151.82f}, {658.32f, 198.18f}, {679.46f, 272.00f},
     {620.00f, 228.25f}, {560.54f, 272.00f}, {581.68f, 198.18f}, {523.00f, 151.82f}, {596.33f, 151.82f}},
    // parallelogram
    {{523.00f, 272.00f}, {566.65f, 78.00f}, {717.00f, 78.00f}, {673.35f, 272.00f}},
    // trapezoid
    {{523.00f, 272.00f}, {561.80f, 78.00f}, {678.20f, 78.00f}, {717.00f, 272.00f}},
    // hexagon
    {{620.00f, 78.00f}, {717.00f, 126.50f}, {717.00f, 223.50f}, {620.00f, 272.00f}, {523.00f, 223.50f},
     {523.00f, 126.50f}},
    // pentagon
    {{717.00f, 152.10f}, {679.97f, 272.00f}, {559.92f, 272.00f}, {523.00f, 152.10f}, {620.00f, 78.00f}},
    // diamond
    {{717.00f, 175.00f}, {620.00f, 272.00f}, {523.00f, 175.00f}, {620.00f, 78.00f}},
    // right triangle
    {{523.00f, 78.00f}, {717.00f, 272.00f}, {523.00f, 272.00f}},
    // square
    {{523.00f, 78.00f}, {717.00f, 78.00f}, {717.00f, 272.00f}, {523.00f, 272.00f}},
};

const char kOutlineStyle[] = "fill=\"none\" stroke=\"#000000\" stroke-width=\"3\"";
const char kCircleXml[] = "<ellipse cx=\"620.00\" cy=\"175.00\" rx=\"97.00\" ry=\"97.00\" fill=\"none\" "
                          "stroke=\"#000000\" stroke-width=\"3\"/>";

// "M" before the first point, "L" before each further one, two decimals and
// a space after every point.
std::string PathData(const std::vector<SamplePoint>& points)
{
    std::string data;
    char point[64];
    for (size_t i = 0; i < points.size(); ++i)
    {
        std::snprintf(point, sizeof point, "%s%.2f %.2f ", i == 0 ? "M" : "L", points[i].x, points[i].y);
        data += point;
    }
    return data;
}

std::string OutlineXml(const std::vector<SamplePoint>& points)
{
    return std::string("<path ") + kOutlineStyle + " fill-rule=\"evenodd\" d=\"" + PathData(points) + "\"/>";
}

// Clip-art: a smiley face, then four filled outline drawings.
const char* const kClipArt[] = {
    "<g class=\"group\">"
    "<ellipse cx=\"100.00\" cy=\"100.00\" rx=\"80.00\" ry=\"80.00\" fill=\"#FFFF00\" stroke=\"#000000\" stroke-width=\"3\"/>"
    "<ellipse cx=\"70.00\" cy=\"75.00\" rx=\"10.00\" ry=\"14.00\" fill=\"#000000\" stroke=\"#000000\" stroke-width=\"1\"/>"
    "<ellipse cx=\"130.00\" cy=\"75.00\" rx=\"10.00\" ry=\"14.00\" fill=\"#000000\" stroke=\"#000000\" stroke-width=\"1\"/>"
    "<polyline points=\"55,120 75,142 100,150 125,142 145,120 \" stroke=\"#000000\" stroke-width=\"6\" fill=\"none\"/>"
    "</g>",
    // heart
    "<path fill=\"#E02020\" stroke=\"#000000\" stroke-width=\"3\" fill-rule=\"evenodd\" "
    "d=\"M100.00 180.00 L30.00 110.00 L20.00 70.00 L40.00 35.00 L75.00 30.00 L100.00 60.00 L125.00 30.00 "
    "L160.00 35.00 L180.00 70.00 L170.00 110.00 \"/>",
    // house
    "<path fill=\"#C08040\" stroke=\"#000000\" stroke-width=\"3\" fill-rule=\"evenodd\" "
    "d=\"M20.00 90.00 L100.00 20.00 L180.00 90.00 L160.00 90.00 L160.00 180.00 L40.00 180.00 L40.00 90.00 \"/>",
    // tree
    "<path fill=\"#30A030\" stroke=\"#000000\" stroke-width=\"3\" fill-rule=\"evenodd\" "
    "d=\"M100.00 20.00 L170.00 130.00 L110.00 130.00 L110.00 180.00 L90.00 180.00 L90.00 130.00 L30.00 130.00 \"/>",
    // moon
    "<path fill=\"#F0E060\" stroke=\"#000000\" stroke-width=\"3\" fill-rule=\"evenodd\" "
    "d=\"M120.00 20.00 L70.00 40.00 L45.00 100.00 L70.00 160.00 L120.00 180.00 L90.00 140.00 L80.00 100.00 "
    "L90.00 60.00 \"/>",
};

// An 8 by 8 picture of red and yellow squares, the tiles of the tiled pens.
#define TILE_PICTURE                                                                                              \
    "data:;base64,iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAIAAABLbSncAAAAHElEQVR42mN4ZmMDR//vBMARAxUlkDnIiqgoAQBe/HEhFa3CCwAAAABJRU5ErkJggg=="

// Creative pens, put first one after the other: three picture-stamp pens
// (a flower, a smiley face, a star), two tiled pens, a layered pen and a
// soft pen of nine layers of rising opacity.
const char* const kCreativePens[] = {
    "<g class=\"fancypen\" pentype=\"3\" stroke-width=\"21\" points=\"\"><g class=\"penink\" inkstyle=\"3\">"
    "<g class=\"imageink\" anno_num=\"0\">"
    "<ellipse cx=\"10.00\" cy=\"4.00\" rx=\"4.00\" ry=\"4.00\" fill=\"#FF60C0\" stroke=\"#FF60C0\" stroke-width=\"1\"/>"
    "<ellipse cx=\"16.00\" cy=\"10.00\" rx=\"4.00\" ry=\"4.00\" fill=\"#FF60C0\" stroke=\"#FF60C0\" stroke-width=\"1\"/>"
    "<ellipse cx=\"10.00\" cy=\"16.00\" rx=\"4.00\" ry=\"4.00\" fill=\"#FF60C0\" stroke=\"#FF60C0\" stroke-width=\"1\"/>"
    "<ellipse cx=\"4.00\" cy=\"10.00\" rx=\"4.00\" ry=\"4.00\" fill=\"#FF60C0\" stroke=\"#FF60C0\" stroke-width=\"1\"/>"
    "<ellipse cx=\"10.00\" cy=\"10.00\" rx=\"3.00\" ry=\"3.00\" fill=\"#FFD000\" stroke=\"#FFD000\" stroke-width=\"1\"/>"
    "</g></g></g>",
    "<g class=\"fancypen\" pentype=\"3\" stroke-width=\"21\" points=\"\"><g class=\"penink\" inkstyle=\"3\">"
    "<g class=\"imageink\" anno_num=\"0\">"
    "<ellipse cx=\"10.00\" cy=\"10.00\" rx=\"9.00\" ry=\"9.00\" fill=\"#FFFF00\" stroke=\"#000000\" stroke-width=\"1\"/>"
    "<ellipse cx=\"7.00\" cy=\"7.00\" rx=\"1.00\" ry=\"1.50\" fill=\"#000000\" stroke=\"#000000\" stroke-width=\"1\"/>"
    "<ellipse cx=\"13.00\" cy=\"7.00\" rx=\"1.00\" ry=\"1.50\" fill=\"#000000\" stroke=\"#000000\" stroke-width=\"1\"/>"
    "<polyline points=\"5,12 8,15 12,15 15,12 \" stroke=\"#000000\" stroke-width=\"1\" fill=\"none\"/>"
    "</g></g></g>",
    "<g class=\"fancypen\" pentype=\"3\" stroke-width=\"21\" points=\"\"><g class=\"penink\" inkstyle=\"3\">"
    "<g class=\"imageink\" anno_num=\"0\">"
    "<path fill=\"#FFC000\" stroke=\"#C08000\" stroke-width=\"1\" fill-rule=\"evenodd\" d=\"M10.00 0.00 L12.40 7.60 "
    "L20.00 7.60 L13.80 12.30 L16.20 20.00 L10.00 15.30 L3.80 20.00 L6.20 12.30 L0.00 7.60 L7.60 7.60 \"/>"
    "</g></g></g>",
    "<g class=\"fancypen\" pentype=\"2\" stroke-width=\"21\" points=\"\"><g class=\"penink\" inkstyle=\"2\" "
    "tiled_size=\"30\"><image x=\"0.00\" y=\"0.00\" width=\"30.00\" height=\"30.00\" xlink:href=\"" TILE_PICTURE "\"/>"
    "</g></g>",
    "<g class=\"fancypen\" pentype=\"2\" stroke-width=\"21\" points=\"\"><g class=\"penink\" inkstyle=\"2\" "
    "tiled_size=\"20\"><image x=\"0.00\" y=\"0.00\" width=\"20.00\" height=\"20.00\" xlink:href=\"" TILE_PICTURE "\"/>"
    "</g></g>",
    "<g class=\"fancypen\" pentype=\"1\" stroke-width=\"15\" points=\"\">"
    "<g class=\"penink\" inkstyle=\"1\"><polyline points=\"0,0 1,0 \" stroke=\"#0000FF\" stroke-width=\"15\"/></g>"
    "<g class=\"penink\" inkstyle=\"1\"><polyline points=\"0,0 1,0 \" stroke=\"#FFFF00\" stroke-width=\"10\"/></g>"
    "<g class=\"penink\" inkstyle=\"1\"><polyline points=\"0,0 1,0 \" stroke=\"#FF0000\" stroke-width=\"5\"/></g>"
    "</g>",
    "<g class=\"fancypen\" pentype=\"1\" stroke-width=\"15\" points=\"\">"
    "<g class=\"penink\" inkstyle=\"1\"><polyline points=\"0,0 1,0 \" stroke=\"#000000\" stroke-width=\"15\" opacity=\"0.10\"/></g>"
    "<g class=\"penink\" inkstyle=\"1\"><polyline points=\"0,0 1,0 \" stroke=\"#000000\" stroke-width=\"14\" opacity=\"0.20\"/></g>"
    "<g class=\"penink\" inkstyle=\"1\"><polyline points=\"0,0 1,0 \" stroke=\"#000000\" stroke-width=\"13\" opacity=\"0.30\"/></g>"
    "<g class=\"penink\" inkstyle=\"1\"><polyline points=\"0,0 1,0 \" stroke=\"#000000\" stroke-width=\"12\" opacity=\"0.40\"/></g>"
    "<g class=\"penink\" inkstyle=\"1\"><polyline points=\"0,0 1,0 \" stroke=\"#000000\" stroke-width=\"11\" opacity=\"0.50\"/></g>"
    "<g class=\"penink\" inkstyle=\"1\"><polyline points=\"0,0 1,0 \" stroke=\"#000000\" stroke-width=\"10\" opacity=\"0.60\"/></g>"
    "<g class=\"penink\" inkstyle=\"1\"><polyline points=\"0,0 1,0 \" stroke=\"#000000\" stroke-width=\"9\" opacity=\"0.70\"/></g>"
    "<g class=\"penink\" inkstyle=\"1\"><polyline points=\"0,0 1,0 \" stroke=\"#000000\" stroke-width=\"8\" opacity=\"0.80\"/></g>"
    "<g class=\"penink\" inkstyle=\"1\"><polyline points=\"0,0 1,0 \" stroke=\"#000000\" stroke-width=\"7\" opacity=\"0.90\"/></g>"
    "</g>",
};

// The object of the XML, or null when it makes none.
CComPtr<IAnnotation4Base> Sample(const std::string& xml)
{
    IAnnotation4Base* made = nullptr;
    if (FAILED(capture::CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.c_str(), nullptr, &made)) || !made)
        return CComPtr<IAnnotation4Base>();
    CComPtr<IAnnotation4Base> sample(made);
    made->Release();
    return sample;
}

void PutFirst(CAnnotationArray& samples, const CComPtr<IAnnotation4Base>& sample)
{
    if (sample)
        samples.InsertAt(0, sample);
}

} // namespace

bool CXBaseController::CreateAnnotationArray(CAnnotationArray& samples, CComPtr<IAnnotation4Base> object)
{
    if (!object)
        return false;
    switch (object->GetAnnotationType())
    {
    case ANNOTATION_PEN:
    case ANNOTATION_HILIGHTER:
        CAnnotationGUIHelper::MakeWavySampleAnnotation(CRect(10, 30, 300, 400), object);
        PutFirst(samples, object);
        return true;
    case ANNOTATION_SHAPE:
        for (const auto& outline : kShapeOutlines)
            PutFirst(samples, Sample(OutlineXml(outline)));
        PutFirst(samples, Sample(kCircleXml));
        return true;
    case ANNOTATION_STRAIGHTLINE:
        object->put_RawPosition(70, 100, 200, 280, false);
        PutFirst(samples, object);
        return true;
    case ANNOTATION_COLLECTION:
    case ANNOTATION_METAFILE:
        for (const char* clipArt : kClipArt)
        {
            CComPtr<IAnnotation4Base> sample = Sample(clipArt);
            if (sample)
                samples.Add(sample);
        }
        return true;
    case ANNOTATION_FANCYPEN:
        for (const char* pen : kCreativePens)
            PutFirst(samples, Sample(pen));
        return true;
    default:
        return false;
    }
}
