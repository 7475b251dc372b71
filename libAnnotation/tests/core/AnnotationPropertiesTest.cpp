/*
 * Drives the annotation base class through its property records: a test fills a record, passes it
 * to PutProperty or GetProperty on a fake annotation, then checks both the HRESULT and what the
 * record holds afterwards. The first tests check the records by themselves: clone, compare, copy
 * and invalid values. The later ones check the property table, the XML side file that holds custom
 * properties, and decorators. An object made with a temp file manager can turn tokens into paths
 * in the working folder; one made with nullptr shows what happens when there is no such folder.
 */
#include <climits>

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QTextStream>

#include <tinyxml.h>

#include "AnnotationTestSupport.h"
#include "XMLHelper.h"

namespace {

// The manager is passed as a bare pointer to what is a local variable in the tests, so declare it
// before the object: locals die in reverse order and the object must go first.
CComPtr<IAnnotation4Base> NewObject(ITempFileManager* manager, ANNOTATION_TYPE type = ANNOTATION_SHAPE)
{
    CComPtr<IAnnotation4Base> object;
    // Attach takes over the reference that new hands out, without adding one. Assigning the raw
    // pointer instead would count it twice and the object would outlive the test.
    object.Attach(new CFakeAnnotation(manager, type));
    return object;
}

// The preset shows whether the call wrote to the record. A refused code can leave it alone (4242
// comes back) or still write a default such as -1, so tests check the value and the HRESULT
// separately.
LONG GetLong(IAnnotation4Base* object, PROPERTYID id, HRESULT* result = nullptr, LONG preset = 4242)
{
    CLongProp record(id, preset);
    HRESULT hr = object->GetProperty(&record);
    if (result != nullptr)
        *result = hr;
    return record.m_value;
}

// As in GetLong, getting "preset" back means the record was not written, while an empty text means
// the call wrote an empty value.
std::string GetText(IAnnotation4Base* object, PROPERTYID id, HRESULT* result = nullptr)
{
    CStringProp record(id, CAtlString(L"preset"));
    HRESULT hr = object->GetProperty(&record);
    if (result != nullptr)
        *result = hr;
    return Str(record.m_value);
}

QString ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives a null string, so a later contains() check fails in the
    // test instead of stopping it.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// A failed ASSERT returns from this helper only, and the calling test runs on. ASSERT also needs a
// void function. QFile creates no folders, so the parent folder must be there already.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Built from the GUID the object has at the time of the call. After a GUID change, call it again,
// because the earlier token still names the old file.
QString SideFileToken(IAnnotation4Base* object)
{
    return "annotationmetadata/" + ToQ(AsFake(object)->GUID()) + ".xml";
}

} // namespace

// ---------------------------------------------------------------------------
// Property records

TEST(AnnProp, InvalidValuesFollowTheClassAndCode)
{
    // Both long records start at 30 and end differently, -1 for lock flags and 0 for transparency,
    // so the invalid value of a long depends on its property code as well as its class.
    CLongProp lock(PROPID_LOCKFLAGS, 30);
    lock.SetInvalidValue();
    EXPECT_EQ(lock.m_value, -1);
    CLongProp alpha(PROPID_TRANSPARENCY, 30);
    alpha.SetInvalidValue();
    EXPECT_EQ(alpha.m_value, 0);
    CStringProp text(PROPID_COMMENT, CAtlString(L"x"));
    text.SetInvalidValue();
    EXPECT_EQ(Str(text.m_value), "?");
    CColorProp colour(PROPID_LINECOLOR, 0x123456);
    colour.SetInvalidValue();
    EXPECT_EQ(colour.m_value, 0xFFFFFFFEu);
    CDashStyleProp dash(3, SDDashStyleDot);
    dash.SetInvalidValue();
    EXPECT_EQ(dash.m_value, SDDashStyleCustom);
    CLineCapProp cap(3, SDLineCapRound);
    cap.SetInvalidValue();
    // Compared as an int, since 255 is given here as a plain number and not as a named line cap.
    EXPECT_EQ(int(cap.m_value), 255);
    CCustomProp custom(PROPID_CUSTOMPROPERTY, CAtlString(L"a"), CAtlString(L"b"));
    custom.SetInvalidValue();
    EXPECT_TRUE(custom.m_name.IsEmpty() && custom.m_value.IsEmpty());
}

// A clone takes over code and value. CopyFrom takes the value only, so the target goes on
// answering for its own property.
TEST(AnnProp, CloneCompareAndCopyKeepTheCode)
{
    CLongProp a(PROPID_TRANSPARENCY, 10);
    // Clone returns a new object that the caller owns, hence the unique_ptr.
    std::unique_ptr<CAnnProp> copy(a.Clone());
    EXPECT_EQ(copy->m_propertyID, PROPID_TRANSPARENCY);
    EXPECT_TRUE(copy->IsEqual(a));

    CLongProp other(PROPID_LOCKFLAGS, 10);
    EXPECT_TRUE(other.IsEqual(a)) << "codes are not compared";
    other.m_value = 11;
    EXPECT_FALSE(other.IsEqual(a));
    other.CopyFrom(a);
    EXPECT_EQ(other.m_value, 10);
    EXPECT_EQ(other.m_propertyID, PROPID_LOCKFLAGS);

    CStringProp text(PROPID_LINK, CAtlString(L"x"));
    // A record of another class compares as unequal; it is not an error.
    EXPECT_FALSE(text.IsEqual(a));
}

