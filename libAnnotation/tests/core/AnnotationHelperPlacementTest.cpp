#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "AnnProp.h"
#include "AnnotationListTestSupport.h"
#include "FakeAnnotation4List.h"
#include "IAnnotation4Table.h"
#include "annotationhelper.h"

namespace {

struct RelativePlacementCase {
    const char* name;
    RectF anchor;  // left, top, width, height
    SizeF object;
    SizeF page;
    float left;
    float top;
};

} // namespace

TEST(AnnotationPlacement, PlacesBesideTheAnchorByTheFirstRuleThatHolds)
{
    const RelativePlacementCase cases[] = {
        // Room on the left: left edge at aL - w - 80; centred vertically.
        {"left", RectF(300, 100, 100, 100), SizeF(50, 40), SizeF(1000, 800), 170, 130},
        // Near the left edge, room on the right: aR + 80.
        {"right", RectF(20, 100, 100, 100), SizeF(50, 40), SizeF(1000, 800), 200, 130},
        // Too narrow on both sides, anchor right of the middle: 80 in.
        {"narrow, more room left", RectF(110, 100, 100, 100), SizeF(150, 40), SizeF(300, 800), 80, 130},
        // Too narrow on both sides, anchor left of the middle: page edge.
        {"narrow, more room right", RectF(60, 100, 100, 100), SizeF(150, 40), SizeF(300, 800), 70, 130},
        // Taller than the room above the anchor's middle: starts at its top.
        {"above page top", RectF(300, 10, 100, 20), SizeF(50, 100), SizeF(1000, 800), 170, 10},
        // Then running past the page bottom: ends at the anchor's bottom.
        {"past page bottom", RectF(300, 10, 100, 20), SizeF(50, 100), SizeF(1000, 90), 170, -70},
        // Centred but running past the page bottom.
        {"bottom", RectF(300, 700, 100, 80), SizeF(50, 200), SizeF(1000, 800), 170, 580},
    };
    for (const RelativePlacementCase& c : cases) {
        CComPtr<IAnnotation4Base> anchor = Hold(new CBoxAnnotation(c.anchor));
        CComPtr<IAnnotation4Base> object = NewBox(5, 5, 5 + c.object.Width, 5 + c.object.Height);
        CAnnotationManipulator::PositionAnnotationRelativeToLeftOrRight(anchor, object, c.page);
        EXPECT_TRUE(RectFIs(AsFake(object)->Bounds(), c.left, c.top, c.object.Width, c.object.Height)) << c.name;
    }
}

TEST(AnnotationPlacement, CentreAndScaleUseTheRawPosition)
{
    CComPtr<IAnnotation4Base> box = NewBox(10, 20, 30, 60);
    PointF centre = CAnnotationManipulator::GetAnnotationCenter(box);
    EXPECT_FLOAT_EQ(centre.X, 20.0f);
    EXPECT_FLOAT_EQ(centre.Y, 40.0f);
    centre = CAnnotationManipulator::GetAnnotationCenter(nullptr);
    EXPECT_EQ(centre.X, 0.0f);
    EXPECT_EQ(centre.Y, 0.0f);

    CAnnotationManipulator::ScaleAnnotation(box, 1.5f);
    EXPECT_TRUE(RectFIs(AsFake(box)->Bounds(), 15, 30, 30, 60));
    CAnnotationManipulator::ScaleAnnotation(nullptr, 2.0f);
}

namespace {

CComPtr<IAnnotation4Base> NewDecoratedSource()
{
    CComPtr<IAnnotation4Base> source = NewBox(1, 2, 3, 4);
    source->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"http://example.org/")));
    source->PutProperty(CStringProp(PROPID_SOUND, CAtlString(L"sound.mp3")));
    source->PutProperty(CLongProp(PROPID_SOUNDLAUNCH, 1));
    source->PutProperty(CBoolProp(PROPID_THEMETEXT, true));
    source->PutProperty(CLongProp(PROPID_TRANSPARENCY, 100));
    source->put_Rotation(30.0f, nullptr);
    source->PutProperty(CBoolProp(PROPID_FLIPHORIZONTAL, true));
    source->PutProperty(CBoolProp(PROPID_FLIPVERTICAL, true));
    source->PutProperty(CBoolProp(PROPID_CLONER, true));
    source->PutProperty(CLongProp(PROPID_LOCKFLAGS, 0x10));
    source->PutProperty(CLongProp(PROPID_LINKLAUNCH, 1));
    return source;
}

