/*
 * Checks the attributes that annotation objects share when they are saved to XML text and loaded
 * back, and the base64 helpers that turn embedded data into temporary files. A test sets
 * properties on a fake object, writes it in some save mode, parses the text with ParsedXML and
 * looks at the attributes, or goes the other way and loads literal XML through Load. Round-trip
 * tests chain both directions and compare the copy with the source. The expected texts are exact,
 * so a change in number format, attribute name or default shows up here. The export test also
 * depends on the global resource pointer, which it sets before writing and resets afterwards.
 */
#include <cstdlib>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <tinyxml.h>

#include "AnnotationTestSupport.h"
#include "XMLHelper.h"

namespace {

// Parses the XML text an object wrote; the document owns the elements.
class ParsedXML
{
public:
    // The document is created in the initializer list because the parsing call fills an existing
    // one. A failed parse is only recorded in m_ok, so a test that depends on the content should
    // check ok() first.
    explicit ParsedXML(const CAtlStringA& text) : m_document(new TiXmlDocument())
    {
        m_ok = SUCCEEDED(TiXmlHelper::InitializeTiXmlDocumentFromText(m_document, text.GetString()));
    }
    // For text with several top-level elements.
    static ParsedXML Wrapped(const CAtlStringA& text)
    {
        // A parsed document has one root element, so output made of sibling elements gets an
        // artificial one. The result is returned by value, and its copies share the document
        // through m_document.
        CAtlStringA wrapped("<root>");
        wrapped += text;
        wrapped += "</root>";
        return ParsedXML(wrapped);
    }

    bool ok() const { return m_ok; }
    // The returned element belongs to the document and is valid only while a ParsedXML that shares
    // the document is alive. The same holds for the text that Attr returns.
    TiXmlElement* Root() const { return m_document->RootElement(); }
    // Null stands both for a missing attribute and for a document without a root, so Has is false
    // in both cases. An attribute that is present but empty still counts as present.
    const char* Attr(const char* name) const { return Root() ? Root()->Attribute(name) : nullptr; }
    bool Has(const char* name) const { return Attr(name) != nullptr; }

private:
    boost::shared_ptr<TiXmlDocument> m_document;
    bool m_ok;
};

// Builds the fake that the tests drive through its interface. Attach takes over the reference that
// came with new without adding another, so the object goes away with its last CComPtr.
CComPtr<IAnnotation4Base> NewObject(ITempFileManager* manager = nullptr, ANNOTATION_TYPE type = ANNOTATION_SHAPE,
                                    bool canDisguise = false)
{
    CComPtr<IAnnotation4Base> object;
    object.Attach(new CFakeAnnotation(manager, type, canDisguise));
    return object;
}

// Loads one element's text into a new object of the kind.
CComPtr<IAnnotation4Base> Load(const char* xml, ITempFileManager* manager = nullptr,
                               ANNOTATION_TYPE type = ANNOTATION_SHAPE, HRESULT* result = nullptr)
{
    // The parsed document ends with this function while the object lives on. What the tests read
    // afterwards is therefore what the object took over during LoadFromXML.
    CComPtr<IAnnotation4Base> object = NewObject(manager, type);
    // The extra parentheses are needed: without them the line would declare a function named
    // parsed instead of a variable.
    ParsedXML parsed((CAtlStringA(xml)));
    EXPECT_TRUE(parsed.ok()) << xml;
    HRESULT hr = object->LoadFromXML(parsed.Root());
    // The load result is handed out only on request; a caller that passes no pointer judges the
    // load by the state of the returned object.
    if (result != nullptr)
        *result = hr;
    return object;
}

} // namespace