TEST(AnnProp, MetaPropertyOwnsAndComparesItsInnerRecord)
{
    // The CBoolProp is a temporary that is gone after this statement, so the meta record has to
    // keep its own copy of it and not the address.
    CMetaProp chrome(CAtlString(L"chrome"), CBoolProp(PROPID_METAPROPERTY, true));
    EXPECT_EQ(chrome.m_propertyID, PROPID_METAPROPERTY);
    std::unique_ptr<CAnnProp> copy(chrome.Clone());
    CMetaProp* meta = dynamic_cast<CMetaProp*>(copy.get());
    ASSERT_NE(meta, nullptr);
    ASSERT_NE(meta->m_pValue, nullptr);
    // Two different pointers show a deep copy. With a shared inner record, the change to the clone
    // below would alter chrome too, and both owners would hold the same pointer.
    EXPECT_NE(meta->m_pValue, chrome.m_pValue);
    EXPECT_TRUE(meta->IsEqual(chrome));

    static_cast<CBoolProp*>(meta->m_pValue)->m_value = false;
    EXPECT_FALSE(meta->IsEqual(chrome));
    // Same inner value but another name: both parts count in the comparison.
    CMetaProp renamed(CAtlString(L"frame"), CBoolProp(PROPID_METAPROPERTY, true));
    EXPECT_FALSE(renamed.IsEqual(chrome));

    meta->CopyFrom(chrome);
    EXPECT_TRUE(meta->IsEqual(chrome));
    meta->SetInvalidValue();
    // An invalidated meta record has no inner record at all, so code that reads m_pValue must
    // check for null first.
    EXPECT_EQ(meta->m_pValue, nullptr);
    EXPECT_TRUE(meta->m_name.IsEmpty());
}

// Clone and CopyFrom differ here: a clone starts with the reserved word at 0, while CopyFrom
// carries the 9 across. Swapping one for the other therefore changes the result.
TEST(AnnProp, AMarkingComparesOnlyItsCorrectnessAndClonesWithoutItsReservedWord)
{
    CCorrectnessProp marked;
    EXPECT_EQ(marked.m_propertyID, 103);
    EXPECT_EQ(marked.m_correctness, CORRECTNESS_INVALID);
    marked.m_correctness = E_CORRECTNESS(1);
    marked.m_text = CAtlString(L"right");
    marked.m_number = 4;
    marked.m_reserved = 9;
    std::unique_ptr<CAnnProp> copy(marked.Clone());
    CCorrectnessProp* clone = dynamic_cast<CCorrectnessProp*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->m_number, 4);
    EXPECT_EQ(clone->m_reserved, 0u);

    CCorrectnessProp other;
    other.m_correctness = E_CORRECTNESS(1);
    EXPECT_TRUE(other.IsEqual(marked));  // text and number do not count
    other.CopyFrom(marked);
    EXPECT_EQ(other.m_reserved, 9u);
    // Only the correctness is reset. The number copied from marked stays 4, so an invalid marking
    // can still carry old data.
    other.SetInvalidValue();
    EXPECT_EQ(other.m_correctness, CORRECTNESS_INVALID);
    EXPECT_EQ(other.m_number, 4);
    EXPECT_FALSE(other.IsEqual(marked));
    // Same code, 103, and the same number, 1, yet unequal, because the class of the record is
    // checked first of all.
    EXPECT_FALSE(other.IsEqual(CLongProp(103, 1)));
}

// The reference count is the evidence in this test. AddRef returns the new count, so each probe is
// followed by a Release that takes the extra reference back.
TEST(AnnProp, TextShapeCopiesItsObjectReferenceAndLayoutValues)
{
    CComPtr<IAnnotation4Base> shape = NewObject(nullptr);
    CTextShape source(26);
    source.m_object = shape;
    const LONG values[4] = {1, -2, 0x3F800000, 7};
    for (int i = 0; i < 4; ++i)
        source.m_values[i] = values[i];

    CTextShape target(27);
    target.CopyFrom(source);
    EXPECT_EQ(target.m_object.p, shape.p);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(target.m_values[i], values[i]) << i;
    // The target was made with code 27 and keeps it after copying from a record with code 26.
    EXPECT_EQ(target.m_propertyID, 27);
    EXPECT_TRUE(target.IsEqual(source));

    // The copy holds its own reference: four holders now.
    EXPECT_EQ(shape->AddRef(), 4u);
    shape->Release();
    std::unique_ptr<CAnnProp> clone(source.Clone());
    const CTextShape* copy = dynamic_cast<const CTextShape*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_propertyID, 26);
    EXPECT_EQ(copy->m_values[2], values[2]);
    // The clone has to go before the last count, or a reference it holds would be included in it.
    clone.reset();
    target.SetInvalidValue();
    // Invalidating drops the object reference. That leaves the holders shape and source, so the
    // AddRef at the end of the test answers 3.
    EXPECT_EQ(target.m_object.p, nullptr);
    EXPECT_FALSE(target.IsEqual(source));

    // A record of another class leaves it as it was.
    target.m_values[0] = 99;
    target.CopyFrom(CLongProp(26, 5));
    EXPECT_EQ(target.m_values[0], 99);
    EXPECT_EQ(shape->AddRef(), 3u);
    shape->Release();
}