template <class Record, class Value>
Value Read(IAnnotation4Base* object, PROPERTYID id)
{
    Record record(id);
    object->GetProperty(&record);
    return record.m_value;
}

} // namespace

TEST(AnnotationPlacement, CopyWithoutFlagsStillCopiesThemeTransparencyRotationAndFlips)
{
    CComPtr<IAnnotation4Base> source = NewDecoratedSource();
    CComPtr<IAnnotation4Base> target = NewBox(50, 50, 60, 60);
    CAnnotationManipulator::CopyAnnotationProperties(source, target, false, false, false);

    EXPECT_TRUE((Read<CBoolProp, bool>(target, PROPID_THEMETEXT)));
    EXPECT_EQ(AsFake(target)->Alpha(), 100);
    EXPECT_EQ(target->get_Rotation(), 30.0f);
    EXPECT_TRUE(AsFake(target)->FlipHorizontal());
    EXPECT_TRUE(AsFake(target)->FlipVertical());
    // Not copied without their flags.
    EXPECT_TRUE(AsFake(target)->Link().IsEmpty());
    EXPECT_FALSE(AsFake(target)->Cloner());
    EXPECT_EQ(AsFake(target)->LockFlags(), 0);
    EXPECT_TRUE(RectFIs(AsFake(target)->Bounds(), 50, 50, 10, 10));
}

TEST(AnnotationPlacement, CopyWithEveryFlagCopiesLinksPositionAndLocks)
{
    CComPtr<IAnnotation4Base> source = NewDecoratedSource();
    CComPtr<IAnnotation4Base> target = NewBox(50, 50, 60, 60);
    CAnnotationManipulator::CopyAnnotationProperties(source, target, true, true, true);

    EXPECT_EQ(Str(AsFake(target)->Link()), "http://example.org/");
    EXPECT_EQ(Str((Read<CStringProp, CAtlString>(target, PROPID_SOUND))), "sound.mp3");
    EXPECT_EQ(AsFake(target)->SoundLaunch(), 1u);
    EXPECT_TRUE(RectFIs(AsFake(target)->Bounds(), 1, 2, 2, 2));
    EXPECT_TRUE(AsFake(target)->Cloner());
    EXPECT_EQ(AsFake(target)->LockFlags(), 0x10);
    EXPECT_EQ(AsFake(target)->LinkLaunch(), 1u);
}

TEST(AnnotationPlacement, CopyOfLinksFromAnObjectWithoutSoundClearsTheTargetsSound)
{
    CComPtr<IAnnotation4Base> source = NewBox(0, 0, 1, 1);
    CComPtr<IAnnotation4Base> target = NewBox(0, 0, 1, 1);
    target->PutProperty(CStringProp(PROPID_SOUND, CAtlString(L"old.mp3")));
    CAnnotationManipulator::CopyAnnotationProperties(source, target, false, false, true);
    EXPECT_TRUE((Read<CStringProp, CAtlString>(target, PROPID_SOUND)).IsEmpty());
}

