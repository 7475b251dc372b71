/*
 * Checks how annotation objects are made from a type code, with fake kinds registered in place of
 * real ones, and how link texts are sorted into link types. Creation goes through a fixed table of
 * codes and a maker registered for the kind; if either is missing the result is a null pointer.
 * The fake makers note their last arguments in static fields, which the tests read straight after
 * a creation call, before another one overwrites them. The link tests stand apart and need no
 * registration.
 */
#include <gtest/gtest.h>

#include "AnnotationTestSupport.h"

class AnnotationFactoryTest : public ::testing::Test
{
protected:
    // Built anew for each test, so a test may unregister kinds without taking them from the next
    // one.
    CFakeKindRegistration kinds;
    CFakeTempFileManager manager;
};

TEST_F(AnnotationFactoryTest, MakesEveryKindOfTheTableByItsCode)
{
    // Together with the list in the next test this covers each code from -1 to 43 exactly once, so
    // a new kind has to be moved from one list to the other.
    const int made[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                        18, 21, 26, 27, 28, 32, 33, 34, 36, 38, 40, 41, 42};
    for (int code : made) {
        CComPtr<IAnnotation4Base> object = CreateAnnotationObject(static_cast<ANNOTATION_TYPE>(code), &manager);
        ASSERT_TRUE(object) << "code " << code;
        EXPECT_EQ(object->GetAnnotationType(), code);
        // One reference means that the returned smart pointer is the sole owner. A surplus AddRef
        // on the way out of the factory would show here as 2 and keep the object alive for good.
        EXPECT_EQ(AsFake(object)->RefCount(), 1u) << "code " << code;
    }
}

TEST_F(AnnotationFactoryTest, CodesWithoutAnEntryMakeNothing)
{
    const int none[] = {-1, 0, 19, 20, 22, 23, 24, 25, 29, 30, 31, 35, 37, 39, 43, 1000};
    for (int code : none) {
        EXPECT_FALSE(CreateAnnotationObject(static_cast<ANNOTATION_TYPE>(code), &manager)) << "code " << code;
        EXPECT_FALSE(CAnnotationFactory::HasFactoryEntry(static_cast<ANNOTATION_TYPE>(code)));
        // Registration cannot extend the table: a code without an entry is refused even when a
        // working maker is offered.
        EXPECT_FALSE(CAnnotationFactory::RegisterKind(static_cast<ANNOTATION_TYPE>(code),
                                                      [](ITempFileManager*) -> IAnnotation4Base* {
                                                          return new CFakeAnnotation(nullptr);
                                                      }));
    }
}

TEST_F(AnnotationFactoryTest, AnUnregisteredKindFailsCleanly)
{
    CAnnotationFactory::UnregisterKind(ANNOTATION_PEN);
    EXPECT_FALSE(CAnnotationFactory::IsKindRegistered(ANNOTATION_PEN));
    EXPECT_FALSE(CreateAnnotationObject(ANNOTATION_PEN, &manager));
    // Tables have a creation function of their own with rows and columns, yet the same
    // UnregisterKind call removes them.
    CAnnotationFactory::UnregisterKind(ANNOTATION_TABLE);
    EXPECT_FALSE(CreateTableAnnotation(boost::shared_ptr<ITempFileManager>(), 3, 4));
}

TEST_F(AnnotationFactoryTest, ANewObjectIsDestroyedByOneRelease)
{
    // Compares with the count before the creation, so fakes alive for other reasons do not disturb
    // the result. The inner block ends the only reference.
    int before = CFakeAnnotation::LiveCount();
    {
        CComPtr<IAnnotation4Base> object = CreateAnnotationObject(ANNOTATION_VIDEO, &manager);
        EXPECT_EQ(CFakeAnnotation::LiveCount(), before + 1);
    }
    EXPECT_EQ(CFakeAnnotation::LiveCount(), before);
}