// ---------------------------------------------------------------------------
// The base property table

TEST(AnnotationProperties, TransparencyOutsideItsRangeIsStoredOpaque)
{
    // A value outside 0 to 255 is replaced, not refused: the put still answers S_OK. Both ends go
    // to 255, so -1 becomes fully opaque and not 0, as clamping to the nearest limit would give.
    CComPtr<IAnnotation4Base> object = NewObject(nullptr);
    struct {
        LONG put;
        LONG stored;
    } cases[] = {{-1, 255}, {256, 255}, {0, 0}, {128, 128}, {255, 255}, {INT_MIN, 255}};
    for (const auto& c : cases) {
        EXPECT_EQ(object->PutProperty(CLongProp(PROPID_TRANSPARENCY, c.put)), S_OK);
        EXPECT_EQ(GetLong(object, PROPID_TRANSPARENCY), c.stored) << "put " << c.put;
    }
}

// Each value differs from what the reading record starts with, so a get that answers S_OK without
// writing anything would be noticed.
TEST(AnnotationProperties, PlainFieldsRoundTrip)
{
    CComPtr<IAnnotation4Base> object = NewObject(nullptr);
    const PROPERTYID longs[] = {PROPID_LOCKFLAGS, PROPID_ANNOTATIONID, PROPID_DOWNLOADTAG};
    for (PROPERTYID id : longs) {
        EXPECT_EQ(object->PutProperty(CLongProp(id, 28)), S_OK);
        EXPECT_EQ(GetLong(object, id), 28) << "code " << id;
    }
    const PROPERTYID bools[] = {PROPID_CLONER,       PROPID_LINKEVERYWHERE, PROPID_FLIPHORIZONTAL,
                                PROPID_FLIPVERTICAL, PROPID_THEMETEXT,      PROPID_BEINGEDITED};
    for (PROPERTYID id : bools) {
        EXPECT_EQ(object->PutProperty(CBoolProp(id, true)), S_OK);
        // Starts as false, so the true checked below can only come from the object.
        CBoolProp read(id, false);
        EXPECT_EQ(object->GetProperty(&read), S_OK);
        EXPECT_TRUE(read.m_value) << "code " << id;
    }
    const PROPERTYID texts[] = {PROPID_COMMENT, PROPID_EXTERNALDATA, PROPID_ANIMATIONPATH, PROPID_METADATATOKEN,
                                PROPID_EXTERNALID};
    for (PROPERTYID id : texts) {
        // The accented letter, U+00E9, must come back from Str as the two UTF-8 bytes C3 A9, which
        // shows that no narrowing to ASCII happens on the way.
        EXPECT_EQ(object->PutProperty(CStringProp(id, CAtlString(L"value \u00e9"))), S_OK);
        EXPECT_EQ(GetText(object, id), "value \xc3\xa9") << id;
    }

    EXPECT_EQ(object->PutProperty(CColorProp(PROPID_LINECOLOR, 0x0000FF)), S_OK);
    CColorProp colour(PROPID_LINECOLOR);
    EXPECT_EQ(object->GetProperty(&colour), S_OK);
    EXPECT_EQ(colour.m_value, 0x0000FFu);
}

// Three answers are told apart: E_NOTIMPL for a code that is unknown, read-only or not set,
// E_INVALIDARG for a record of the wrong class, and E_POINTER for no record.
TEST(AnnotationProperties, ReadOnlyAndUnknownCodesAreRefusedWithoutChange)
{
    CComPtr<IAnnotation4Base> object = NewObject(nullptr);
    EXPECT_EQ(object->PutProperty(CBoolProp(PROPID_GROUPABLE, false)), E_NOTIMPL);
    // Starts as false, the same value as the refused put, so reading true proves both that the put
    // had no effect and that the get wrote to the record.
    CBoolProp groupable(PROPID_GROUPABLE, false);
    EXPECT_EQ(object->GetProperty(&groupable), S_OK);
    EXPECT_TRUE(groupable.m_value);

    EXPECT_EQ(object->PutProperty(CBoolProp(PROPID_GESTURESCALE, false)), E_NOTIMPL);
    EXPECT_EQ(object->PutProperty(CStringProp(PROPID_LOADEDGUID, CAtlString(L"x"))), E_NOTIMPL);
    EXPECT_EQ(object->PutProperty(CStringProp(PROPID_ONCLICK, CAtlString(L"x"))), E_NOTIMPL);

    HRESULT hr = S_OK;
    // The 77 comes back unchanged, so a get for an unsupported code does not touch the record.
    EXPECT_EQ(GetLong(object, PROPID_FILLCOLOR, &hr, 77), 77);
    EXPECT_EQ(hr, E_NOTIMPL);
    EXPECT_EQ(object->PutProperty(CLongProp(PROPID_LINETHICKNESS, 3)), E_NOTIMPL);

    // Empty texts of these codes count as not set.
    EXPECT_EQ(GetText(object, PROPID_COMMENT, &hr), "preset");
    EXPECT_EQ(hr, E_NOTIMPL);
    GetText(object, PROPID_ONMOUSEDOWN, &hr);
    EXPECT_EQ(hr, E_NOTIMPL);
    GetText(object, PROPID_SNAPHINT, &hr);
    EXPECT_EQ(hr, E_NOTIMPL);
    // A record of another class than the code's is refused.
    CStringProp wrongClass(PROPID_TRANSPARENCY, CAtlString(L"x"));
    EXPECT_EQ(object->GetProperty(&wrongClass), E_INVALIDARG);
    EXPECT_EQ(object->PutProperty(wrongClass), E_INVALIDARG);
    EXPECT_EQ(object->GetProperty(nullptr), E_POINTER);
}

