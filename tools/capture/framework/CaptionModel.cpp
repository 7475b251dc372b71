#include "CaptionModel.h"

#include "LayoutReading.h"

CCaptionModel::CCaptionModel(bool closeBox, bool minimize, bool collapse, int closeBoxSize, int minimizeSize,
                             int collapseSize, int top, int bottom, int right, int left, bool isVertical)
    : Top(top), Bottom(bottom), Left(left), Right(right), CloseBox(closeBox), Minimize(minimize),
      Collapse(collapse), CloseBoxSize(closeBoxSize), MinimizeSize(minimizeSize), CollapseSize(collapseSize),
      vertical(isVertical)
{
}

CCaptionModel* CCaptionModel::BuildModelFromNode(TiXmlElement* element, bool swap)
{
    if (!element)
        return nullptr;
    using namespace layoutreading;
    bool vertical = ReadText(element, "Direction", CAtlString()).CompareNoCase(L"Vertical") == 0;
    return new CCaptionModel(ReadBool(element, "CloseBox", false), ReadBool(element, "Minimize", false),
                             ReadBool(element, "Collapse", false), ReadInt(element, "CloseBoxSize", 0),
                             ReadInt(element, "MinimizeSize", 0), ReadInt(element, "CollapseSize", 0),
                             ReadInt(element, "Top", 0), ReadInt(element, "Bottom", 0), ReadInt(element, "Right", 0),
                             ReadInt(element, "Left", 0), vertical != swap);
}

void CCaptionModel::AddPropertiesToXML(CAtlString* out)
{
    // The rectangle is worked out by the caption view; only the buttons and
    // the direction are kept in the document.
    if (CloseBox) {
        AppendAttribute(out, L"CloseBox", 1L);
        AppendAttribute(out, L"CloseBoxSize", CloseBoxSize);
    }
    if (Collapse) {
        AppendAttribute(out, L"Collapse", 1L);
        AppendAttribute(out, L"CollapseSize", CollapseSize);
    }
    if (Minimize) {
        AppendAttribute(out, L"Minimize", 1L);
        AppendAttribute(out, L"MinimizeSize", MinimizeSize);
    }
    AppendAttribute(out, L"Direction", CAtlString(vertical ? L"Vertical" : L"Horizontal"));
}

void CCaptionModel::GetBlockDesc(CAtlString* out)
{
    *out = L"Caption";
}

CRect CCaptionModel::GetRect() const
{
    return CRect(Left, Top, Right, Bottom);
}
