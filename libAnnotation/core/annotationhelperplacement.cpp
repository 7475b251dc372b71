// Placement of objects, copies of common property groups, one object as an
// SVG file, the objects of a table's cells and erased-object fragments.
#include "annotationhelper.h"

#include <cmath>

#include "AnnProp.h"
#include "Annotationcollection.h"
#include "FakeAnnotation4List.h"
#include "IAnnotation4Table.h"
#include "createorvelxmlwriter.h"

namespace {

// The gap between an anchor and the object placed beside it.
const float kBesideGap = 80.0f;
// Points closer than this in x are not split further.
const int kMiddleSplitDistance = 75;

} // namespace

PointF CAnnotationManipulator::GetAnnotationCenter(IAnnotation4Base* object)
{
    if (object == nullptr)
        return PointF(0.0f, 0.0f);
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    object->get_RawPosition(&left, &top, &right, &bottom);
    return PointF((left + right) * 0.5f, (top + bottom) * 0.5f);
}

// Scaling is about the page origin, so the object moves as well as grows: factor 2 turns 10 to 30
// into 20 to 60.
void CAnnotationManipulator::ScaleAnnotation(IAnnotation4Base* object, float factor)
{
    if (object == nullptr)
        return;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    object->get_RawPosition(&left, &top, &right, &bottom);
    object->put_RawPosition(left * factor, top * factor, right * factor, bottom * factor, true);
}

void CAnnotationManipulator::PositionAnnotationRelativeToLeftOrRight(const CComPtr<IAnnotation4Base>& anchor,
                                                                     const CComPtr<IAnnotation4Base>& object,
                                                                     const SizeF& pageSize)
{
    if (!anchor || !object)
        return;
    float aL = 0.0f, aT = 0.0f, aR = 0.0f, aB = 0.0f;
    anchor->get_RawPosition(&aL, &aT, &aR, &aB);
    float oL = 0.0f, oT = 0.0f, oR = 0.0f, oB = 0.0f;
    object->get_RawPosition(&oL, &oT, &oR, &oB);
    const float w = oR - oL;
    const float h = oB - oT;

    float left;
    // Left of the anchor comes first, then the right. If neither has room, the last two branches
    // compare the overlap at each page edge, ignoring the gap, and take the side with less. On a
    // page 800 wide with w 300 and the anchor from 200 to 700, 200 on the right exceeds 100 on the
    // left, so left becomes 80.
    if (aL - w - kBesideGap >= 0.0f)
        left = aL - w - kBesideGap;
    else if (pageSize.Width > aR + w + kBesideGap)
        left = aR + kBesideGap;
    else if (aR - (pageSize.Width - w) > w - aL)
        left = kBesideGap;
    else
        left = pageSize.Width - w - kBesideGap;

    // Centred on the anchor first, then aligned with its top or bottom edge if that leaves the
    // page. The bottom test sees the corrected top and so has the last word.
    float top = aT + 0.5f * (aB - aT) - 0.5f * h;
    if (top < 0.0f)
        top = aT;
    if (top + h > pageSize.Height)
        top = aB - h;

    object->put_RawPosition(left, top, left + w, top + h, true);
}

void CAnnotationManipulator::CopyAnnotationProperties(CComPtr<IAnnotation4Base> source,
                                                      CComPtr<IAnnotation4Base> target, bool position, bool locks,
                                                      bool links)
{
    if (!source || !target)
        return;

    // A property is written only after a successful read, so a source that fails to give one
    // leaves the target's value alone.
    auto copyIfRead = [&](CAnnProp& property) {
        if (SUCCEEDED(source->GetProperty(&property)))
            target->PutProperty(property);
    };

    if (links) {
        CStringProp link(PROPID_LINK);
        copyIfRead(link);
        // The sound pair goes across whatever the read gave, so a source
        // without a sound clears the target's.
        CStringProp sound(PROPID_SOUND);
        source->GetProperty(&sound);
        target->PutProperty(sound);
        CLongProp soundLaunch(PROPID_SOUNDLAUNCH);
        source->GetProperty(&soundLaunch);
        target->PutProperty(soundLaunch);
    }

    CBoolProp themeText(PROPID_THEMETEXT);
    copyIfRead(themeText);
    CLongProp transparency(PROPID_TRANSPARENCY);
    // Only S_OK counts here, so another success code such as S_FALSE leaves the target's
    // transparency as it is.
    if (source->GetProperty(&transparency) == S_OK)
        target->PutProperty(transparency);
    target->put_Rotation(source->get_Rotation(), nullptr);
    CBoolProp flipHorizontal(PROPID_FLIPHORIZONTAL);
    copyIfRead(flipHorizontal);
    CBoolProp flipVertical(PROPID_FLIPVERTICAL);
    copyIfRead(flipVertical);

    // The box is written after rotation and flips, so any change they make to it is overwritten.
    if (position) {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
        source->get_RawPosition(&left, &top, &right, &bottom);
        target->put_RawPosition(left, top, right, bottom, true);
    }

    // The launch setting of the link travels with the locks, not with the link.
    if (locks) {
        CBoolProp cloner(PROPID_CLONER);
        copyIfRead(cloner);
        CLongProp lockFlags(PROPID_LOCKFLAGS);
        copyIfRead(lockFlags);
        CLongProp linkLaunch(PROPID_LINKLAUNCH);
        copyIfRead(linkLaunch);
    }
}