TEST(AnnotationProperties, SnapHintIsKeptAsUTF8)
{
    CComPtr<IAnnotation4Base> object = NewObject(nullptr);
    EXPECT_EQ(object->PutProperty(CStringProp(PROPID_SNAPHINT, CAtlString(L"m\u00fcller,1"))), S_OK);
    // U+00FC comes back as C3 BC, and the comma and digit after it are kept as they were.
    EXPECT_EQ(GetText(object, PROPID_SNAPHINT), "m\xc3\xbcller,1");
}

// Set the animation type before its numbers. Without a type the put answers S_OK, but the number
// cannot be read back.
TEST(AnnotationProperties, AnimationNumbersNeedAnAnimationType)
{
    CComPtr<IAnnotation4Base> object = NewObject(nullptr);
    EXPECT_EQ(object->PutProperty(CLongProp(PROPID_ANIMATIONSPEED, 3)), S_OK);
    HRESULT hr = S_OK;
    // The get answers E_NOTIMPL and yet overwrites the preset with the default: -1 for the speed,
    // 0 for the repeats. Callers must look at the HRESULT, as the record alone does not show a
    // refusal.
    EXPECT_EQ(GetLong(object, PROPID_ANIMATIONSPEED, &hr), -1);
    EXPECT_EQ(hr, E_NOTIMPL);
    EXPECT_EQ(GetLong(object, PROPID_ANIMATIONREPEATS, &hr), 0);
    EXPECT_EQ(hr, E_NOTIMPL);

    object->PutProperty(CStringProp(PROPID_ANIMATIONTYPE, CAtlString(L"Spin")));
    object->PutProperty(CLongProp(PROPID_ANIMATIONSPEED, 3));
    object->PutProperty(CLongProp(PROPID_ANIMATIONOPTIONS, 4));
    object->PutProperty(CLongProp(PROPID_ANIMATIONOCCURS, 5));
    // A negative repeat count is stored as given, unlike a transparency outside its range.
    object->PutProperty(CLongProp(PROPID_ANIMATIONREPEATS, -2));
    EXPECT_EQ(GetLong(object, PROPID_ANIMATIONSPEED, &hr), 3);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(GetLong(object, PROPID_ANIMATIONREPEATS), -2);

    // "None" is stored as no type at all and reads back as an empty text.
    object->PutProperty(CStringProp(PROPID_ANIMATIONTYPE, CAtlString(L"None")));
    EXPECT_EQ(GetText(object, PROPID_ANIMATIONTYPE), "");
    // Setting a type again makes the numbers readable. They show their defaults and not 3, 4, 5
    // and -2, so "None" had erased them and not merely hidden them.
    object->PutProperty(CStringProp(PROPID_ANIMATIONTYPE, CAtlString(L"Spin")));
    EXPECT_EQ(GetLong(object, PROPID_ANIMATIONSPEED), -1);
    EXPECT_EQ(GetLong(object, PROPID_ANIMATIONOPTIONS), -1);
    EXPECT_EQ(GetLong(object, PROPID_ANIMATIONOCCURS), -1);
    EXPECT_EQ(GetLong(object, PROPID_ANIMATIONREPEATS), 0);
}

TEST(AnnotationProperties, FlyOutRemembersThePlaceAndOtherAnimationsReturnToIt)
{
    CComPtr<IAnnotation4Base> object = NewObject(nullptr);
    // The fractions show how the place is stored: 12.7 becomes 12 and 30.2 becomes 30, cut off and
    // not rounded.
    AsFake(object)->SetBounds(RectF(12.7f, 30.2f, 100, 50));
    // The odd capitals show that the type name is matched without regard to case.
    object->PutProperty(CStringProp(PROPID_ANIMATIONTYPE, CAtlString(L"fLY oUT")));
    EXPECT_EQ(GetLong(object, PROPID_ANIMATIONORIGINALX), 12);
    EXPECT_EQ(GetLong(object, PROPID_ANIMATIONORIGINALY), 30);

    HRESULT hr = S_OK;
    object->PutProperty(CStringProp(PROPID_ANIMATIONTYPE, CAtlString(L"Spin")));
    // Leaving the fly-out type clears the remembered place. LONG(0x80000000) is the value that
    // means no place, and it comes with E_NOTIMPL.
    EXPECT_EQ(GetLong(object, PROPID_ANIMATIONORIGINALX, &hr), LONG(0x80000000));
    EXPECT_EQ(hr, E_NOTIMPL);

    // A moved object with another animation goes back to its original place
    // when the type changes.
    object->PutProperty(CLongProp(PROPID_ANIMATIONORIGINALX, 17));
    object->PutProperty(CLongProp(PROPID_ANIMATIONORIGINALY, 40));
    object->PutProperty(CStringProp(PROPID_ANIMATIONTYPE, CAtlString(L"none")));
    // The top left corner moves to the stored 17 and 40, while the width stays 100: the object is
    // moved, not resized.
    EXPECT_EQ(AsFake(object)->Bounds().X, 17.0f);
    EXPECT_EQ(AsFake(object)->Bounds().Y, 40.0f);
    EXPECT_EQ(AsFake(object)->Bounds().Width, 100.0f);
}

