/*
 * Fits a tool's annotation object into the small room of a toolbar button and brings stored
 * toolbar documents up to the current version. GenerateToolPreview picks a fitting routine by tool
 * kind, and the routine changes the object in place. UpgradeToolbarDocument reads the version from
 * the document's info, hands the contextual toolbars of versions 1 and 2 to
 * UpgradeScrollingToolbar, which makes new previews through GenerateToolPreview, and writes the
 * current version last. The scale of text previews is kept between calls.
 */
#include "ToolbarUtils.h"

#include "AnnProp.h"
#include "DrawingTool.h"
#include "FontInfoProp.h"
#include "IAnnotation4Base.h"
#include "OvlAnnotationModel.h"
#include "OvlDocumentModel.h"
#include "OvlScrollingToolbarModel.h"
#include "OvlToggleButtonModel.h"
#include "OvlToolbarModel.h"
#include "ResourceManagerLinux.h"
#include "TextSpansLinux.h"
#include "ToolManager.h"
#include "ToolbarConstants.h"
#include "xmlannotation.h"

#include <algorithm>
#include <cmath>

namespace {

// OVLineStyleMenuItems.cpp uses the same numbers, as strings, for the width and cap properties, so
// the two have to agree.
const PROPERTYID kLineWidth = 3;
const PROPERTYID kStartCap = 19;
const PROPERTYID kEndCap = 20;
const PROPERTYID kFontInfo = 28;
const int kCustomCap = 255;

// The room pens and lines are fitted into, shapes and the text sample.
const float kLineRoomWidth = 62;
const float kLineRoomHeight = 34;
const float kShapeSide = 26;
const float kTextWidth = 48;
const float kTextHeight = 36;

// The pen previews' stroke: an S curve from (0, 20) up to (50, 0).
const PointF INK_PREVIEW_PTS[] = {
    {0, 20},         {1.829f, 19.75f}, {3.566f, 19.5f},  {5.214f, 19.25f}, {6.775f, 19},     {8.252f, 18.75f},
    {9.647f, 18.5f}, {10.962f, 18.25f}, {12.2f, 18},     {13.363f, 17.75f}, {14.453f, 17.5f}, {15.473f, 17.25f},
    {16.425f, 17},   {18.134f, 16.5f}, {19.6f, 16},      {20.841f, 15.5f}, {21.875f, 15},    {22.722f, 14.5f},
    {23.4f, 14},     {23.928f, 13.5f}, {24.325f, 13},    {24.8f, 12},      {24.975f, 11},    {25, 10},
    {25.025f, 9},    {25.2f, 8},       {25.675f, 7},     {26.072f, 6.5f},  {26.6f, 6},       {27.278f, 5.5f},
    {28.125f, 5},    {29.159f, 4.5f},  {30.4f, 4},       {31.866f, 3.5f},  {33.575f, 3},     {34.527f, 2.75f},
    {35.547f, 2.5f}, {36.637f, 2.25f}, {37.8f, 2},       {39.038f, 1.75f}, {40.353f, 1.5f},  {41.748f, 1.25f},
    {43.225f, 1},    {44.786f, 0.75f}, {46.434f, 0.5f},  {48.171f, 0.25f}, {50, 0}};

// The text sample's scale, fixed by the first text preview of the process
// so that every text button shows its font size on the same scale.
float sameScale = 0;

LONG readWidth(IAnnotation4Base* object)
{
    CLongProp width(kLineWidth, 0);
    object->GetProperty(&width);
    return width.m_value;
}

int readCap(IAnnotation4Base* object, PROPERTYID id)
{
    CLineCapProp cap(id, static_cast<eSDLineCap>(kCustomCap));
    object->GetProperty(&cap);
    return cap.m_value;
}

// The width the preview draws with: w below 1 counts as 1; the object keeps
// the whole part.
float putWidth(IAnnotation4Base* object, float w)
{
    // Logarithms arrive here too: width 1 gives 0 and width 0 gives minus infinity, and both
    // become 1. A width of 7.6 is stored as 7 but returned as 7.6.
    if (w < 1) {
        object->PutProperty(CLongProp(kLineWidth, 1));
        return 1;
    }
    object->PutProperty(CLongProp(kLineWidth, static_cast<LONG>(w)));
    return w;
}

// What a cap at one end takes from the horizontal and vertical room.
void subtractCap(int cap, int n, float& horizontal, float& vertical)
{
    // n is the whole part of the stroke width. With n 6, cap 2 takes 3 from both directions, while
    // cap 20 takes 12 from the horizontal and 6 from the vertical; a value not listed takes
    // nothing.
    switch (cap) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 16:
    case kCustomCap:
        horizontal -= 0.5f * n;
        vertical -= 0.5f * n;
        break;
    case 17:
    case 18:
        horizontal -= n;
        vertical -= n;
        break;
    case 19:
        horizontal -= 1.5f * n;
        vertical -= n;
        break;
    case 20:
        horizontal -= 2.0f * n;
        vertical -= n;
        break;
    default:
        break;
    }
}

