/*
 * Checks how an annotation group manages its members: interfaces and reference counts, insertion
 * and removal, bounds and repaint areas, properties, saving, erasing and drawing. NewGroup fills a
 * smart pointer that owns the group and also returns a raw CTestGroup pointer without a reference
 * of its own, so the holder must outlive its use. Members are mostly probes, which answer with
 * preset values and record the calls that reach them, so a test sets up probes, calls the group
 * and then reads the probes back. Kind registration in CAnnotationFactory is static state shared
 * between tests, so tests that need a kind register it and those that need it absent unregister it
 * first.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <tinyxml.h>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "CompoundTestSupport.h"
#include "SDGraphicsContext.h"
#include "SDRegion.h"
#include "annotationhelper.h"

namespace {

const PROPERTYID kLineInflation = 17;
const PROPERTYID kPenInflation = 18;
const PROPERTYID kHasMetafile = 57;

// Reaches the list side of an object through QueryInterface rather than a cast, so it also works
// for objects whose concrete class the test does not know, such as those read from XML. The
// returned pointer owns a reference, which a temporary gives back at the end of the statement.
CComPtr<IAnnotation4List> ListOf(IAnnotation4Base* object)
{
    return CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List>(object);
}

} // namespace

// Pins down the pointer that each supported interface id yields, and that the queries leave the
// reference count balanced.
TEST(AnnotationCollection, AnswersItsObjectAndListInterfacesOnly)
{
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    EXPECT_EQ(group->GetAnnotationType(), ANNOTATION_COLLECTION);

    void* out = nullptr;
    EXPECT_EQ(holder->QueryInterface(UUID_IAnnotation4Base, &out), S_OK);
    // The group has two interface bases, which can sit at different addresses. The void pointer
    // must therefore be compared with the group cast to the exact interface, not with the group
    // pointer itself.
    EXPECT_EQ(out, static_cast<void*>(static_cast<IAnnotation4Base*>(group)));
    static_cast<IUnknown*>(out)->Release();
    EXPECT_EQ(holder->QueryInterface(IID_IUnknown, &out), S_OK);
    // COM identity needs one fixed IUnknown address per object. The group uses its
    // IAnnotation4Base pointer for that.
    EXPECT_EQ(out, static_cast<void*>(static_cast<IAnnotation4Base*>(group)));
    static_cast<IUnknown*>(out)->Release();
    EXPECT_EQ(holder->QueryInterface(UUID_IAnnotation4List, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(static_cast<IAnnotation4List*>(group)));
    // The list interface leads back to the same object.
    void* back = nullptr;
    EXPECT_EQ(static_cast<IAnnotation4List*>(out)->QueryInterface(UUID_IAnnotation4Base, &back), S_OK);
    EXPECT_EQ(back, static_cast<void*>(static_cast<IAnnotation4Base*>(group)));
    static_cast<IUnknown*>(back)->Release();
    static_cast<IUnknown*>(out)->Release();
    // Puts a non-null value in the variable first, so the null found afterwards proves that the
    // failed query cleared it.
    out = &out;
    EXPECT_EQ(holder->QueryInterface(UUID_IAnnotation4Table, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // Back to the holder's single reference: the successful queries each added one and were each
    // released, and the refused query added none.
    EXPECT_EQ(group->RefCount(), 1u);
}

TEST(AnnotationCollection, MakeListGivesTheGroupsListAndNothingForOthers)
{
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    CComPtr<IAnnotation4List> list = CAnnotationManipulator::MakeList(holder);
    EXPECT_EQ(list.p, static_cast<IAnnotation4List*>(group));
    // The returned list pointer owns a reference to the group itself, so the count is 2 while it
    // is held and 1 again after Release.
    EXPECT_EQ(group->RefCount(), 2u);
    list.Release();
    EXPECT_EQ(group->RefCount(), 1u);

    CComPtr<IAnnotation4Base> shape;
    // Attach takes over the reference the new object starts with. Plain assignment would add a
    // second one that nobody releases.
    shape.Attach(new CFakeAnnotation(nullptr));
    EXPECT_TRUE(!CAnnotationManipulator::MakeList(shape));
    // A null object gives a null list, just like an object that is no list, so callers test the
    // result and not the argument.
    EXPECT_TRUE(!CAnnotationManipulator::MakeList(nullptr));
}

TEST(AnnotationCollection, TheFactoryAndTheCollectionMakerGiveEmptyGroups)
{
    // Another test may have left the kind registered. Removing it first makes the null result
    // below meaningful and shows that CreateCollectionObject depends on the registration.
    CAnnotationFactory::UnregisterKind(ANNOTATION_COLLECTION);
    EXPECT_TRUE(!CreateCollectionObject(nullptr));
    EXPECT_TRUE(CoAnnotationCollection::RegisterWithFactory());
    CComPtr<IAnnotation4Base> made = CreateAnnotationObject(ANNOTATION_COLLECTION, nullptr);
    ASSERT_TRUE(!!made);
    EXPECT_EQ(made->GetAnnotationType(), ANNOTATION_COLLECTION);

    CComPtr<IAnnotation4List> list = CreateCollectionObject(nullptr);
    ASSERT_TRUE(!!list);
    EXPECT_EQ(list->GetCount(), 0u);
    // The caller holds the only reference.
    EXPECT_EQ(list->AddRef(), 2u);
    list->Release();

    // A group element reads back into a group.
    TiXmlDocument document;
    document.Parse("<g class='group'><g class='group'><rect x='1' y='1' width='2' height='2'/></g></g>");
    CComPtr<IAnnotation4Base> read;
    CFakeKindRegistration fakes;
    CoAnnotationCollection::RegisterWithFactory();
    EXPECT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLNode(document.RootElement(), nullptr, &read, false, false),
              S_OK);
    ASSERT_TRUE(!!read);
    EXPECT_EQ(read->GetAnnotationType(), ANNOTATION_COLLECTION);
    // The outer group counts the nested group as one member. The rectangle belongs to the inner
    // group and is not lifted into the outer one.
    EXPECT_EQ(ListOf(read)->GetCount(), 1u);
    CAnnotationFactory::UnregisterKind(ANNOTATION_COLLECTION);
}

// Position -1 appends, 0 puts the object in front, and a position past the end appends instead of
// failing. The probes are raster images because their bounds enter the group exactly; the default
// probe kind is widened by its line thickness.
TEST(AnnotationCollection, InsertsByPositionAndKeepsItsBoundsAtItsMembers)
{
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    CComPtr<IAnnotation4Base> shape = NewProbe(0, 0, 10, 10, ANNOTATION_RASTERIMAGE);
    CComPtr<IAnnotation4Base> text = NewProbe(20, 20, 10, 10, ANNOTATION_RASTERIMAGE);
    EXPECT_EQ(group->InsertAnnotation(shape, -1), S_OK);
    EXPECT_TRUE(RectFIs(group->Bounds(), 0, 0, 10, 10));
    EXPECT_EQ(group->InsertAnnotation(text, 0), S_OK);
    EXPECT_TRUE(group->GetSubAnnotationByIndex(0) == text.p);
    EXPECT_TRUE(group->GetSubAnnotationByIndex(1) == shape.p);
    // Union of (0, 0, 10, 10) and (20, 20, 10, 10), whose far corner is (30, 30). The bounds
    // follow an insertion at once, without a separate recalculation.
    EXPECT_TRUE(RectFIs(group->Bounds(), 0, 0, 30, 30));

    CComPtr<IAnnotation4Base> last = NewProbe(0, 0, 1, 1, ANNOTATION_RASTERIMAGE);
    EXPECT_EQ(group->InsertAnnotation(last, 7), S_OK);
    EXPECT_TRUE(group->GetSubAnnotationByIndex(2) == last.p);
    EXPECT_EQ(group->GetCount(), 3u);
    // Valid indexes run from 0 to the count less one. The index equal to the count gives null, not
    // an error code.
    EXPECT_TRUE(!group->GetSubAnnotationByIndex(3));
    // One reference is the local pointer's and one is the group's.
    EXPECT_EQ(AsFake(text)->RefCount(), 2u);
}

// InsertAnnotation asks the object whether it may be grouped, while InsertAnnotation2 skips that
// question. Both still refuse null.
TEST(AnnotationCollection, RefusesObjectsThatMayNotBeGrouped)
{
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    CComPtr<IAnnotation4Base> loner = NewProbe(0, 0, 10, 10);
    AsProbe(loner)->SetGroupable(false);
    EXPECT_EQ(group->InsertAnnotation(loner, -1), E_INVALIDARG);
    EXPECT_EQ(group->GetCount(), 0u);
    // A refused object must not keep a reference from the attempt, or it would leak.
    EXPECT_EQ(AsFake(loner)->RefCount(), 1u);
    EXPECT_EQ(group->InsertAnnotation2(loner, -1), S_OK);
    EXPECT_EQ(group->GetCount(), 1u);

    EXPECT_EQ(group->InsertAnnotation(nullptr, -1), E_INVALIDARG);
    EXPECT_EQ(group->InsertAnnotation2(nullptr, -1), E_INVALIDARG);
    // A group never holds itself.
    EXPECT_EQ(group->InsertAnnotation2(holder, -1), E_INVALIDARG);
    EXPECT_EQ(group->GetCount(), 1u);
}

// Removal drops the member and its reference but leaves the bounds as they were. A caller that
// removes several objects has to finish with RecalculateBoundingRect.
TEST(AnnotationCollection, RemovingLeavesTheBoundsToTheCaller)
{
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    CComPtr<IAnnotation4Base> a = NewProbe(0, 0, 10, 10, ANNOTATION_RASTERIMAGE);
    CComPtr<IAnnotation4Base> b = NewProbe(90, 90, 10, 10, ANNOTATION_RASTERIMAGE);
    group->InsertAnnotation(a, -1);
    group->InsertAnnotation(b, -1);
    CComPtr<IAnnotation4Base> stranger = NewProbe(0, 0, 1, 1);
    // The index is unsigned, so the "not found" answer is -1 seen as the largest 32-bit value.
    // Compare with it before using the result as an index.
    EXPECT_EQ(group->GetIndexForAnnotation(stranger), 0xFFFFFFFFu);
    // S_FALSE is a success code. Callers that test only for failure will not notice that nothing
    // was removed.
    EXPECT_EQ(group->RemoveAnnotation(stranger), S_FALSE);
    EXPECT_EQ(group->RemoveAnnotation(b), S_OK);
    EXPECT_EQ(group->GetCount(), 1u);
    EXPECT_EQ(AsFake(b)->RefCount(), 1u);
    // Still spans both former neighbours, (0, 0) to (100, 100), although only the member at (0, 0,
    // 10, 10) is left.
    EXPECT_TRUE(RectFIs(group->Bounds(), 0, 0, 100, 100));
    EXPECT_EQ(group->RecalculateBoundingRect(true), S_OK);
    EXPECT_TRUE(RectFIs(group->Bounds(), 0, 0, 10, 10));

    EXPECT_EQ(group->RemoveAll(), S_OK);
    EXPECT_EQ(group->GetCount(), 0u);
    EXPECT_EQ(AsFake(a)->RefCount(), 1u);
}

// Copies members from another list into the group. Objects that may not be grouped are passed over
// silently, so the result is S_OK even when fewer arrive than the source holds.
TEST(AnnotationCollection, InsertAnnotationsTakesTheOtherListsGroupableObjects)
{
    CComPtr<IAnnotation4Base> sourceHolder;
    CTestGroup* source = NewGroup(sourceHolder);
    CComPtr<IAnnotation4Base> a = NewProbe(0, 0, 10, 10, ANNOTATION_RASTERIMAGE);
    CComPtr<IAnnotation4Base> b = NewProbe(20, 0, 10, 10, ANNOTATION_RASTERIMAGE);
    source->InsertAnnotation(a, -1);
    source->InsertAnnotation2(b, -1);
    // Switched off only after b is in the source, so the filtering seen below happens while the
    // list is being copied.
    AsProbe(b)->SetGroupable(false);

    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    EXPECT_EQ(group->InsertAnnotations(ListOf(sourceHolder)), S_OK);
    EXPECT_EQ(group->GetCount(), 1u);
    EXPECT_TRUE(group->GetSubAnnotationByIndex(0) == a.p);
    // A null list counts as nothing to insert and succeeds, unlike a null object given to
    // InsertAnnotation, which is E_INVALIDARG.
    EXPECT_EQ(group->InsertAnnotations(nullptr), S_OK);
}

// The search result is told by the return value: S_FALSE with the pointer left null when no member
// has a hint, S_OK with the member otherwise. A member without a hint ahead of the right one does
// not stop the search.
TEST(AnnotationCollection, SnapHintSearchAnswersOneWhenNoMemberHasOne)
{
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    CComPtr<IAnnotation4Base> plain = NewProbe(0, 0, 1, 1);
    group->InsertAnnotation(plain, -1);
    CComPtr<IAnnotation4Base> out;
    EXPECT_EQ(group->FindSubAnnWithSnapInfo(out), S_FALSE);
    EXPECT_TRUE(!out);
    CComPtr<IAnnotation4Base> hinted = NewProbe(0, 0, 1, 1);
    AsProbe(hinted)->SetSnapHint("table");
    group->InsertAnnotation(hinted, -1);
    EXPECT_EQ(group->FindSubAnnWithSnapInfo(out), S_OK);
    EXPECT_TRUE(out == hinted.p);
}

TEST(AnnotationCollection, RepaintsTheReachOfItsWidestLine)
{
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    CComPtr<IAnnotation4Base> thin = NewProbe(100, 100, 50, 50);
    CComPtr<IAnnotation4Base> thick = NewProbe(150, 150, 50, 50);
    AsProbe(thin)->longs[PROPID_LINETHICKNESS] = 2;
    AsProbe(thick)->longs[PROPID_LINETHICKNESS] = 6;
    group->InsertAnnotation(thin, -1);
    group->InsertAnnotation(thick, -1);
    // Inflation 3 (half of 6): the members grown by 1.5.
    EXPECT_TRUE(RectFIs(group->Bounds(), 98.5f, 98.5f, 103, 103));

    // 6 x 10 x 0.5 = 30 around the bounds, more than the selection room of
    // 3 + 10 + 3.5: (68.5, 68.5) to (231.5, 231.5), truncated, plus 2.
    EXPECT_TRUE(RectIs(group->get_RedrawRect(false, 1.0f), 68, 68, 233, 233));
    // With handles the selection room is taken twice, and the handles' room
    // (9 left, 32 up, 14 right and down) goes beyond the line's reach.
    EXPECT_TRUE(RectIs(group->get_RedrawRect(true, 1.0f), 60, 37, 247, 247));

    // An empty group repaints like any compound object: selection margin 10
    // and the redraw margin of 11.5.
    CComPtr<IAnnotation4Base> emptyHolder;
    CTestGroup* empty = NewGroup(emptyHolder);
    empty->SetBounds(RectF(0, 0, 10, 10));
    // The margins add up to 21.5. -21.5 is cut towards zero to -21 and 31.5 to 31, and the extra 2
    // given to groups with members is not added here.
    EXPECT_TRUE(RectIs(empty->get_RedrawRect(false, 1.0f), -21, -21, 31, 31));
}

TEST(AnnotationCollection, RepaintAreaOfATurnedGroupCoversItsTurnedCorners)
{
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    // The pointer returned by NewProbe is a temporary, so after this statement the group alone
    // keeps the member alive.
    group->InsertAnnotation(NewProbe(0, 0, 100, 20, ANNOTATION_RASTERIMAGE), -1);
    group->SetRotation(90.0f);
    // Selection room 10 + handle 3.5 = 13.5 on every side of (0, 0, 100, 20),
    // turned about (50, 10): x from 26.5 to 73.5, y from -53.5 to 73.5.
    EXPECT_TRUE(RectIs(group->get_RedrawRect(false, 1.0f), 26, -53, 75, 75));
}

// Shows the split between properties the group stores itself, such as the lock flags, and those it
// hands on to its members, such as thickness, colour and transparency.
TEST(AnnotationCollection, OwnPropertiesStayAndOthersGoToEveryMember)
{
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    CComPtr<IAnnotation4Base> a = NewProbe(0, 0, 10, 10);
    CComPtr<IAnnotation4Base> b = NewProbe(20, 0, 10, 10);
    AsProbe(a)->longs[PROPID_LINETHICKNESS] = 1;
    AsProbe(b)->longs[PROPID_LINETHICKNESS] = 1;
    group->InsertAnnotation(a, -1);
    group->InsertAnnotation(b, -1);

    EXPECT_EQ(group->PutProperty(CLongProp(PROPID_LOCKFLAGS, 4)), S_OK);
    EXPECT_EQ(group->LockFlags(), 4);
    EXPECT_EQ(AsProbe(a)->PutCount(PROPID_LOCKFLAGS), 0);

    EXPECT_EQ(group->PutProperty(CLongProp(PROPID_LINETHICKNESS, 8)), S_OK);
    EXPECT_EQ(AsProbe(a)->longs[PROPID_LINETHICKNESS], 8);
    EXPECT_EQ(AsProbe(b)->longs[PROPID_LINETHICKNESS], 8);
    // The group keeps half of the thickness it has just passed on, 8 / 2 = 4, as its own
    // inflation.
    EXPECT_EQ(group->KeptInflation(), 4.0f);
    CLongProp thickness(PROPID_LINETHICKNESS);
    EXPECT_EQ(group->GetProperty(&thickness), S_OK);
    EXPECT_EQ(thickness.m_value, 8);

    // Disagreeing members: the read fails.
    AsProbe(b)->longs[PROPID_LINETHICKNESS] = 2;
    // A single value can be reported only when the members agree. Here they hold 8 and 2.
    EXPECT_EQ(group->GetProperty(&thickness), E_FAIL);

    // The line colour goes to the members and brings the bounds to them.
    AsFake(a)->SetBounds(RectF(-50, 0, 10, 10));
    group->PutProperty(CColorProp(PROPID_LINECOLOR, 0x0000FF));
    EXPECT_EQ(AsProbe(a)->PutCount(PROPID_LINECOLOR), 1);
    // Widest reach 4 (half of 8): the members grown by 2.
    EXPECT_TRUE(RectFIs(group->Bounds(), -52, -2, 84, 14));

    // Transparency belongs to the members, every one of them.
    group->PutProperty(CLongProp(PROPID_TRANSPARENCY, 10));
    EXPECT_EQ(AsFake(a)->Alpha(), 10);
    EXPECT_EQ(AsFake(b)->Alpha(), 10);
}

TEST(AnnotationCollection, IdentityAndMetafileProperties)
{
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    CAtlString before = group->GUID();
    EXPECT_EQ(group->PutProperty(CStringProp(PROPID_GUID, CAtlString(L"annotation.0123456789ABCDEFGHIJKLMNO"))), S_OK);
    EXPECT_EQ(Str(group->GUID()), "annotation.0123456789ABCDEFGHIJKLMNO");
    // Setting a new GUID moves the previous one into the loaded GUID, so the old identity can
    // still be found.
    EXPECT_TRUE(group->LoadedGUID() == before);
    CStringProp guid(PROPID_GUID);
    EXPECT_EQ(group->GetProperty(&guid), S_OK);
    EXPECT_EQ(Str(guid.m_value), "annotation.0123456789ABCDEFGHIJKLMNO");

    group->PutProperty(CLongProp(PROPID_ANNOTATIONID, 31));
    CLongProp id(PROPID_ANNOTATIONID);
    EXPECT_EQ(group->GetProperty(&id), S_OK);
    EXPECT_EQ(id.m_value, 31);

    CLongProp metafile(kHasMetafile);
    group->InsertAnnotation(NewProbe(0, 0, 1, 1), -1);
    // The answer lies in the return code and runs opposite to what the constant's name suggests:
    // S_OK while no member is a metafile, S_FALSE as soon as one is.
    EXPECT_EQ(group->GetProperty(&metafile), S_OK);
    group->InsertAnnotation(NewProbe(0, 0, 1, 1, ANNOTATION_METAFILE), -1);
    EXPECT_EQ(group->GetProperty(&metafile), S_FALSE);

    CFloatProp inflation(kLineInflation);
    EXPECT_EQ(group->GetProperty(&inflation), S_OK);
    EXPECT_EQ(inflation.m_value, 1.5f);
}

TEST(AnnotationCollection, WidestLineCountsMembersOfNestedGroups)
{
    CComPtr<IAnnotation4Base> innerHolder;
    CTestGroup* inner = NewGroup(innerHolder);
    CComPtr<IAnnotation4Base> thick = NewProbe(0, 0, 10, 10);
    AsProbe(thick)->longs[PROPID_LINETHICKNESS] = 20;
    inner->InsertAnnotation(thick, -1);

    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    group->InsertAnnotation(innerHolder, -1);
    // Inner: inflation 10 over (0, 0, 10, 10); the outer group reads the
    // inner group's inflation as its own reach.
    EXPECT_TRUE(RectFIs(group->Bounds(), -10, -10, 30, 30));
    CRect redraw = group->get_RedrawRect(false, 1.0f);
    // 20 x 10 x 0.5 = 100 around the bounds.
    EXPECT_TRUE(RectIs(redraw, -110, -110, 122, 122));
}

TEST(AnnotationCollection, NeedsTheLegacyWriterForMixedRotationsInTheOldestFormat)
{
    struct Case {
        float first;
        float second;
        bool flipped;
        XSAVE mode;
        bool expected;
    };
    // Differing member rotations matter only for XSAVE_LEGACY_8. A flipped group needs the legacy
    // writer for both legacy modes, even when its members' rotations agree.
    const Case cases[] = {
        {0, 30, false, XSAVE_LEGACY_8, true},  {30, 30, false, XSAVE_LEGACY_8, false},
        {30, 30, true, XSAVE_LEGACY_8, true},  {0, 30, false, XSAVE_NORMAL, false},
        {0, 30, false, XSAVE_LEGACY_9, false}, {0, 0, true, XSAVE_LEGACY_9, true},
    };
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> holder;
        CTestGroup* group = NewGroup(holder);
        CComPtr<IAnnotation4Base> a = NewProbe(0, 0, 1, 1);
        CComPtr<IAnnotation4Base> b = NewProbe(0, 0, 1, 1);
        AsFake(a)->SetRotation(c.first);
        AsFake(b)->SetRotation(c.second);
        group->InsertAnnotation(a, -1);
        group->InsertAnnotation(b, -1);
        group->SetFlips(c.flipped, false);
        EXPECT_EQ(group->NeedsLegacySave(c.mode), c.expected) << c.first << " " << c.second << " " << c.mode;
    }
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* empty = NewGroup(holder);
    empty->SetFlips(true, false);
    // With no members there are no rotations to compare, so the flip alone decides.
    EXPECT_TRUE(empty->NeedsLegacySave(XSAVE_LEGACY_8));
}

TEST(AnnotationCollection, WritesAGroupElementWithItsOwnAttributes)
{
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    group->InsertAnnotation(NewProbe(0, 0, 10, 10), -1);
    group->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"http://example.org/")));
    group->PutProperty(CLongProp(PROPID_LOCKFLAGS, 2));
    group->PutProperty(CStringProp(PROPID_SOUND, CAtlString(L"s.mp3")));
    group->PutProperty(CStringProp(PROPID_COMMENT, CAtlString(L"note")));
    group->PutProperty(CBoolProp(PROPID_CLONER, true));

    std::string normal = Str(WriteToString(holder, XSAVE_NORMAL));
    // Position 0 means the output starts with the group element and that these attributes come
    // first, in this order.
    EXPECT_EQ(normal.find("<g class=\"group\" shortcut=\"http://example.org/\" shortcutArea=\"0\""), 0u) << normal;
    EXPECT_NE(normal.find(" xml:id=\"" + Str(group->GUID()) + "\""), std::string::npos);
    EXPECT_NE(normal.find(" locked=\"2\" cloner=\"1\" soundtoken=\"s.mp3\" soundlaunch=\"0\" comment=\"note\""),
              std::string::npos)
        << normal;
    // The transform is written even for an angle of 0. Its centre (5, 5) is that of the member,
    // since widening the bounds evenly does not move the centre. The member follows directly, so
    // this is the group's last attribute.
    EXPECT_NE(normal.find(" qvk_transform=\"rotate(0.00,5.00,5.00)\"><rect"), std::string::npos) << normal;
    // find and rfind agree only if the text does not occur twice, so the group adds no copy of its
    // own beside the member's.
    EXPECT_EQ(normal.find("RotationPoint"), normal.rfind("RotationPoint")) << "only the member's";
    EXPECT_EQ(normal.find("visible"), normal.rfind("visible"));
    // Accepts a member closed by its own end tag or as an empty element. The 0 merely stands for
    // "found" when the first form matches.
    EXPECT_NE(normal.find("</rect></g>") == std::string::npos ? normal.find("/></g>") : 0, std::string::npos);

    std::string legacy = Str(WriteToString(holder, XSAVE_LEGACY_9));
    EXPECT_EQ(legacy.find("soundtoken"), std::string::npos);
    std::string svg = Str(WriteToString(holder, XSAVE_SVGEXPORT));
    // The SVG export leaves out the program's own transform attribute but keeps the link.
    EXPECT_EQ(svg.find("qvk_transform"), std::string::npos);
    EXPECT_NE(svg.find("shortcut="), std::string::npos);
}

// Saving turns the members by the group's angle, writes them and turns them back. Reading has to
// take the group's angle off again, so that each member ends with its own rotation and place.
TEST(AnnotationCollection, TurnedGroupRoundTripsThroughItsElement)
{
    CProbeKindRegistration kinds;
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    CComPtr<IAnnotation4Base> a = NewProbe(0, 0, 40, 20);
    CComPtr<IAnnotation4Base> b = NewProbe(60, 40, 20, 40);
    AsFake(b)->SetRotation(10.0f);
    group->InsertAnnotation(a, -1);
    group->InsertAnnotation(b, -1);
    group->SetRotation(90.0f);
    const RectF groupBounds = group->Bounds();

    std::string text = Str(WriteToString(holder, XSAVE_NORMAL));
    EXPECT_NE(text.find("qvk_transform=\"rotate(90.00,"), std::string::npos) << text;
    // The members were written turned and are back in place.
    EXPECT_FLOAT_EQ(AsProbe(a)->rotationWhenSaved, 90.0f);
    // The member's own 10 plus the group's 90. After reading, 100 - 90 gives the 10 checked below.
    EXPECT_FLOAT_EQ(AsProbe(b)->rotationWhenSaved, 100.0f);
    EXPECT_TRUE(RectFIs(AsFake(a)->Bounds(), 0, 0, 40, 20, 0.001f));

    CComPtr<IAnnotation4Base> read;
    ASSERT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(text.c_str(), nullptr, &read, false), S_OK);
    ASSERT_TRUE(!!read);
    CTestGroup* copy = nullptr;
    CComPtr<IAnnotation4List> list = ListOf(read);
    ASSERT_EQ(list->GetCount(), 2u);
    (void)copy;
    EXPECT_NEAR(read->get_Rotation(), 90.0f, 0.001f);
    CComPtr<IAnnotation4Base> readA = list->GetSubAnnotationByIndex(0);
    CComPtr<IAnnotation4Base> readB = list->GetSubAnnotationByIndex(1);
    EXPECT_NEAR(readA->get_Rotation(), 0.0f, 0.01f);
    EXPECT_NEAR(readB->get_Rotation(), 10.0f, 0.01f);
    // The tolerance is wider than for the in-memory check above, because the numbers have passed
    // through text, where the transform has only two decimals.
    EXPECT_TRUE(RectFIs(AsFake(readA)->Bounds(), 0, 0, 40, 20, 0.05f));
    EXPECT_TRUE(RectFIs(AsFake(readB)->Bounds(), 60, 40, 20, 40, 0.05f));
    RectF readBounds;
    read->get_RawPosition(&readBounds);
    EXPECT_TRUE(RectFIs(readBounds, groupBounds.X, groupBounds.Y, groupBounds.Width, groupBounds.Height, 0.05f));
}

TEST(AnnotationCollection, ErasingInAFlippedGroupMirrorsThePointAndTheChangedArea)
{
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    CComPtr<IAnnotation4Base> child = NewProbe(0, 0, 100, 100);
    AsProbe(child)->eraseAnswer = CRect(10, 20, 30, 40);
    CComPtr<IAnnotation4Base> untouched = NewProbe(0, 0, 100, 100);
    group->InsertAnnotation(child, -1);
    group->InsertAnnotation(untouched, -1);
    // Set after the insertions, which recalculate the bounds and would overwrite it. It puts the
    // mirror axis at x = 50.
    group->SetBounds(RectF(0, 0, 100, 100));
    group->SetFlips(true, false);

    tagPOINT centre = {80, 30};
    CRect changed(0, 0, 0, 0);
    EXPECT_EQ(group->EraseCircle(centre, 5, &changed), S_OK);
    ASSERT_EQ(AsProbe(child)->erasedAt.size(), 1u);
    // 100 - 80 = 20 across, while y stays 30: the member gets the point in its own, unflipped
    // coordinates.
    EXPECT_TRUE(Near(AsProbe(child)->erasedAt[0], 20, 30));
    EXPECT_EQ(AsProbe(child)->lastRadius, 5);
    // (10, 20, 30, 40) mirrored about x = 50, joined with the empty start
    // rectangle at the centre.
    EXPECT_TRUE(RectIs(changed, 70, 20, 90, 40));

    PointF corners[4] = {PointF(90, 10), PointF(95, 10), PointF(95, 15), PointF(90, 15)};
    EXPECT_EQ(group->ErasePolygon(corners, &changed), S_OK);
    // Four and not five: the probe keeps the points of the latest erase call, so the circle's
    // centre is gone.
    ASSERT_EQ(AsProbe(child)->erasedAt.size(), 4u);
    // The corners are mirrored one by one and keep their order: x = 90 becomes 10, and x = 95
    // becomes 5.
    EXPECT_TRUE(Near(AsProbe(child)->erasedAt[0], 10, 10));
    EXPECT_TRUE(Near(AsProbe(child)->erasedAt[2], 5, 15));
    EXPECT_TRUE(RectIs(changed, 70, 20, 90, 40));

    // Nothing erased: the empty rectangle at the centre.
    AsProbe(child)->eraseAnswer = CRect(0, 0, 0, 0);
    EXPECT_EQ(group->EraseCircle(centre, 5, &changed), S_OK);
    // The rectangle from the previous call is replaced, not joined, so the caller need not clear
    // it between calls.
    EXPECT_TRUE(RectIs(changed, 80, 30, 80, 30));

    bool flag = true;
    CAnnotationArray pieces;
    EXPECT_EQ(group->RestoreFromErasing(&flag, pieces), S_OK);
    EXPECT_EQ(pieces.GetCount(), 0u);
}

TEST(AnnotationCollection, ErasingInATurnedGroupTurnsThePointIn)
{
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    CComPtr<IAnnotation4Base> child = NewProbe(0, 0, 100, 100);
    AsProbe(child)->eraseAnswer = CRect(0, 0, 10, 100);
    group->InsertAnnotation(child, -1);
    group->SetBounds(RectF(0, 0, 100, 100));
    group->SetRotation(90.0f);
    tagPOINT centre = {90, 10};
    CRect changed;
    group->EraseCircle(centre, 2, &changed);
    // The point is turned back by 90 about (50, 50): its offset (40, -40) becomes (-40, -40),
    // which is (10, 10) for the member.
    EXPECT_TRUE(Near(AsProbe(child)->erasedAt[0], 10, 10));
    // The strip (0, 0, 10, 100) turned by 90 about (50, 50) is (0, 0, 100, 10).
    EXPECT_TRUE(RectIs(changed, 0, 0, 100, 10));
}

TEST(AnnotationCollection, RegionErasingPassesTheRegionToEveryMember)
{
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    CComPtr<IAnnotation4Base> a = NewProbe(0, 0, 10, 10);
    CComPtr<IAnnotation4Base> b = NewProbe(0, 0, 10, 10);
    AsProbe(a)->eraseAnswer = CRect(0, 0, 5, 5);
    AsProbe(b)->eraseAnswer = CRect(10, 10, 20, 20);
    group->InsertAnnotation(a, -1);
    group->InsertAnnotation(b, -1);
    SDRegion region;
    CRect changed(1, 1, 1, 1);
    EXPECT_EQ(group->EraseRegion(region, &changed), S_OK);
    EXPECT_EQ(AsProbe(a)->regionErases, 1);
    EXPECT_EQ(AsProbe(b)->regionErases, 1);
    // The union of both answers, (0, 0, 5, 5) and (10, 10, 20, 20). It also covers the gap between
    // them, which neither member reported.
    EXPECT_TRUE(RectIs(changed, 0, 0, 20, 20));
}

TEST(AnnotationCollection, DecorationsOfEveryMemberAndTheGroup)
{
    EnsureGuiApplication();
    QImage image(50, 50, QImage::Format_ARGB32);
    SDGraphicsContextPtr gc = SDGraphicsContext::FromHDC(&image);
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    // A group without members has nothing to draw and still succeeds. The counts below stay at 1
    // because the members arrive after this call.
    EXPECT_EQ(group->DrawLink(gc, 1.0f), S_OK);
    CComPtr<IAnnotation4Base> a = NewProbe(0, 0, 10, 10);
    CComPtr<IAnnotation4Base> b = NewProbe(0, 0, 10, 10);
    group->InsertAnnotation(a, -1);
    group->InsertAnnotation(b, -1);
    group->SetRotation(45.0f);
    EXPECT_EQ(group->DrawLink(gc, 1.0f), S_OK);
    EXPECT_EQ(group->DrawSound(gc, 1.0f), S_OK);
    EXPECT_EQ(group->DrawAnnotationLinkAnimation(gc, 1.0f, 0), S_OK);
    for (IAnnotation4Base* member : {a.p, b.p}) {
        EXPECT_EQ(AsProbe(member)->linkDraws, 1);
        EXPECT_EQ(AsProbe(member)->soundDraws, 1);
        EXPECT_EQ(AsProbe(member)->animationDraws, 1);
    }
    // The 45 degree turn used while drawing must be undone before returning, or whatever is drawn
    // next on this context would come out turned.
    EXPECT_TRUE(IsIdentity(gc));
}

// Calls that concern the members are passed on in list order. Table drops need the consent of the
// members, so one refusal is enough to block the group, while an empty group may be dropped.
TEST(AnnotationCollection, PassesScopeVectorsAndTableDropsToItsMembers)
{
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    EXPECT_TRUE(group->CanBeDroppedIntoTable());
    CComPtr<IAnnotation4Base> a = NewProbe(0, 0, 10, 10);
    CComPtr<IAnnotation4Base> b = NewProbe(0, 0, 10, 10);
    CComPtr<IAnnotation4Base> silent = NewProbe(0, 0, 10, 10);
    tagPenPointF p1 = {1, 2, 1, -1};
    tagPenPointF p2 = {3, 4, 0, -1};
    AsProbe(a)->strokes = {p1};
    AsProbe(b)->strokes = {p2};
    group->InsertAnnotation(a, -1);
    group->InsertAnnotation(silent, -1);
    group->InsertAnnotation(b, -1);

    CAtlArray<tagPenPointF> points;
    EXPECT_EQ(group->GetAnnotationAsVectorList(true, points, false), S_OK);
    // The member without strokes adds no points and does not end the collecting, so the points of
    // the first and third members follow one another.
    ASSERT_EQ(points.GetCount(), 2u);
    EXPECT_EQ(points[0].x, 1.0f);
    EXPECT_EQ(points[1].x, 3.0f);

    group->GoingOutOfScope();
    EXPECT_EQ(AsProbe(a)->outOfScope, 1);
    EXPECT_EQ(AsProbe(b)->outOfScope, 1);

    EXPECT_TRUE(group->CanBeDroppedIntoTable());
    AsProbe(silent)->droppable = false;
    EXPECT_FALSE(group->CanBeDroppedIntoTable());
}

// Ink data is stored in a newly created pen member, not in the group itself. That member comes
// from the factory, so the pen kind must be registered.
TEST(AnnotationCollection, InkDataBecomesAPenMember)
{
    CFakeKindRegistration fakes;
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    long data[4] = {0, 0, 0, 0};
    EXPECT_EQ(group->LoadFromISF(data, 4, 0, 1.0f, 0), S_OK);
    ASSERT_EQ(group->GetCount(), 1u);
    EXPECT_EQ(group->GetSubAnnotationByIndex(0)->GetAnnotationType(), ANNOTATION_PEN);

    CAnnotationFactory::UnregisterKind(ANNOTATION_PEN);
    // With the pen kind unregistered no member can be made. The call fails, and the count of 1
    // below shows that the group is unchanged.
    EXPECT_EQ(group->LoadFromISF(data, 4, 0, 1.0f, 0), E_INVALIDARG);
    EXPECT_EQ(group->GetCount(), 1u);
}