TEST(AnnotationProperties, AnimationOriginalPositionCanBeSetAndUnset)
{
    CComPtr<IAnnotation4Base> object = NewObject(nullptr);
    object->PutProperty(CLongProp(PROPID_ANIMATIONORIGINALX, 17));
    // Starts as a failure so that the S_OK below has to come from the call. Tests that expect an
    // error start from S_OK for the same reason.
    HRESULT hr = E_FAIL;
    EXPECT_EQ(GetLong(object, PROPID_ANIMATIONORIGINALX, &hr), 17);
    EXPECT_EQ(hr, S_OK);
    // Writing the marker value is the way to unset the place; after that the get answers as if
    // none had been stored.
    object->PutProperty(CLongProp(PROPID_ANIMATIONORIGINALX, LONG(0x80000000)));
    GetLong(object, PROPID_ANIMATIONORIGINALX, &hr);
    EXPECT_EQ(hr, E_NOTIMPL);
}

TEST(AnnotationProperties, LinksMustHaveAKnownPrefix)
{
    CComPtr<IAnnotation4Base> object = NewObject(nullptr);
    object->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"ftp://example.org/a")));
    EXPECT_EQ(GetText(object, PROPID_LINK), "ftp://example.org/a");
    EXPECT_EQ(AsFake(object)->LinkType(), LINK_TYPE_URL);

    // A text without a known prefix does not leave the earlier link in place: the ftp address is
    // gone and the link reads as empty.
    object->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"somewhere else")));
    EXPECT_EQ(GetText(object, PROPID_LINK), "");

    object->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"nextPage();")));
    EXPECT_EQ(AsFake(object)->LinkType(), LINK_TYPE_NEXTPAGE);
    object->PutProperty(CStringProp(PROPID_LINK, CAtlString()));
    EXPECT_EQ(GetText(object, PROPID_LINK), "");
    // Clearing the link text leaves the type of the last link behind, so the type alone does not
    // tell whether an object has a link.
    EXPECT_EQ(AsFake(object)->LinkType(), LINK_TYPE_NEXTPAGE);
}

TEST(AnnotationProperties, LaunchFromTheWholeObjectIsRefusedForMovies)
{
    // Each row puts the same number to both launch properties and lists what each then reads. A
    // shape takes 1 but not 2, a video takes 1 for neither, and a flash object takes it for the
    // link but not for the sound. What is not accepted reads as 0.
    struct Case {
        ANNOTATION_TYPE type;
        LONG put;
        LONG link;
        LONG sound;
    } cases[] = {{ANNOTATION_SHAPE, 1, 1, 1}, {ANNOTATION_SHAPE, 2, 0, 0}, {ANNOTATION_VIDEO, 1, 0, 0},
                 {ANNOTATION_FLASH, 1, 1, 0}};
    for (const Case& c : cases) {
        // A fresh object for each row, so that no value from the row before can pass for a stored
        // one.
        CComPtr<IAnnotation4Base> object = NewObject(nullptr, c.type);
        object->PutProperty(CLongProp(PROPID_LINKLAUNCH, c.put));
        object->PutProperty(CLongProp(PROPID_SOUNDLAUNCH, c.put));
        EXPECT_EQ(GetLong(object, PROPID_LINKLAUNCH), c.link) << "type " << c.type;
        EXPECT_EQ(GetLong(object, PROPID_SOUNDLAUNCH), c.sound) << "type " << c.type;
    }
}

TEST(AnnotationProperties, AttachmentLinksResolveThroughTheWorkingFolder)
{
    CFakeTempFileManager manager;
    // The folder name is in capitals like the link used below, because file names can be
    // case-sensitive and the resolved path keeps the spelling of the link.
    QDir(manager.Root()).mkpath("ATTACHMENTS");
    WriteFile(manager.PathOf("ATTACHMENTS/notes.pdf"), "pdf");

    CComPtr<IAnnotation4Base> object = NewObject(&manager);
    HRESULT hr = S_OK;
    GetText(object, PROPID_LINKPATH, &hr);
    EXPECT_EQ(hr, E_NOTIMPL);

    // The prefix in capitals still makes it an attachment of the folder.
    object->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"FILE://ATTACHMENTS/notes.pdf")));
    EXPECT_EQ(QString::fromStdString(GetText(object, PROPID_LINKPATH, &hr)), manager.PathOf("ATTACHMENTS/notes.pdf"));
    EXPECT_EQ(hr, S_OK);

    // An absolute file link is not an attachment, so it is returned as it stands, prefix included,
    // just like the http link after it.
    object->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"file:///home/teacher/notes.pdf")));
    EXPECT_EQ(GetText(object, PROPID_LINKPATH), "file:///home/teacher/notes.pdf");
    object->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"http://example.org")));
    EXPECT_EQ(GetText(object, PROPID_LINKPATH), "http://example.org");

    CComPtr<IAnnotation4Base> loose = NewObject(nullptr);
    loose->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"file://attachments/notes.pdf")));
    GetText(loose, PROPID_LINKPATH, &hr);
    // Without a manager there is no folder to resolve the attachment in. The answer is
    // E_INVALIDARG, which sets this case apart from having no link, E_NOTIMPL.
    EXPECT_EQ(hr, E_INVALIDARG);
}