// Alpha 128 is 128/255 = 0.502 and is written as 0.50. Reading multiplies back, 0.50 * 255 =
// 127.5, and cuts to 127, so one round trip may lose a step.
TEST(CommonXML, OpacityIsWrittenWithTwoDecimalsAndReadBackTruncated)
{
    CComPtr<IAnnotation4Base> object = NewObject();
    object->PutProperty(CLongProp(PROPID_TRANSPARENCY, 128));
    ParsedXML written(WriteToString(object, XSAVE_NORMAL));
    ASSERT_TRUE(written.ok());
    EXPECT_STREQ(written.Attr("opacity"), "0.50");

    CComPtr<IAnnotation4Base> copy = Load("<rect opacity=\"0.50\"/>");
    EXPECT_EQ(AsFake(copy)->Alpha(), 127);

    // Two decimals keep an alpha to within 2, and a value read back and
    // saved again stays: a stored file does not drift from save to save.
    auto roundTrip = [](LONG alpha) {
        CComPtr<IAnnotation4Base> object = NewObject();
        object->PutProperty(CLongProp(PROPID_TRANSPARENCY, alpha));
        return AsFake(Load(WriteToString(object, XSAVE_NORMAL).GetString()))->Alpha();
    };
    // Covers the whole byte range. For example 128 becomes 127 on the first trip, and 127/255 =
    // 0.498 is again written as 0.50, so the second trip returns 127 unchanged.
    for (LONG alpha = 0; alpha <= 255; ++alpha) {
        const LONG once = roundTrip(alpha);
        EXPECT_LE(std::abs(once - alpha), 2) << alpha;
        EXPECT_EQ(roundTrip(once), once) << alpha;
    }

    // Full opacity is expressed by leaving the attribute out. This fits the reading side, where an
    // element without opacity gets alpha 255.
    CComPtr<IAnnotation4Base> opaque = NewObject();
    EXPECT_FALSE(ParsedXML(WriteToString(opaque, XSAVE_NORMAL)).Has("opacity"));
}

TEST(CommonXML, OpacityOnReadingIsKeptInRange)
{
    // Values outside 0 to 1 are clamped to 0 or 255. The stroke-opacity value serves when opacity
    // is absent, 0.2 * 255 = 51, and loses when both are present, 0.4 * 255 = 102. Cutting shows
    // in 0.99 * 255 = 252.45, which gives 252.
    struct {
        const char* xml;
        LONG alpha;
    } cases[] = {{"<rect opacity=\"2.0\"/>", 255},
                 {"<rect opacity=\"-0.5\"/>", 0},
                 {"<rect stroke-opacity=\"0.2\"/>", 51},
                 // Whole products stay whole; the others are cut, not rounded.
                 {"<rect opacity=\"0.60\"/>", 153},
                 {"<rect opacity=\"0.80\"/>", 204},
                 {"<rect opacity=\"0.10\"/>", 25},
                 {"<rect opacity=\"0.99\"/>", 252},
                 {"<rect opacity=\"0.4\" stroke-opacity=\"0.2\"/>", 102},
                 {"<rect/>", 255}};
    for (const auto& c : cases)
        EXPECT_EQ(AsFake(Load(c.xml))->Alpha(), c.alpha) << c.xml;
}

// A fade animation overrides the object's own alpha in both directions, and its name is matched
// without regard to case. Fade in stands for nearly invisible, alpha 5, and fade out for fully
// opaque.
TEST(CommonXML, FadeAnimationsDecideTheOpacity)
{
    CComPtr<IAnnotation4Base> fadeIn = NewObject();
    fadeIn->PutProperty(CStringProp(PROPID_ANIMATIONTYPE, CAtlString(L"fade in")));
    // The alpha for fade in is 5, and 5/255 = 0.0196 is written as 0.02. Reading it gives 0.02 *
    // 255 = 5.1, cut to 5, so the value is stable.
    EXPECT_STREQ(ParsedXML(WriteToString(fadeIn, XSAVE_NORMAL)).Attr("opacity"), "0.02");

    CComPtr<IAnnotation4Base> fadeOut = NewObject();
    fadeOut->PutProperty(CLongProp(PROPID_TRANSPARENCY, 100));
    fadeOut->PutProperty(CStringProp(PROPID_ANIMATIONTYPE, CAtlString(L"Fade Out")));
    // The alpha of 100 set above would be written as 0.39. Fade out makes the object count as
    // opaque, so the attribute is omitted.
    EXPECT_FALSE(ParsedXML(WriteToString(fadeOut, XSAVE_NORMAL)).Has("opacity"));

    // The stored opacities 0.9 and 0.1 would give 229 and 25. Getting 5 and 255 instead shows that
    // the animation type decides on loading too.
    EXPECT_EQ(AsFake(Load("<rect animationType=\"Fade In\" opacity=\"0.9\"/>"))->Alpha(), 5);
    EXPECT_EQ(AsFake(Load("<rect animationType=\"FADE OUT\" opacity=\"0.1\"/>"))->Alpha(), 255);
}