void previewLine(TOOL kind, IAnnotation4Base* object)
{
    const LONG width = readWidth(object);
    const int startCap = readCap(object, kStartCap);
    const int endCap = readCap(object, kEndCap);
    // A logarithm to base 1.25 squeezes the fancy pen's broad widths: 50 becomes about 17.5, while
    // 10 stays near 10.3.
    float w = kind == TOOL_FANCYPEN ? std::log(static_cast<float>(width)) / std::log(1.25f)
                                    : static_cast<float>(width);
    w = putWidth(object, w);
    const int n = static_cast<int>(w);

    float horizontal = kLineRoomWidth;
    float vertical = kLineRoomHeight;
    // Both ends draw on the same room: width 6 with cap 2 at each end leaves 56 by 28. Broad
    // strokes with large caps can push the rest below zero, and the floor of 1 keeps the scale
    // positive.
    subtractCap(startCap, n, horizontal, vertical);
    subtractCap(endCap, n, horizontal, vertical);
    horizontal = std::max(horizontal, 1.0f);
    vertical = std::max(vertical, 1.0f);

    const bool line = kind == TOOL_STRAIGHTLINE || kind == TOOL_CURVELINE;
    // For a pen stroke, 50 by 20 as listed, the smaller ratio keeps both directions inside the
    // room: with 56 by 28 left, b is min(1.12, 1.4) = 1.12. A straight line gets 56 / 48, which
    // makes it 56 long.
    const float b = line ? std::min(horizontal / 48, vertical / 5) : std::min(horizontal / 50, vertical / 20);
    if (kind == TOOL_STRAIGHTLINE) {
        object->put_RawPosition(0, 1, 48 * b, 1, true);
        return;
    }
    if (kind == TOOL_CURVELINE) {
        object->put_RawPosition(0, 1, 48 * b, 16 * b, true);
        return;
    }

    // Thick strokes need fewer points: a point closer to the last than the
    // pen is wide adds nothing to the picture.
    CAtlArray<PointF> points;
    PointF last(INK_PREVIEW_PTS[0].X * b, INK_PREVIEW_PTS[0].Y * b);
    points.Add(last);
    // Squared distances are compared, and the 0.5 lets a point just short of the full width
    // through. With w 6 and b 1.12 the limit is 35.5: the points listed at x 1.829, 3.566 and
    // 5.214 are dropped, and the one at 6.775 is kept and becomes the new reference.
    const float minimum = w * w - 0.5f;
    for (size_t i = 1; i < sizeof(INK_PREVIEW_PTS) / sizeof(INK_PREVIEW_PTS[0]); ++i) {
        const PointF point(INK_PREVIEW_PTS[i].X * b, INK_PREVIEW_PTS[i].Y * b);
        const float dx = point.X - last.X;
        const float dy = point.Y - last.Y;
        if (dx * dx + dy * dy >= minimum) {
            points.Add(point);
            last = point;
        }
    }
    object->InitializeAnnotationFromVectorList(points);
}

void previewShape(IAnnotation4Base* object)
{
    const LONG width = readWidth(object);
    // Width 10 becomes about 5.7 and is stored as 5. The returned width is not needed, as the
    // shape is scaled without regard to its stroke.
    putWidth(object, std::log(static_cast<float>(width)) / std::log(1.5f));

    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    const float w = right - left;
    const float h = bottom - top;
    // A shape without extent has no proportions to keep.
    if (w <= 0 && h <= 0)
        return;
    // The longer side becomes 26 and the other keeps its ratio: 100 by 50 gives 26 by 13. After
    // the check above the longer side is greater than zero, so it can be the divisor.
    if (w >= h)
        object->put_RawPosition(0, 0, kShapeSide, kShapeSide * h / w, true);
    else
        object->put_RawPosition(0, 0, kShapeSide * w / h, kShapeSide, true);
}

void layOutSample(IAnnotation4Base* object, const CAtlString& sample, const CFontInfo& font, float size)
{
    // The copy leaves the caller's font as it was. At size 36 the two letters of Aa are given 288
    // by 144 to lay out in.
    CFontInfo sized = font;
    sized.m_fSize = size;
    const int side = 4 * static_cast<int>(size);
    CTextHelper::SetText(object, sample, &sized, side * sample.GetLength(), side, true);
}