TEST(AnnotationProperties, SoundAndMetadataPaths)
{
    CFakeTempFileManager manager;
    WriteFile(manager.PathOf("meta.rdf"), "x");
    CComPtr<IAnnotation4Base> object = NewObject(&manager);
    HRESULT hr = S_OK;
    GetText(object, PROPID_SOUNDPATH, &hr);
    EXPECT_EQ(hr, E_NOTIMPL);
    GetText(object, PROPID_METADATAPATH, &hr);
    EXPECT_EQ(hr, E_NOTIMPL);

    object->PutProperty(CStringProp(PROPID_METADATATOKEN, CAtlString(L"meta.rdf")));
    EXPECT_EQ(QString::fromStdString(GetText(object, PROPID_METADATAPATH)), manager.PathOf("meta.rdf"));

    CComPtr<IAnnotation4Base> loose = NewObject(nullptr);
    loose->PutProperty(CStringProp(PROPID_SOUND, CAtlString(L"s.mp3")));
    // Without a manager a sound path falls back to the stored text itself, whereas the metadata
    // path below is refused. Do not expect the two to behave alike.
    EXPECT_EQ(GetText(loose, PROPID_SOUNDPATH), "s.mp3");
    loose->PutProperty(CStringProp(PROPID_METADATATOKEN, CAtlString(L"meta.rdf")));
    GetText(loose, PROPID_METADATAPATH, &hr);
    EXPECT_EQ(hr, E_NOTIMPL);
}

// ---------------------------------------------------------------------------
// Custom properties

TEST(CustomProperties, FirstSetCreatesTheSideFileAndLaterSetsRewriteIt)
{
    CFakeTempFileManager manager;
    CComPtr<IAnnotation4Base> object = NewObject(&manager);
    CAnnotationBase* base = AsFake(object);

    // The value contains & and < so that the file is only readable if they are escaped on writing.
    EXPECT_EQ(base->SetCustomProperty(CAtlString(L"k"), CAtlString(L"v & <w>")), S_OK);
    QString token = SideFileToken(object);
    ASSERT_TRUE(QFileInfo::exists(manager.PathOf(token)));
    // The first write goes to a temporary file which the manager then copies into the working
    // folder, so one copy is counted.
    EXPECT_EQ(manager.copies, 1);
    EXPECT_FALSE(QFileInfo::exists(manager.lastSource)) << "the temporary copy is removed";

    // The file is parsed, not compared as text, so the check does not depend on layout and the
    // escaped characters come back as they were set.
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    ASSERT_EQ(TiXmlHelper::InitializeTiXmlDocumentFromFile(
                  document, COrvelFilePath(FromQ(manager.PathOf(token)))),
              S_OK);
    TiXmlElement* root = document->RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Value(), "customProperties");
    TiXmlElement* property = root->FirstChildElement();
    ASSERT_NE(property, nullptr);
    EXPECT_STREQ(property->Value(), "property");
    EXPECT_STREQ(property->Attribute("name"), "k");
    EXPECT_STREQ(property->GetText(), "v & <w>");
    EXPECT_EQ(property->NextSiblingElement(), nullptr);

    EXPECT_EQ(base->SetCustomProperty(CAtlString(L"second"), CAtlString(L"2")), S_OK);
    EXPECT_EQ(manager.copies, 1) << "the existing side file is rewritten in place";
    EXPECT_TRUE(ReadFile(manager.PathOf(token)).contains("name=\"second\""));

    CAtlString value;
    EXPECT_EQ(base->GetCustomProperty(CAtlString(L"k"), value), S_OK);
    EXPECT_EQ(Str(value), "v & <w>");
    // A lookup that fails must leave the caller's string alone; the marker text shows that it
    // does.
    value = L"untouched";
    EXPECT_EQ(base->GetCustomProperty(CAtlString(L"missing"), value), E_FAIL);
    EXPECT_EQ(Str(value), "untouched");

    CStringProp sideFile(PROPID_CUSTOMPROPERTIESFILE);
    EXPECT_EQ(object->GetProperty(&sideFile), S_OK);
    // The property answers with the full path in the working folder, although a put of the same
    // property takes a token relative to it.
    EXPECT_EQ(ToQ(sideFile.m_value), manager.PathOf(token));
}