namespace {

// Records where it stood while it wrote itself.
class CPositionRecordingAnnotation : public CFakeAnnotation
{
public:
    CPositionRecordingAnnotation() : CFakeAnnotation(nullptr) {}
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override
    {
        boundsWhileSaving = Bounds();
        modeWhileSaving = mode;
        return CFakeAnnotation::SaveToXML(mode, writer, page);
    }
    RectF boundsWhileSaving;
    XSAVE modeWhileSaving = XSAVE_NORMAL;
};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

TEST(AnnotationPlacement, SvgFileHoldsTheObjectAtTheOriginAndTheObjectGoesBack)
{
    QTemporaryDir dir;
    QString path = dir.path() + "/item.svg";
    CPositionRecordingAnnotation* recorder = new CPositionRecordingAnnotation();
    CComPtr<IAnnotation4Base> object = Hold(recorder);
    recorder->SetBounds(RectF(100, 200, 40.5f, 30));

    EXPECT_EQ(CAnnotationManipulator::SaveAnnotationToSVGFile(object, COrvelFilePath(FromQ(path)), XSAVE_GALLERY),
              S_OK);
    EXPECT_TRUE(RectFIs(recorder->boundsWhileSaving, 0, 0, 40.5f, 30));
    EXPECT_EQ(recorder->modeWhileSaving, XSAVE_GALLERY);
    EXPECT_TRUE(RectFIs(recorder->Bounds(), 100, 200, 40.5f, 30));

    QByteArray text = ReadAll(path);
    EXPECT_TRUE(text.startsWith("<?xml")) << text.constData();
    EXPECT_TRUE(text.contains("<svg width=\"40.50\" height=\"30.00\"><rect")) << text.constData();
    EXPECT_TRUE(text.trimmed().endsWith("</svg>")) << text.constData();
}

TEST(AnnotationPlacement, SvgFileFailuresAreReportedAndThePositionRestored)
{
    QTemporaryDir dir;
    EXPECT_EQ(CAnnotationManipulator::SaveAnnotationToSVGFile(nullptr, COrvelFilePath(FromQ(dir.path() + "/a.svg")),
                                                              XSAVE_NORMAL),
              S_FALSE);
    EXPECT_FALSE(QFile::exists(dir.path() + "/a.svg"));

    CComPtr<IAnnotation4Base> object = NewBox(10, 10, 20, 20);
    AsFake(object)->failSave = true;
    EXPECT_EQ(CAnnotationManipulator::SaveAnnotationToSVGFile(object, COrvelFilePath(FromQ(dir.path() + "/b.svg")),
                                                              XSAVE_NORMAL),
              E_FAIL);
    EXPECT_TRUE(RectFIs(AsFake(object)->Bounds(), 10, 10, 10, 10));

    AsFake(object)->failSave = false;
    HRESULT hr = CAnnotationManipulator::SaveAnnotationToSVGFile(
        object, COrvelFilePath(FromQ(dir.path() + "/missing/folder/c.svg")), XSAVE_NORMAL);
    EXPECT_TRUE(FAILED(hr));
    EXPECT_TRUE(RectFIs(AsFake(object)->Bounds(), 10, 10, 10, 10));

    // A small file that never reaches a full disk is no saved file.
    if (QFile::exists("/dev/full")) {
        hr = CAnnotationManipulator::SaveAnnotationToSVGFile(object, COrvelFilePath(L"/dev/full"), XSAVE_NORMAL);
        EXPECT_TRUE(FAILED(hr));
        EXPECT_TRUE(RectFIs(AsFake(object)->Bounds(), 10, 10, 10, 10));
    }
}

namespace {

// A table whose cells hold the objects given.
class CFakeTable : public CFakeAnnotation, public IAnnotation4Table
{
public:
    CFakeTable() : CFakeAnnotation(nullptr, ANNOTATION_TABLE) {}
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override
    {
        if (riid == UUID_IAnnotation4Table) {
            *ppvObject = static_cast<IAnnotation4Table*>(this);
            AddRef();
            return S_OK;
        }
        return CFakeAnnotation::QueryInterface(riid, ppvObject);
    }
    ULONG AddRef() override { return CFakeAnnotation::AddRef(); }
    ULONG Release() override { return CFakeAnnotation::Release(); }
    HRESULT QuerySubAnnotations(IAnnotation4List** list) override
    {
        for (size_t i = 0; i < cells.GetCount(); ++i)
            (*list)->InsertAnnotation(cells[i], -1);
        return S_OK;
    }
    CAnnotationArray cells;
};

// An object that erasing breaks into the given pieces.
class CErasableAnnotation : public CFakeAnnotation
{
public:
    CErasableAnnotation() : CFakeAnnotation(nullptr) {}
    HRESULT RestoreFromErasing(bool* changed, CAnnotationArray& pieces) override
    {
        if (FAILED(result))
            return result;
        *changed = true;
        pieces.Add(NewBox(0, 0, 1, 1));
        pieces.Add(NewBox(1, 1, 2, 2));
        return result;
    }
    HRESULT result = S_OK;
};

} // namespace

TEST(AnnotationPlacement, TableCellsComeAsALooseList)
{
    CFakeTable* table = new CFakeTable();
    CComPtr<IAnnotation4Base> held = Hold(table);
    table->cells.Add(NewBox(0, 0, 1, 1));
    table->cells.Add(NewBox(0, 0, 1, 1));

    CComPtr<IAnnotation4List> list;
    CAnnotationManipulator::GetSubAnnotationInTable(held, list);
    ASSERT_TRUE(!!list);
    EXPECT_EQ(list->GetCount(), 2u);
    EXPECT_TRUE(list->GetSubAnnotationByIndex(1) == table->cells[1].p);
    ULONG count = list->AddRef();
    EXPECT_EQ(count, 2u);  // the caller's one reference, plus this one
    list->Release();
    EXPECT_EQ(table->RefCount(), 1u);

    // A non-table and a null object leave the output as it was.
    CComPtr<IAnnotation4Base> plain = NewBox(0, 0, 1, 1);
    IAnnotation4List* before = list;
    CAnnotationManipulator::GetSubAnnotationInTable(plain, list);
    CAnnotationManipulator::GetSubAnnotationInTable(nullptr, list);
    EXPECT_TRUE(list == before);
}

TEST(AnnotationPlacement, ErasedFragmentsAndTheChangedFlag)
{
    CErasableAnnotation* erasable = new CErasableAnnotation();
    CComPtr<IAnnotation4Base> object = Hold(erasable);
    CAnnotationArray fragments;
    bool changed = false;
    EXPECT_EQ(CAnnotationManipulator::TurnErasedAnnotationIntoFragments(object, fragments, &changed), S_OK);
    EXPECT_TRUE(changed);
    EXPECT_EQ(fragments.GetCount(), 2u);

    changed = false;
    EXPECT_EQ(CAnnotationManipulator::TurnErasedAnnotationIntoFragments(nullptr, fragments, &changed), S_FALSE);
    EXPECT_FALSE(changed);

    erasable->result = E_OUTOFMEMORY;
    EXPECT_EQ(CAnnotationManipulator::TurnErasedAnnotationIntoFragments(object, fragments, &changed),
              E_OUTOFMEMORY);
    EXPECT_FALSE(changed);
}

TEST(AnnotationPlacement, FindMiddleSplitsWhileTheXDistanceIsAtLeast75)
{
    CAtlArray<PointF> points;
    PointF middle = CAnnotationManipulator::findMiddle(points, PointF(0, 0), PointF(74.9f, 1000));
    EXPECT_FLOAT_EQ(middle.X, 37.45f);
    EXPECT_FLOAT_EQ(middle.Y, 500.0f);
    EXPECT_EQ(points.GetCount(), 0u);

    // Exactly 75 apart (in either direction) splits once.
    middle = CAnnotationManipulator::findMiddle(points, PointF(75, 0), PointF(0, 40));
    EXPECT_FLOAT_EQ(middle.X, 37.5f);
    ASSERT_EQ(points.GetCount(), 2u);
    // Post-order: the first half's middle, then the second half's.
    EXPECT_FLOAT_EQ(points[0].X, 56.25f);
    EXPECT_FLOAT_EQ(points[0].Y, 10.0f);
    EXPECT_FLOAT_EQ(points[1].X, 18.75f);
    EXPECT_FLOAT_EQ(points[1].Y, 30.0f);

    // 150 apart: both halves are 75 apart and split once more.
    points.RemoveAll();
    CAnnotationManipulator::findMiddle(points, PointF(0, 0), PointF(150, 0));
    ASSERT_EQ(points.GetCount(), 6u);
    const float expected[] = {18.75f, 56.25f, 37.5f, 93.75f, 131.25f, 112.5f};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(points[i].X, expected[i]) << i;
}