TEST_F(AnnotationFactoryTest, ToolsAndTablesGetTheirArguments)
{
    boost::shared_ptr<ITempFileManager> shared(new CFakeTempFileManager());

    // Reset first, because the field is static and could still be true from an earlier creation.
    // After that, true can only come from the call below.
    CFakeKindRegistration::lastToolFlag = false;
    EXPECT_TRUE(CreateAnnotationObject(ANNOTATION_RULER, &manager));
    EXPECT_TRUE(CFakeKindRegistration::lastToolFlag);

    CComPtr<IAnnotation4Base> ruler = CreateRulerAnnotation(shared, false);
    ASSERT_TRUE(ruler);
    EXPECT_EQ(ruler->GetAnnotationType(), ANNOTATION_RULER);
    EXPECT_FALSE(CFakeKindRegistration::lastToolFlag);
    EXPECT_EQ(CreateProtractorAnnotation(shared, true)->GetAnnotationType(), ANNOTATION_PROTRACTOR);
    EXPECT_TRUE(CFakeKindRegistration::lastToolFlag);
    EXPECT_EQ(CreateGeodreieckAnnotation(shared, false)->GetAnnotationType(), ANNOTATION_GEODREIECK);
    EXPECT_EQ(CreateCompassAnnotation(shared)->GetAnnotationType(), ANNOTATION_COMPASS);
    EXPECT_EQ(CreateUrlAnnotation(shared)->GetAnnotationType(), ANNOTATION_URL);
    EXPECT_EQ(CreateHtmlAnnotation(shared)->GetAnnotationType(), ANNOTATION_WIDGET);

    // The general function has no size to pass on, so a table made that way is 2 by 2.
    EXPECT_TRUE(CreateAnnotationObject(ANNOTATION_TABLE, &manager));
    EXPECT_EQ(CFakeKindRegistration::lastRows, 2u);
    EXPECT_EQ(CFakeKindRegistration::lastColumns, 2u);
    // Rows and columns differ, so a mix-up of the two would be noticed.
    EXPECT_TRUE(CreateTableAnnotation(shared, 3, 5));
    EXPECT_EQ(CFakeKindRegistration::lastRows, 3u);
    EXPECT_EQ(CFakeKindRegistration::lastColumns, 5u);

    // Yields nothing although the ordinary table kind is registered.
    EXPECT_FALSE(CreateGraphTableAnnotation(shared, 2, 2));
}

// Tool kinds take an extra flag, so their makers have another signature. Each registration
// function refuses codes that belong to the other: a ruler is no plain kind, and a pen is no tool.
TEST_F(AnnotationFactoryTest, MakersGoThroughTheirOwnRegistration)
{
    EXPECT_FALSE(CAnnotationFactory::RegisterKind(ANNOTATION_RULER, [](ITempFileManager*) -> IAnnotation4Base* {
        return nullptr;
    }));
    EXPECT_FALSE(CAnnotationFactory::RegisterToolKind(ANNOTATION_PEN,
                                                      [](ITempFileManager*, bool) -> IAnnotation4Base* {
                                                          return nullptr;
                                                      }));
}

TEST(FindFSLinkType, ClassifiesLinksByPrefix)
{
    struct Case {
        const wchar_t* text;
        HRESULT result;
        tagLINK_TYPE type;
    } cases[] = {
        {L"FTP://example.org/file", S_OK, LINK_TYPE_URL},
        {L"http://example.org", S_OK, LINK_TYPE_URL},
        {L"HTTPS://example.org", S_OK, LINK_TYPE_URL},
        {L"mailto:someone@example.org", S_OK, LINK_TYPE_URL},
        {L"news:comp.lang", S_OK, LINK_TYPE_URL},
        {L"wais://x", S_OK, LINK_TYPE_URL},
        {L"FILE://attachments/a.pdf", S_OK, LINK_TYPE_FILE},
        {L"page://3", S_OK, LINK_TYPE_PAGE},
        {L"PAGE://3", S_FALSE, LINK_TYPE_NONE},
        {L"firstPage();", S_OK, LINK_TYPE_FIRSTPAGE},
        {L"lastPage();", S_OK, LINK_TYPE_LASTPAGE},
        {L"nextPage();", S_OK, LINK_TYPE_NEXTPAGE},
        {L"previousPage();", S_OK, LINK_TYPE_PREVIOUSPAGE},
        {L"NextPage();", S_FALSE, LINK_TYPE_NONE},
        {L"", S_FALSE, LINK_TYPE_NONE},
        {L"see http://example.org", S_FALSE, LINK_TYPE_NONE},
        {L"/home/teacher/file.pdf", S_FALSE, LINK_TYPE_NONE},
    };
    for (const Case& c : cases) {
        // Set again for each case, because an unrecognised text does not write to it and the
        // previous type would remain.
        tagLINK_TYPE type = LINK_TYPE_NONE;
        EXPECT_EQ(FindFSLinkType(CAtlString(c.text), type), c.result) << Str(CAtlString(c.text));
        EXPECT_EQ(type, c.type) << Str(CAtlString(c.text));
    }

    // An unrecognised text leaves the type as it was.
    tagLINK_TYPE kept = LINK_TYPE_PAGE;
    // S_FALSE counts as success for the SUCCEEDED macro, so callers have to compare with S_OK to
    // learn whether a type was found.
    EXPECT_EQ(FindFSLinkType(CAtlString(L"nowhere"), kept), S_FALSE);
    EXPECT_EQ(kept, LINK_TYPE_PAGE);
}