TEST(CustomProperties, EmptyMapWritesNothingAndNoManagerFails)
{
    CFakeTempFileManager manager;
    CComPtr<IAnnotation4Base> object = NewObject(&manager);
    // Nothing to save counts as success, and no empty side file appears.
    EXPECT_EQ(AsFake(object)->CommitCustomProperties(), S_OK);
    EXPECT_FALSE(QFileInfo::exists(manager.PathOf(SideFileToken(object))));
    CStringProp sideFile(PROPID_CUSTOMPROPERTIESFILE);
    EXPECT_EQ(object->GetProperty(&sideFile), E_NOTIMPL);

    CComPtr<IAnnotation4Base> loose = NewObject(nullptr);
    EXPECT_EQ(AsFake(loose)->SetCustomProperty(CAtlString(L"k"), CAtlString(L"v")), E_FAIL);
    // The set failed only in writing the file. The property is already in the map, so E_FAIL does
    // not mean that the value was dropped.
    EXPECT_EQ(AsFake(loose)->CustomPropertyCount(), 1u);
    EXPECT_EQ(loose->PutProperty(CStringProp(PROPID_CUSTOMPROPERTIESFILE, CAtlString())), E_FAIL);
}

TEST(CustomProperties, ThroughThePropertyRecord)
{
    CFakeTempFileManager manager;
    CComPtr<IAnnotation4Base> object = NewObject(&manager);
    EXPECT_EQ(object->PutProperty(CCustomProp(PROPID_CUSTOMPROPERTY, CAtlString(L"a"), CAtlString(L"1"))), S_OK);
    CCustomProp read(PROPID_CUSTOMPROPERTY, CAtlString(L"a"), CAtlString());
    EXPECT_EQ(object->GetProperty(&read), S_OK);
    EXPECT_EQ(Str(read.m_value), "1");
    // Here a missing name answers E_NOTIMPL and empties the value, unlike GetCustomProperty, which
    // answers E_FAIL and leaves the string alone.
    CCustomProp missing(PROPID_CUSTOMPROPERTY, CAtlString(L"b"), CAtlString(L"stale"));
    EXPECT_EQ(object->GetProperty(&missing), E_NOTIMPL);
    EXPECT_TRUE(missing.m_value.IsEmpty());

    // Without a manager the put still answers 0.
    CComPtr<IAnnotation4Base> loose = NewObject(nullptr);
    EXPECT_EQ(loose->PutProperty(CCustomProp(PROPID_CUSTOMPROPERTY, CAtlString(L"a"), CAtlString(L"1"))), S_OK);
}