TEST(CommonXML, TransformTextCarriesRotationAndMirror)
{
    CComPtr<IAnnotation4Base> object = NewObject();
    // The left edge of 0.5 puts the rotation centre at 0.5 + 200/2 = 100.50. The half unit appears
    // there but not in the mirror translation, which stays a whole -200.
    AsFake(object)->SetBounds(RectF(0.5f, 0.0f, 200.0f, 100.0f));
    AsFake(object)->SetRotation(30.0f);
    EXPECT_EQ(Str(AsFake(object)->FormatTransform()), "rotate(30.00,100.50,50.00)");
    AsFake(object)->SetFlips(true, false);
    EXPECT_EQ(Str(AsFake(object)->FormatTransform()), "rotate(30.00,100.50,50.00)scale(-1,1)translate(-200,0)");
    AsFake(object)->SetFlips(true, true);
    EXPECT_EQ(Str(AsFake(object)->FormatTransform()), "rotate(30.00,100.50,50.00)scale(-1,-1)translate(-200,-100)");

    // The signs inside scale carry the mirror state on loading: a negative second factor with a
    // positive first one means a vertical flip only.
    CComPtr<IAnnotation4Base> loaded = Load("<rect transform=\"rotate(15.00,10.00,10.00)scale(1,-1)translate(0,-20)\"/>");
    EXPECT_EQ(loaded->get_Rotation(), 15.0f);
    EXPECT_FALSE(AsFake(loaded)->FlipHorizontal());
    EXPECT_TRUE(AsFake(loaded)->FlipVertical());

    // Text objects write and read their own transform.
    CComPtr<IAnnotation4Base> text = Load("<text transform=\"rotate(15.00,10.00,10.00)\"/>", nullptr, ANNOTATION_TEXT);
    // The angle of 15 in the element is ignored for a text object by this shared code, and no
    // transform attribute is written for it either.
    EXPECT_EQ(text->get_Rotation(), 0.0f);
    EXPECT_FALSE(ParsedXML(WriteToString(text, XSAVE_NORMAL)).Has("transform"));
}

TEST(CommonXML, MetafileTransformNameDependsOnTheMode)
{
    // No rotation or flip is set, yet a metafile still writes its transform. Only the attribute's
    // name changes: the plain one appears in the SVG export and the prefixed one in the other two
    // modes, never both at once.
    CComPtr<IAnnotation4Base> metafile = NewObject(nullptr, ANNOTATION_METAFILE);
    struct {
        XSAVE mode;
        const char* present;
        const char* absent;
    } cases[] = {{XSAVE_NORMAL, "qvk_transform", "transform"},
                 {XSAVE_GALLERY, "qvk_transform", "transform"},
                 {XSAVE_SVGEXPORT, "transform", "qvk_transform"}};
    for (const auto& c : cases) {
        ParsedXML written(WriteToString(metafile, c.mode));
        EXPECT_TRUE(written.Has(c.present)) << c.mode;
        EXPECT_FALSE(written.Has(c.absent)) << c.mode;
    }
}

TEST(CommonXML, LockedValuesOnLoading)
{
    // The value 1 is not kept as a flag but widened to 30, which is 2 + 4 + 8 + 16. A value such
    // as 28 passes through unchanged, and a missing or empty attribute means 0.
    EXPECT_EQ(AsFake(Load("<rect locked=\"1\"/>"))->LockFlags(), 30);
    EXPECT_EQ(AsFake(Load("<rect locked=\"28\"/>"))->LockFlags(), 28);
    EXPECT_EQ(AsFake(Load("<rect/>"))->LockFlags(), 0);
    EXPECT_EQ(AsFake(Load("<rect locked=\"\"/>"))->LockFlags(), 0);
    // Cloner is read as a number in which nonzero means true, so 2 counts as set although saving a
    // bool would not need it.
    EXPECT_TRUE(AsFake(Load("<rect cloner=\"2\"/>"))->Cloner());
    EXPECT_FALSE(AsFake(Load("<rect cloner=\"0\"/>"))->Cloner());
}

TEST(CommonXML, AnElementWithoutShortcutRemovesTheLink)
{
    // The object is filled before loading, which is why Load with its new object is not used here.
    // Only an object that already has a link can show that the absent attribute clears it.
    CComPtr<IAnnotation4Base> object = NewObject();
    object->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"http://example.org")));
    ParsedXML parsed((CAtlStringA("<rect/>")));
    EXPECT_EQ(object->LoadFromXML(parsed.Root()), S_OK);
    EXPECT_TRUE(AsFake(object)->Link().IsEmpty());

    // A present but empty text replaces the field too.
    object->PutProperty(CStringProp(PROPID_COMMENT, CAtlString(L"note")));
    ParsedXML empty((CAtlStringA("<rect comment=\"\"/>")));
    object->LoadFromXML(empty.Root());
    CStringProp comment(PROPID_COMMENT, CAtlString(L"preset"));
    // E_NOTIMPL is how GetProperty reports a field that holds nothing, so an empty comment counts
    // as no comment at all.
    EXPECT_EQ(object->GetProperty(&comment), E_NOTIMPL);
}