void measureSample(IAnnotation4Base* object, float size, float& width, float& height)
{
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    // One font size is taken off the width; previewText adds it back, scaled, for the sample Aa.
    width = right - left - size;
    height = bottom - top;
}

void previewText(IAnnotation4Base* object)
{
    CFontInfoProp fontProp(kFontInfo);
    object->GetProperty(&fontProp);
    const CFontInfo font = fontProp.GetValue();
    const float s = font.m_fSize;

    const bool first = sameScale < 0.001f;
    // The scale is measured at size 36 or more, so a small font in the first preview does not fix
    // too large a scale.
    const float z = first && s < kTextHeight ? kTextHeight : s;
    const CAtlString sample(GetTranslatedString("Aa", "First letter of the alphabet to be displayed on Text toolbar"));
    layOutSample(object, sample, font, z);
    float w = 0, h = 0;
    measureSample(object, z, w, h);

    if (first) {
        // If size 36 measures 40 by 45, the scale is min(1.2, 0.8) = 0.8. A font of 18 is then
        // laid out again at its own size, and 20 by 22.5 measured there becomes 16 by 18.
        sameScale = std::min(kTextWidth / w, kTextHeight / h);
        if (s < kTextHeight) {
            layOutSample(object, sample, font, s);
            measureSample(object, s, w, h);
            w *= sameScale;
            h *= sameScale;
        } else {
            w = kTextWidth;
            h = kTextHeight;
        }
    }

    if (sample != CAtlString(L"Aa")) {
        object->put_RawPosition(0, 0, 0.9f * w, 0.9f * h, true);
        return;
    }
    w += s * sameScale;
    h *= 1.1f;
    object->put_RawPosition(2, -2, w + 2, h - 2, true);
}

} // namespace

// Kinds not listed, such as the eraser, leave the object untouched, and a null object is ignored.
void ToolbarUtils::GenerateToolPreview(TOOL kind, CComPtr<IAnnotation4Base>& object)
{
    if (!object)
        return;
    switch (kind) {
    case TOOL_PEN:
    case TOOL_CALLIGRAPHIC:
    case TOOL_HILIGHTER:
    case TOOL_FANCYPEN:
    case TOOL_STRAIGHTLINE:
    case TOOL_CURVELINE:
        previewLine(kind, object);
        break;
    case TOOL_SHAPE:
    case TOOL_REGULARPOLYGON:
    case TOOL_IRREGULARPOLYGON:
        previewShape(object);
        break;
    case TOOL_TEXT:
        previewText(object);
        break;
    default:
        break;
    }
}

// The document must not be null. Info that matches none of the known versions counts as not older.
bool ToolbarUtils::IsDocumentOlderThanCurrentVersion(const boost::shared_ptr<OvlDocumentModel>& document)
{
    using namespace ToolbarConstants;
    const CAtlString info = document->GetInfo();
    if (info.Compare(FS_OVL_TOOLBAR_DOCUMENT_INFO_VERSION_CURRENT) == 0)
        return false;
    for (const CAtlString* older : {&FS_OVL_TOOLBAR_DOCUMENT_INFO_VERSION_1, &FS_OVL_TOOLBAR_DOCUMENT_INFO_VERSION_2,
                                    &FS_OVL_TOOLBAR_DOCUMENT_INFO_VERSION_3, &FS_OVL_TOOLBAR_DOCUMENT_INFO_VERSION_4})
        if (info.Compare(*older) == 0)
            return true;
    return false;
}

// UpgradeToolbarDocument overwrites the info compared here, so this has to be asked before an
// upgrade. A null document answers false.
bool ToolbarUtils::IsDocumentCreatedByMathFolioset(boost::shared_ptr<OvlDocumentModel>& document)
{
    return document && document->GetInfo().Compare(ToolbarConstants::FS_OVL_TOOLBAR_DOCUMENT_INFO_VERSION_4) == 0;
}