TEST(CustomProperties, LoadingMergesAndTheLaterDuplicateWins)
{
    CFakeTempFileManager manager;
    // Shows how loosely the file is read: the name of the root does not matter, the note element
    // is skipped, "size" goes from small to large in file order, and a property without a name is
    // kept under the empty name.
    WriteFile(manager.PathOf("annotationmetadata/other.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<anything>"
              "<property name=\"size\">small</property><note>x</note>"
              "<property name=\"size\">large</property><property name=\"colour\">gr\xc3\xbcn</property>"
              "<property>nameless</property></anything>");
    CComPtr<IAnnotation4Base> object = NewObject(&manager);
    CAnnotationBase* base = AsFake(object);
    base->SetCustomProperty(CAtlString(L"kept"), CAtlString(L"yes"));

    EXPECT_EQ(object->PutProperty(CStringProp(PROPID_CUSTOMPROPERTIESFILE, CAtlString(L"annotationmetadata/other.xml"))),
              S_OK);
    CAtlString value;
    base->GetCustomProperty(CAtlString(L"size"), value);
    EXPECT_EQ(Str(value), "large");
    base->GetCustomProperty(CAtlString(L"colour"), value);
    EXPECT_EQ(Str(value), "gr\xc3\xbcn");
    base->GetCustomProperty(CAtlString(), value);
    EXPECT_EQ(Str(value), "nameless");
    // Loading adds to the map without clearing it first, so a property set before the load is
    // still there.
    EXPECT_EQ(base->GetCustomProperty(CAtlString(L"kept"), value), S_OK);
}

TEST(CustomProperties, UnreadableSideFileLeavesTheMapAlone)
{
    CFakeTempFileManager manager;
    WriteFile(manager.PathOf("broken.xml"), "<customProperties><property name=");
    WriteFile(manager.PathOf("empty.xml"), "");
    // No manager is needed, since the loader takes a full path. The set below fails to write but
    // still fills the map, which is all this test needs.
    CComPtr<IAnnotation4Base> object = NewObject(nullptr);
    CAnnotationBase* base = AsFake(object);
    base->SetCustomProperty(CAtlString(L"k"), CAtlString(L"v"));
    // Cut-off XML, a file of zero length and an absent file all give E_FAIL, and the count of 1
    // below shows that none of them changed the map.
    EXPECT_EQ(base->LoadCustomPropertiesFromFile(COrvelFilePath(FromQ(manager.PathOf("broken.xml")))), E_FAIL);
    EXPECT_EQ(base->LoadCustomPropertiesFromFile(COrvelFilePath(FromQ(manager.PathOf("empty.xml")))), E_FAIL);
    EXPECT_EQ(base->LoadCustomPropertiesFromFile(COrvelFilePath(FromQ(manager.PathOf("none.xml")))), E_FAIL);
    EXPECT_EQ(AsFake(object)->CustomPropertyCount(), 1u);
}

TEST(CustomProperties, SideFileTokensCannotLeaveTheWorkingFolder)
{
    CFakeTempFileManager manager;
    QTemporaryDir outside;
    WriteFile(outside.path() + "/secret.xml",
              "<customProperties><property name=\"stolen\">1</property></customProperties>");
    CComPtr<IAnnotation4Base> object = NewObject(&manager);
    CAnnotationBase* base = AsFake(object);

    // Relative to the working folder, this leads to a file that exists and is valid, so the
    // refusal must come from the form of the token and not from a failed read.
    QString relative = QDir(manager.Root()).relativeFilePath(outside.path() + "/secret.xml");
    const CAtlString refused[] = {FromQ(relative), FromQ(outside.path() + "/secret.xml"),
                                  CAtlString(L"annotationmetadata/../../x.xml"), CAtlString(L"..\\x.xml")};
    for (const CAtlString& token : refused) {
        // E_INVALIDARG and not the E_FAIL of an unreadable file: the token is turned down before
        // loading.
        EXPECT_EQ(object->PutProperty(CStringProp(PROPID_CUSTOMPROPERTIESFILE, token)), E_INVALIDARG)
            << Str(token);
    }
    CAtlString value;
    EXPECT_EQ(base->GetCustomProperty(CAtlString(L"stolen"), value), E_FAIL);

    // A GUID that would step out of the metadata folder names no side file.
    object->PutProperty(CStringProp(PROPID_GUID, CAtlString(L"../../escaped")));
    // From annotationmetadata, two steps up end one level above the working folder. The set fails,
    // no copy is made, and the path for this GUID is empty.
    EXPECT_EQ(base->SetCustomProperty(CAtlString(L"k"), CAtlString(L"v")), E_FAIL);
    EXPECT_EQ(manager.copies, 0);
    EXPECT_TRUE(base->GetCustomPropertiesFilePath(CAtlString()).IsEmptyPath());
    QDirIterator it(QDir::tempPath(), QStringList() << "escaped*", QDir::Files);
    EXPECT_FALSE(it.hasNext());
}

TEST(CustomProperties, NewGUIDKeepsThePropertiesUnderTheNewName)
{
    CFakeTempFileManager manager;
    CComPtr<IAnnotation4Base> object = NewObject(&manager);
    AsFake(object)->SetCustomProperty(CAtlString(L"k"), CAtlString(L"v"));
    QString oldToken = SideFileToken(object);
    // Generating a GUID also writes the side file under the new name, with no further set or
    // commit. The old file stays where it is.
    EXPECT_EQ(object->GenerateGUID(), S_OK);
    QString newToken = SideFileToken(object);
    EXPECT_NE(oldToken, newToken);
    EXPECT_TRUE(QFileInfo::exists(manager.PathOf(oldToken)));
    EXPECT_TRUE(ReadFile(manager.PathOf(newToken)).contains("name=\"k\""));
}

// ---------------------------------------------------------------------------
// Decorators

TEST(Decorators, IdsAreSharedByTheProcessAndFailuresUseOneUp)
{
    CFakeKindRegistration kinds;
    CComPtr<IAnnotation4Base> first = NewObject(nullptr);
    CComPtr<IAnnotation4Base> second = NewObject(nullptr);

    // The id is kept and not compared with a fixed number, because the counter is shared and
    // earlier tests may have moved it on.
    int a = first->AddDecorator(CAtlStringA("<rect/>"), 0x2 | 0x10);
    ASSERT_GE(a, 1);
    EXPECT_EQ(second->AddDecorator(CAtlStringA("<nothing/>"), 0), -1);
    EXPECT_EQ(second->AddDecorator(CAtlStringA("not xml at all <"), 0), -1);
    int b = second->AddDecorator(CAtlStringA("<line/>"), 0x1);
    // Both failed calls used up an id although they returned -1. If a is 1, they take 2 and 3, and
    // b is 4, even though a belongs to the other object.
    EXPECT_EQ(b, a + 3);
    EXPECT_EQ(AsFake(first)->DecoratorCount(), 1u);
    EXPECT_EQ(AsFake(second)->DecoratorCount(), 1u);

    // The id belongs to first, so removing it from second does nothing and raises no error.
    second->RemoveDecorator(a);
    EXPECT_EQ(AsFake(second)->DecoratorCount(), 1u);
    second->RemoveDecorator(b);
    EXPECT_EQ(AsFake(second)->DecoratorCount(), 0u);

    int live = CFakeAnnotation::LiveCount();
    first->AddDecorator(CAtlStringA("<rect/>"), 0);
    // Only the change is checked, as the total depends on what else is alive. If live is 3, the
    // added decorator makes it 4, and removing both of first's decorators leaves 2.
    EXPECT_EQ(CFakeAnnotation::LiveCount(), live + 1);
    first->RemoveAllDecorators();
    EXPECT_EQ(AsFake(first)->DecoratorCount(), 0u);
    EXPECT_EQ(CFakeAnnotation::LiveCount(), live - 1) << "both decorator objects are released";
}