TEST(CommonXML, RotationPointIsReadFromItsBracketForm)
{
    // The point is accepted only with its brackets. The two halves are exactly representable as
    // floats, so comparing for equality is sound.
    PointF p = Load("<rect RotationPoint=\"(12.500000,7.000000)\"/>")->GetAnnotationRotationPoint();
    EXPECT_EQ(p.X, 12.5f);
    EXPECT_EQ(p.Y, 7.0f);
    // Without brackets the text is not taken and the point stays at 320, 240, the position the
    // fake object starts with.
    PointF kept = Load("<rect RotationPoint=\"12.5,7\"/>")->GetAnnotationRotationPoint();
    EXPECT_EQ(kept.X, 320.0f);
    EXPECT_EQ(kept.Y, 240.0f);

    CComPtr<IAnnotation4Base> object = NewObject();
    object->PutAnnotationRotationPoint(PointF(1.25f, 2.5f));
    EXPECT_STREQ(ParsedXML(WriteToString(object, XSAVE_NORMAL)).Attr("RotationPoint"), "(1.250000,2.500000)");
}

// The original position of an animated object is applied to its bounds on loading: the corner
// moves and the size stays. One coordinate is enough to trigger the move.
TEST(CommonXML, AnimationOriginalPositionMovesTheObject)
{
    CComPtr<IAnnotation4Base> object = NewObject();
    AsFake(object)->SetBounds(RectF(50, 60, 100, 50));
    ParsedXML parsed((CAtlStringA("<rect animationOriginalPositionX=\"10\"/>")));
    object->LoadFromXML(parsed.Root());
    RectF bounds = AsFake(object)->Bounds();
    EXPECT_EQ(bounds.X, 10.0f);
    // Only X is in the element. The missing Y counts as 0 rather than keeping the old 60, and the
    // property read below returns that 0 with S_OK, so it has been stored as well.
    EXPECT_EQ(bounds.Y, 0.0f);
    EXPECT_EQ(bounds.Width, 100.0f);
    EXPECT_EQ(bounds.Height, 50.0f);
    HRESULT hr = E_FAIL;
    CLongProp y(PROPID_ANIMATIONORIGINALY);
    hr = object->GetProperty(&y);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(y.m_value, 0);

    // Tables keep their place.
    CComPtr<IAnnotation4Base> table = Load("<rect animationOriginalPositionX=\"10\"/>", nullptr, ANNOTATION_TABLE);
    EXPECT_EQ(AsFake(table)->Bounds().X, 0.0f);
    CLongProp x(PROPID_ANIMATIONORIGINALX);
    // For a table the value is not just left unapplied but not stored either, so asking for it
    // gives E_NOTIMPL.
    EXPECT_EQ(table->GetProperty(&x), E_NOTIMPL);
}

TEST(CommonXML, SaveModesDropTheirAttributes)
{
    // One object carries a metadata token, a link and a sound, so that each mode can be judged by
    // what it leaves out. It has no flips, because a flipped object becomes a picture in the
    // legacy modes.
    CComPtr<IAnnotation4Base> object = NewObject();
    object->PutProperty(CStringProp(PROPID_METADATATOKEN, CAtlString(L"meta.xml")));
    object->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"http://example.org")));
    object->PutProperty(CStringProp(PROPID_SOUND, CAtlString(L"sounds/a.mp3")));
    struct {
        XSAVE mode;
        bool metadata;
        bool shortcut;
        bool sound;
    } cases[] = {{XSAVE_NORMAL, true, true, true},     {XSAVE_LEGACY_9, true, true, false},
                 {XSAVE_LEGACY_8, true, true, false},  {XSAVE_CACHEDFILE, true, true, true},
                 {XSAVE_GALLERY, false, true, true},   {XSAVE_RECOVERY, true, true, true}};
    for (const auto& c : cases) {
        ParsedXML written(WriteToString(object, c.mode));
        ASSERT_TRUE(written.ok());
        // The attributes come in groups: a link writes shortcut with shortcutArea, and a sound
        // writes soundtoken with soundlaunch. The two legacy modes drop the sound pair, and the
        // gallery mode drops the metadata token.
        EXPECT_EQ(written.Has("metadatatoken"), c.metadata) << c.mode;
        EXPECT_EQ(written.Has("shortcut"), c.shortcut) << c.mode;
        EXPECT_EQ(written.Has("shortcutArea"), c.shortcut) << c.mode;
        EXPECT_EQ(written.Has("soundtoken"), c.sound) << c.mode;
        EXPECT_EQ(written.Has("soundlaunch"), c.sound) << c.mode;
    }
}