void ToolbarUtils::UpgradeToolbarDocument(boost::shared_ptr<OvlDocumentModel>& document)
{
    using namespace ToolbarConstants;
    const CAtlString info = document->GetInfo();
    if (info.Compare(FS_OVL_TOOLBAR_DOCUMENT_INFO_VERSION_1) == 0 ||
        info.Compare(FS_OVL_TOOLBAR_DOCUMENT_INFO_VERSION_2) == 0) {
        // Highlighters and curved lines have no row of their own: UpgradeScrollingToolbar adds
        // them to the pens and the line toolbar.
        const std::pair<const CAtlString*, TOOL> contextual[] = {
            {&ID_PENS_TOOLBAR, TOOL_PEN},
            {&ID_CALLIGRAPHIC_TOOLBAR, TOOL_CALLIGRAPHIC},
            {&ID_FANCYPENS_TOOLBAR, TOOL_FANCYPEN},
            {&ID_ERASER_TOOLBAR, TOOL_ERASER},
            {&ID_LINE_TOOLBAR, TOOL_STRAIGHTLINE},
            {&ID_SHAPE_TOOLBAR, TOOL_SHAPE},
            {&ID_REGULAR_POLYGON_TOOLBAR, TOOL_REGULARPOLYGON},
            {&ID_TEXT_TOOLBAR, TOOL_TEXT},
            {&ID_MATHTOOLS_TOOLBAR, TOOL_MEASUREMENT}};
        for (const auto& row : contextual) {
            boost::shared_ptr<OvlScrollingToolbarModel> toolbar =
                boost::dynamic_pointer_cast<OvlScrollingToolbarModel>(document->GetWidgetWithId(*row.first));
            UpgradeScrollingToolbar(info, toolbar, row.second);
        }
    }
    // Stamped whatever version came in; a second run then leaves the toolbars alone.
    document->SetInfo(FS_OVL_TOOLBAR_DOCUMENT_INFO_VERSION_CURRENT);
}

void ToolbarUtils::UpgradeScrollingToolbar(CAtlString info, boost::shared_ptr<OvlScrollingToolbarModel>& toolbar,
                                           TOOL tool)
{
    using namespace ToolbarConstants;
    if (!toolbar)
        return;
    // Version 1 goes through both steps: this one, then the new previews it shares with version 2.
    if (info.Compare(FS_OVL_TOOLBAR_DOCUMENT_INFO_VERSION_1) == 0) {
        toolbar->SetClosable(true);
        boost::shared_ptr<OvlToolbarModel> inner = toolbar->GetToolbar();
        if (!inner)
            return;
        for (const boost::shared_ptr<OvlWidgetModel>& widget : *inner->Widgets())
            if (boost::dynamic_pointer_cast<OvlToggleButtonModel>(widget))
                widget->SetLabel(CAtlString());
    }
    if (info.Compare(FS_OVL_TOOLBAR_DOCUMENT_INFO_VERSION_1) != 0 &&
        info.Compare(FS_OVL_TOOLBAR_DOCUMENT_INFO_VERSION_2) != 0)
        return;

    boost::shared_ptr<OvlToolbarModel> inner = toolbar->GetToolbar();
    if (!inner)
        return;
    CAtlArray<boost::shared_ptr<CDrawingTool>> tools;
    CAtlArray<boost::shared_ptr<CDrawingTool>> secondTools;
    // Without a tool manager both lists stay empty and the buttons keep their pictures.
    if (pGlobalToolManager_G) {
        pGlobalToolManager_G->GetCopyOfToolsForMenu(tool, tools);
        if (tool == TOOL_PEN)
            pGlobalToolManager_G->GetCopyOfToolsForMenu(TOOL_HILIGHTER, secondTools);
        else if (tool == TOOL_STRAIGHTLINE)
            pGlobalToolManager_G->GetCopyOfToolsForMenu(TOOL_CURVELINE, secondTools);
    }

    const OvlWidgetList widgets = *inner->Widgets();
    for (size_t i = 0; i < widgets.size(); ++i) {
        auto button = boost::dynamic_pointer_cast<OvlToggleButtonModel>(widgets[i]);
        if (!button || button->Widgets()->empty())
            continue;
        auto preview = boost::dynamic_pointer_cast<OvlAnnotationModel>(button->Widgets()->front());
        if (!preview)
            continue;
        // A button past both lists has no tool to show and keeps its picture.
        boost::shared_ptr<CDrawingTool> drawing;
        // The two lists are read as one, by the widget's position counted from 0: with 5 pens and
        // 3 highlighters, position 6 takes highlighter 1 and position 8 takes none. The
        // subtraction cannot wrap, as i is at least the first count there.
        if (i < tools.GetCount())
            drawing = tools[i];
        else if (i - tools.GetCount() < secondTools.GetCount())
            drawing = secondTools[i - tools.GetCount()];
        if (!drawing)
            continue;
        CComPtr<IAnnotation4Base> object = drawing->CreateToolPrototype(boost::shared_ptr<ITempFileManager>());
        if (!object)
            continue;
        // The tool's own type is passed, not the toolbar's, since the second list holds
        // highlighters or curved lines. The object is changed in place, so this has to come before
        // its XML is generated.
        GenerateToolPreview(drawing->GetCurrentToolType(), object);
        CAtlStringA xml;
        if (SUCCEEDED(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, xml, XSAVE(0))))
            preview->SetAnnotation(xml);
    }
}