HRESULT CAnnotationManipulator::SaveAnnotationToSVGFile(IAnnotation4Base* object, const COrvelFilePath& path,
                                                        XSAVE mode)
{
    // S_FALSE passes as success, yet no file is created.
    if (object == nullptr)
        return S_FALSE;
    CComPtr<IORVELXMLWriter> writer;
    HRESULT hr = IORVELXMLWriter::CreateORVELXMLWriter(&writer, path);
    if (FAILED(hr))
        return hr;
    if (!writer)
        return E_FAIL;
    hr = writer->OutputXMLHeader();
    if (FAILED(hr))
        return hr;

    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    object->get_RawPosition(&left, &top, &right, &bottom);
    const float width = right - left;
    const float height = bottom - top;
    writer->startElement("svg");
    writer->WriteFloatAttribute("width", width);
    writer->WriteFloatAttribute("height", height);

    // The object is moved to the origin so that its coordinates fit the svg size, then moved back
    // whether or not saving worked; for that reason the result is looked at only afterwards.
    object->put_RawPosition(0.0f, 0.0f, width, height, true);
    HRESULT saved = object->SaveToXML(mode, writer, 0);
    object->put_RawPosition(left, top, right, bottom, true);

    writer->endElement("svg");
    // Closing reports a final flush that did not reach the disk.
    HRESULT closed = writer->Close();
    // A failed save is reported before a failed close, and other success codes are turned into
    // S_OK.
    if (FAILED(saved))
        return saved;
    return FAILED(closed) ? closed : S_OK;
}

CComPtr<IAnnotation4List> CAnnotationManipulator::MakeList(IUnknown* object)
{
    // The query fills the raw pointer of an empty smart pointer, which then owns the reference;
    // null or an object that is no list gives an empty result.
    CComPtr<IAnnotation4List> list;
    if (object != nullptr)
        object->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&list.p));
    return list;
}

void CAnnotationManipulator::GetSubAnnotationInTable(IAnnotation4Base* object, CComPtr<IAnnotation4List>& list)
{
    if (object == nullptr)
        return;
    CComQIPtr<IAnnotation4Table, &UUID_IAnnotation4Table> table(object);
    if (!table)
        return;
    IAnnotation4List* cells = new CFakeAnnotation4List();
    table->QuerySubAnnotations(&cells);
    // Attach adopts the reference without adding one and releases the list held before. For null
    // or an object that is no table, the caller's list is untouched.
    list.Attach(cells);
}

HRESULT CAnnotationManipulator::ReplaceMember(IAnnotation4List* list, IAnnotation4Base* old, IAnnotation4Base* now)
{
    if (list == nullptr || now == nullptr)
        return E_INVALIDARG;
    if (auto* group = dynamic_cast<CoAnnotationCollection*>(list))
        return group->ReplaceMember(old, now);
    // Other lists ask no page.
    const HRESULT inserted = list->InsertAnnotation2(now, int(list->GetIndexForAnnotation(old)));
    // Inserting comes first, so a failure leaves the old member in place. With b replaced by x, a
    // b c becomes a x b c and then a x c.
    if (FAILED(inserted))
        return inserted;
    list->RemoveAnnotation(old);
    return S_OK;
}

HRESULT CAnnotationManipulator::TurnErasedAnnotationIntoFragments(IAnnotation4Base* object,
                                                                  CAnnotationArray& fragments, bool* changed)
{
    if (object == nullptr)
        return S_FALSE;
    bool flag = false;
    HRESULT hr = object->RestoreFromErasing(&flag, fragments);
    if (FAILED(hr))
        return hr;
    if (changed != nullptr)
        *changed = flag;
    return S_OK;
}

PointF CAnnotationManipulator::findMiddle(CAtlArray<PointF>& points, PointF a, PointF b)
{
    // The middle is returned without being added; the inner middles are added, those of the halves
    // before their parent. For x from 0 to 200 the array receives 25, 75, 50, 125, 175, 150, and
    // 100 is returned. Only x counts, so a vertical line is not split.
    PointF middle((a.X + b.X) * 0.5f, (a.Y + b.Y) * 0.5f);
    if (static_cast<int>(std::fabs(a.X - b.X)) >= kMiddleSplitDistance) {
        points.Add(findMiddle(points, a, middle));
        points.Add(findMiddle(points, middle, b));
    }
    return middle;
}