TEST(CommonXML, EveryCommonAttributeSurvivesARoundTrip)
{
    CComPtr<IAnnotation4Base> object = NewObject();
    object->PutProperty(CStringProp(PROPID_SNAPHINT, CAtlString(L"grid")));
    // Quotes, angle brackets and an ampersand must be escaped in an attribute. If they were
    // written raw, the parse or the comparison with the copy would fail.
    object->PutProperty(CStringProp(PROPID_COMMENT, CAtlString(L"a \"quoted\" <note> & more")));
    object->PutProperty(CStringProp(PROPID_METADATATOKEN, CAtlString(L"meta.xml")));
    object->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"page://4")));
    object->PutProperty(CLongProp(PROPID_LINKLAUNCH, 1));
    object->PutProperty(CLongProp(PROPID_TRANSPARENCY, 51));  // "0.20": kept exactly
    // A lock value of 20 comes back as it is. The value 1 would not suit this comparison, because
    // loading widens it to 30.
    object->PutProperty(CLongProp(PROPID_LOCKFLAGS, 20));
    object->PutProperty(CBoolProp(PROPID_CLONER, true));
    object->PutProperty(CStringProp(PROPID_EXTERNALDATA, CAtlString(L"ext")));
    object->PutProperty(CStringProp(PROPID_SOUND, CAtlString(L"sounds/a.mp3")));
    object->PutProperty(CLongProp(PROPID_SOUNDLAUNCH, 1));
    object->PutProperty(CStringProp(PROPID_ANIMATIONTYPE, CAtlString(L"Spin")));
    object->PutProperty(CStringProp(PROPID_ANIMATIONPATH, CAtlString(L"M0,0")));
    object->PutProperty(CLongProp(PROPID_ANIMATIONSPEED, 2));
    object->PutProperty(CLongProp(PROPID_ANIMATIONOPTIONS, 0));
    object->PutProperty(CLongProp(PROPID_ANIMATIONOCCURS, 1));
    object->PutProperty(CLongProp(PROPID_ANIMATIONREPEATS, -1));
    object->PutProperty(CLongProp(PROPID_DOWNLOADTAG, 9));
    object->SetVisibility(false);
    AsFake(object)->SetRotation(45.0f);
    AsFake(object)->SetFlips(false, true);

    CAtlStringA text = WriteToString(object, XSAVE_NORMAL);
    ParsedXML written(text);
    ASSERT_TRUE(written.ok()) << Str(text);
    EXPECT_STREQ(written.Attr("visible"), "0");
    // Zero is a real setting here and must be written. Omitting it would make it the same as an
    // option that was never set.
    EXPECT_STREQ(written.Attr("animationOptions"), "0");
    EXPECT_FALSE(written.Has("disguised"));

    // The copy starts as a new object with its own GUID and default values, so agreement with the
    // source below has to come from the element.
    CComPtr<IAnnotation4Base> copy = NewObject();
    ASSERT_EQ(copy->LoadFromXML(written.Root()), S_OK);
    const PROPERTYID texts[] = {PROPID_SNAPHINT,      PROPID_COMMENT,       PROPID_METADATATOKEN,
                                PROPID_LINK,          PROPID_EXTERNALDATA,  PROPID_SOUND,
                                PROPID_ANIMATIONTYPE, PROPID_ANIMATIONPATH, PROPID_GUID};
    for (PROPERTYID id : texts) {
        CStringProp a(id), b(id);
        object->GetProperty(&a);
        copy->GetProperty(&b);
        EXPECT_EQ(Str(a.m_value), Str(b.m_value)) << "code " << id;
    }
    const PROPERTYID longs[] = {PROPID_LINKLAUNCH,      PROPID_TRANSPARENCY,     PROPID_LOCKFLAGS,
                                PROPID_SOUNDLAUNCH,     PROPID_ANIMATIONSPEED,   PROPID_ANIMATIONOPTIONS,
                                PROPID_ANIMATIONOCCURS, PROPID_ANIMATIONREPEATS, PROPID_DOWNLOADTAG};
    for (PROPERTYID id : longs) {
        CLongProp a(id), b(id);
        object->GetProperty(&a);
        copy->GetProperty(&b);
        EXPECT_EQ(a.m_value, b.m_value) << "code " << id;
    }
    EXPECT_TRUE(AsFake(copy)->Cloner());
    EXPECT_FALSE(copy->IsVisible());
    EXPECT_EQ(copy->get_Rotation(), 45.0f);
    EXPECT_TRUE(AsFake(copy)->FlipVertical());
    // The id from the element is kept as the loaded GUID, apart from the GUID the copy uses for
    // itself, which the loop over the texts has compared.
    EXPECT_EQ(Str(AsFake(copy)->LoadedGUID()), Str(AsFake(object)->GUID()));
}

// An id from the element becomes the object's GUID only if it has the exact form: the prefix and
// 25 characters. Whatever the form, the original text stays available as the loaded GUID.
TEST(CommonXML, OnlyWellFormedIdsBecomeTheGUID)
{
    const char* good = "annotation.0123456789ABCDEFGHIJKLMNO";
    CAtlStringA xml;
    xml.Format("<rect xml:id=\"%s\"/>", good);
    CComPtr<IAnnotation4Base> taken = Load(xml.GetString());
    EXPECT_EQ(Str(AsFake(taken)->GUID()), good);
    EXPECT_EQ(Str(AsFake(taken)->LoadedGUID()), good);

    // The ids fail in different ways: path parts instead of the fixed form, a wrong prefix, a
    // final W although the length is right, and too few characters. The GUID names a side file on
    // disk, so path parts must not get into it.
    const char* bad[] = {"annotation.../../../../tmp/x", "something-else", "annotation.0123456789ABCDEFGHIJKLMNW",
                         "annotation.0123"};
    for (const char* id : bad) {
        xml.Format("<rect xml:id=\"%s\"/>", id);
        CComPtr<IAnnotation4Base> refused = Load(xml.GetString());
        EXPECT_NE(Str(AsFake(refused)->GUID()), id);
        // A refused id must not leave the object without identity: it still has a well-formed GUID
        // that differs from the text in the element.
        EXPECT_TRUE(CAnnotationBase::IsWellFormedGUID(AsFake(refused)->GUID()));
        EXPECT_EQ(Str(AsFake(refused)->LoadedGUID()), id);
    }

    CComPtr<IAnnotation4Base> fresh = NewObject();
    // The request has to come before the load. The object then ends up with a GUID of its own even
    // though the id in the element is well formed.
    fresh->setNewGuidNeeded(true);
    xml.Format("<rect xml:id=\"%s\"/>", good);
    ParsedXML parsed(xml);
    fresh->LoadFromXML(parsed.Root());
    EXPECT_NE(Str(AsFake(fresh)->GUID()), good);
    EXPECT_EQ(Str(AsFake(fresh)->LoadedGUID()), good);
}

TEST(CommonXML, LoadingReadsTheSideFileOfTheGUID)
{
    // The manager is declared before the object that uses it. Locals are destroyed in reverse
    // order, so it outlives the object.
    CFakeTempFileManager manager;
    const char* guid = "annotation.ABCDEFGHIJKLMNOPQRSTUV012";
    QFile side(manager.PathOf(QString("annotationmetadata/%1.xml").arg(guid)));
    ASSERT_TRUE(side.open(QIODevice::WriteOnly));
    side.write("<customProperties><property name=\"level\">3</property></customProperties>");
    // Closing flushes the buffered text to disk. The load that follows reads the side file and
    // would otherwise risk finding it empty.
    side.close();

    CAtlStringA xml;
    xml.Format("<rect xml:id=\"%s\"/>", guid);
    CComPtr<IAnnotation4Base> object = Load(xml.GetString(), &manager);
    CAtlString value;
    EXPECT_EQ(AsFake(object)->GetCustomProperty(CAtlString(L"level"), value), S_OK);
    EXPECT_EQ(Str(value), "3");
}

TEST(CommonXML, DisguiseAttributesOnlyForKindsThatCanBeDisguised)
{
    // Whether a kind can be disguised is fixed when the fake is created. This object is disguised
    // without any disguise data, so the type is written as -1 and the colour is left out.
    CComPtr<IAnnotation4Base> disguisable = NewObject(nullptr, ANNOTATION_SHAPE, true);
    disguisable->SetDisguised(true);
    ParsedXML written(WriteToString(disguisable, XSAVE_NORMAL));
    EXPECT_STREQ(written.Attr("disguised"), "1");
    EXPECT_STREQ(written.Attr("disguisetype"), "-1");
    EXPECT_FALSE(written.Has("disguisecol"));

    CComPtr<IAnnotation4Base> loaded = NewObject(nullptr, ANNOTATION_SHAPE, true);
    ParsedXML parsed((CAtlStringA("<rect disguised=\"1\" disguisetype=\"2\" disguisecol=\"#ff0000\"/>")));
    EXPECT_EQ(loaded->LoadFromXML(parsed.Root()), S_OK);
    EXPECT_TRUE(loaded->IsDisguised());
    // Loading sets the disguised flag but builds no disguise object, even though type and colour
    // are given.
    EXPECT_FALSE(AsFake(loaded)->HasDisguiseObject());

    CComPtr<IAnnotation4Base> plain = Load("<rect disguised=\"1\"/>");
    EXPECT_FALSE(plain->IsDisguised());
}

TEST(CommonXML, LoadingWithoutAnElementFails)
{
    CComPtr<IAnnotation4Base> object = NewObject();
    // A failed HRESULT is negative, so this accepts any error code for the missing element.
    EXPECT_LT(object->LoadFromXML(nullptr), 0);
}

TEST(CommonXML, FlippedObjectsInTheOldFormatsBecomePictures)
{
    // Turning the object into a picture paints with Qt, which needs a running GUI application
    // object.
    EnsureGuiApplication();
    CComPtr<IAnnotation4Base> object = NewObject();
    AsFake(object)->SetBounds(RectF(10, 20, 30, 40));
    AsFake(object)->SetFlips(true, false);

    ParsedXML legacy(WriteToString(object, XSAVE_LEGACY_9));
    ASSERT_TRUE(legacy.ok());
    EXPECT_STREQ(legacy.Root()->Value(), "image");
    EXPECT_STREQ(legacy.Attr("xmlns:xlink"), "http://www.w3.org/1999/xlink");
    // The picture covers the repaint rectangle: the bounds plus the frame
    // margin of 11.5 units at zoom 1, truncated toward zero.
    EXPECT_STREQ(legacy.Attr("x"), "-1.00");
    EXPECT_STREQ(legacy.Attr("y"), "8.00");
    EXPECT_STREQ(legacy.Attr("width"), "52.00");
    EXPECT_STREQ(legacy.Attr("height"), "63.00");
    const char* href = legacy.Attr("xlink:href");
    ASSERT_NE(href, nullptr);
    ASSERT_TRUE(HasBase64Prefix(href));
    // The prefix "data:;base64," is 13 characters long, and the PNG data starts right after it.
    // The prefix check above makes this offset valid.
    QImage picture = QImage::fromData(QByteArray::fromBase64(QByteArray(href + 13)), "PNG");
    EXPECT_EQ(picture.width(), 52);
    EXPECT_EQ(picture.height(), 63);
    EXPECT_GE(AsFake(object)->draws, 1);
    // Drawn as every picture of an object is made: smoothed, the whole page
    // as the area to draw.
    EXPECT_EQ(AsFake(object)->lastSmoothing, int(SDSmoothingModeHighQuality));
    EXPECT_EQ(AsFake(object)->lastDrawRect.Width, 10000.0f);

    AsFake(object)->SetFlips(false, false);
    // Without flips the same object in the same mode is written as an ordinary rect again, so it
    // is the mirroring that forces the picture.
    EXPECT_STREQ(ParsedXML(WriteToString(object, XSAVE_LEGACY_9)).Root()->Value(), "rect");
}

TEST(CommonXML, ExportWrapsLinkedObjects)
{
    // Export needs the global resource object, so a fake one is installed for this test and
    // released at its end.
    boost::shared_ptr<CFakeAnnotationResource> resource(new CFakeAnnotationResource());
    pAnnotationResource_G = resource;

    CComPtr<IAnnotation4Base> whole = NewObject();
    AsFake(whole)->SetBounds(RectF(10, 20, 100, 50));
    whole->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"http://example.org/?a=1&b=2")));
    // With this launch setting the whole object is the link: the export is a single a element
    // around the rect, and it can be parsed without an added root.
    whole->PutProperty(CLongProp(PROPID_LINKLAUNCH, 1));
    ParsedXML wrapped(WriteToString(whole, XSAVE_SVGEXPORT));
    ASSERT_TRUE(wrapped.ok());
    EXPECT_STREQ(wrapped.Root()->Value(), "a");
    EXPECT_STREQ(wrapped.Attr("xlink:href"), "http://example.org/?a=1&b=2");
    ASSERT_NE(wrapped.Root()->FirstChildElement("rect"), nullptr);
    // The link already sits on the wrapper, so the rect inside must not repeat it as a shortcut
    // attribute.
    EXPECT_EQ(wrapped.Root()->FirstChildElement("rect")->Attribute("shortcut"), nullptr);

    CComPtr<IAnnotation4Base> icon = NewObject();
    AsFake(icon)->SetBounds(RectF(10, 20, 100, 50));
    icon->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"page://3")));
    // Without the launch setting the object itself is not wrapped. It is followed by a linked icon
    // as a second top-level element, which is why the text needs an added root.
    ParsedXML both = ParsedXML::Wrapped(WriteToString(icon, XSAVE_SVGEXPORT, 2));
    ASSERT_TRUE(both.ok());
    TiXmlElement* first = both.Root()->FirstChildElement();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Value(), "rect");
    TiXmlElement* link = first->NextSiblingElement();
    ASSERT_NE(link, nullptr);
    EXPECT_STREQ(link->Value(), "a");
    // A link to a page is exported as a script call on click, unlike the web address above, which
    // goes into xlink:href.
    EXPECT_STREQ(link->Attribute("onclick"), "displayPageWithUpdate(evt,7)");
    TiXmlElement* image = link->FirstChildElement("image");
    ASSERT_NE(image, nullptr);
    EXPECT_STREQ(image->Attribute("x"), "10.00");
    // The icon starts at the object's left edge, 15 units above its bottom: 20 + 50 - 15 = 55.
    EXPECT_STREQ(image->Attribute("y"), "55.00");
    EXPECT_STREQ(image->Attribute("width"), "14.50");

    // Other modes write no wrapper.
    EXPECT_STREQ(ParsedXML(WriteToString(whole, XSAVE_NORMAL)).Root()->Value(), "rect");
    pAnnotationResource_G.reset();
}

// ---------------------------------------------------------------------------

TEST(Base64Helpers, PrefixMustBeExact)
{
    // Only the exact prefix without a media type is accepted, with or without data behind it. Text
    // that ends inside the prefix and a null pointer are both answered with false.
    EXPECT_TRUE(HasBase64Prefix("data:;base64,AAAA"));
    EXPECT_TRUE(HasBase64Prefix("data:;base64,"));
    EXPECT_FALSE(HasBase64Prefix("data:image/png;base64,AAAA"));
    EXPECT_FALSE(HasBase64Prefix("data:;base6"));
    EXPECT_FALSE(HasBase64Prefix(nullptr));
}

TEST(Base64Helpers, TemporaryFileExtensionFollowsTheSignature)
{
    // With no extension passed in, the decoded leading bytes decide it. Each row starts with the
    // signature of one format, and what follows is filler that must come back unchanged.
    struct {
        QByteArray bytes;
        const char* extension;
    } cases[] = {{QByteArray("GIF89a-rest-of-it"), ".gif"},
                 {QByteArray("\x89PNG\r\n\x1a\n-data", 13), ".png"},
                 {QByteArray("FWS\x09-movie"), ".swf"},
                 {QByteArray("FLV\x01-video"), ".flv"},
                 {QByteArray("\xff\xd8\xff\xe0-jpeg", 10), ".jpeg"}};
    for (const auto& c : cases) {
        QByteArray text = "data:;base64," + c.bytes.toBase64();
        COrvelFilePath out;
        EXPECT_EQ(CreateTempFileFromBase64Bytes(text.constData(), long(text.size()), &out, CAtlString()), S_OK);
        EXPECT_EQ(Str(out.GetFileExtension()), c.extension);
        QFile file(ToQ(out.GetFilePathString()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.bytes);
        // The helper leaves a real file behind and returns its path, so the test removes the file
        // after comparing it.
        file.remove();
    }

    QByteArray text = "data:;base64," + QByteArray("GIF89a").toBase64();
    COrvelFilePath out;
    // An extension given by the caller wins over the signature: these bytes are a GIF, but the
    // file is named .bin.
    EXPECT_EQ(CreateTempFileFromBase64Bytes(text.constData(), long(text.size()), &out, CAtlString(L".bin")), S_OK);
    EXPECT_EQ(Str(out.GetFileExtension()), ".bin");
    QFile::remove(ToQ(out.GetFilePathString()));

    COrvelFilePath untouched;
    // The length of 26 covers the whole text, so the refusal is due to the media type in the
    // prefix. The output path must then stay empty.
    EXPECT_EQ(CreateTempFileFromBase64Bytes("data:image/gif;base64,R0lG", 26, &untouched, CAtlString()),
              E_INVALIDARG);
    EXPECT_TRUE(untouched.IsEmptyPath());
}
