/*
 * Checks how a CTemplateInfo page is saved as a gallery item and how its locked objects are folded
 * into the protected patterns behind the page. The fixture puts a recording packager in a static
 * slot before each test, so a save ends in memory and the test can compare the text, objects and
 * preview that arrived. The folding tests leave the packager unused and look at the page's own
 * members after the call. The last test empties the slot again, which makes the page write a real
 * file.
 */
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "DocumentTestSupport.h"
#include "IAnnotation4List.h"
#include "SDImage.h"
#include "TemplateInfo.h"
#include "createorvelxmlwriter.h"
#include "xmlannotation.h"

namespace {

// Records what a page hands to the gallery-item packager.
class CRecordingPackager : public IGalleryItemWriter
{
public:
    HRESULT SavePageToGalleryItemFile(const COrvelFilePath& item, const CAtlStringA& pageText,
                                      CAnnotationArray& objects, const boost::shared_ptr<SDImage>& image,
                                      const SDBrushConfigure&, COrvelDirectoryPath*) override
    {
        return Record(item, pageText, objects, image, false);
    }
    HRESULT SavePageToCompactGalleryItemFile(const COrvelFilePath& item, const CAtlStringA& pageText,
                                             CAnnotationArray& objects, const boost::shared_ptr<SDImage>& image,
                                             const SDBrushConfigure&, COrvelDirectoryPath*) override
    {
        return Record(item, pageText, objects, image, true);
    }

    int calls = 0;
    bool compact = false;
    std::string text;
    // Plain pointers without a reference of their own: compare them only while the page still
    // holds the objects.
    std::vector<IAnnotation4Base*> objects;
    boost::shared_ptr<SDImage> preview;

private:
    HRESULT Record(const COrvelFilePath&, const CAtlStringA& pageText, CAnnotationArray& list,
                   const boost::shared_ptr<SDImage>& image, bool isCompact)
    {
        ++calls;
        compact = isCompact;
        text = pageText.GetString();
        // The list is replaced on each call while the call counter runs on, so a second save in
        // one test shows only its own objects.
        objects.clear();
        for (size_t i = 0; i < list.GetCount(); ++i)
            objects.push_back(list[i]);
        preview = image;
        // S_FALSE is a success code that differs from S_OK. A test that gets it back from the page
        // knows that the packager's own result was passed through.
        return S_FALSE;
    }
};

// Fails after it has already opened an element, so the text written so far is unbalanced and only
// the return value tells of the failure.
class CBrokenWrite : public CPageObject
{
public:
    CBrokenWrite() : CPageObject(ANNOTATION_SHAPE) {}
    HRESULT SaveToXML(XSAVE, IORVELXMLWriter* writer, long) override
    {
        writer->startElement("broken");
        return E_FAIL;
    }
};

// An object group of a layer as the question kind writes it.
class CQuestionGroup : public CPageObject
{
public:
    CQuestionGroup() : CPageObject(ANNOTATION_QUESTION) {}
    HRESULT SaveToXML(XSAVE, IORVELXMLWriter* writer, long) override
    {
        writer->startElement("g");
        writer->WriteTextAttribute("class", "question");
        // The nested group has a class of its own, which lets a test see that only the outer class
        // is rewritten.
        writer->startElement("g");
        writer->WriteTextAttribute("class", "inner");
        writer->endElement("g");
        return writer->endElement("g");
    }
};

// The expectation does not stop the test: if the text gives no object, the failure is reported and
// the caller still gets the pointer as it was left.
CComPtr<IAnnotation4Base> FromXML(const std::string& text)
{
    CComPtr<IAnnotation4Base> object;
    EXPECT_EQ(S_OK, CXMLAnnotationHelper::CreateAnnotationFromXMLText(text.c_str(), nullptr, &object, false));
    return object;
}

// A rectangle 50 wide at the left edge. Only top and height vary, since the folding tests look at
// vertical positions alone.
CComPtr<IAnnotation4Base> Box(float top, float height)
{
    char text[200];
    std::snprintf(text, sizeof text, "<rect x=\"0\" y=\"%g\" width=\"50\" height=\"%g\" stroke=\"#000000\"/>", top,
                  height);
    return FromXML(text);
}

float TopOf(IAnnotation4Base* object)
{
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    return top;
}

class GalleryItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureDocumentTestEnvironment();
        // The writer belongs to the class and not to one page, so it has to be set before a test
        // saves anything.
        CTemplateInfo::SetGalleryItemWriter(packager);
    }
    // Without this reset, the packager of a finished test would go on receiving the pages of later
    // ones.
    void TearDown() override { CTemplateInfo::SetGalleryItemWriter(boost::shared_ptr<IGalleryItemWriter>()); }

    boost::shared_ptr<CRecordingPackager> packager{new CRecordingPackager()};
    CTemplateInfo form{nullptr};
};

}  // namespace

TEST_F(GalleryItemTest, TheItemGetsThePageTextTheObjectsThenThePatternsAndAPreview)
{
    form.m_nPageHeight = 1200;
    form.m_Annotations.Add(Box(10, 20));
    EXPECT_EQ(S_FALSE, form.SavePageToGalleryItemFile(L"/tmp/item.galleryitem", COrvelDirectoryPath()));
    EXPECT_EQ(1, packager->calls);
    // A find result of 0 means that the page text starts with this. The height is the 1200 set
    // above, while the test never sets the width of 800.
    EXPECT_EQ(0u, packager->text.find("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><svg width=\"800\" "
                                      "height=\"1200\""))
        << packager->text;
    EXPECT_EQ(std::vector<IAnnotation4Base*>{form.m_Annotations[0]}, packager->objects);
    ASSERT_TRUE(packager->preview != nullptr);
    // The preview has its own size and does not follow the page's shape: 128 by 96 is wider than
    // high, the page of 800 by 1200 is not.
    EXPECT_EQ(128u, packager->preview->GetWidth());
    EXPECT_EQ(96u, packager->preview->GetHeight());

    // Vectors compare in order, so this also fixes the sequence: the page's objects first, then
    // the non-repeating pattern, then the repeating one.
    form.m_pProtectedNonRepeatingPattern = Box(0, 10);
    form.m_pProtectedRepeatingPattern = Box(0, 30);
    form.SavePageToGalleryItemFile(L"/tmp/item.galleryitem", COrvelDirectoryPath());
    EXPECT_EQ((std::vector<IAnnotation4Base*>{form.m_Annotations[0], form.m_pProtectedNonRepeatingPattern,
                                              form.m_pProtectedRepeatingPattern}),
              packager->objects);
}

TEST_F(GalleryItemTest, CompactItemsTurnLayerGroupsIntoPlainGroupsUnlessAsked)
{
    CComPtr<CQuestionGroup> question;
    // Attach takes over the new object's reference without adding another.
    question.Attach(new CQuestionGroup());
    form.m_Annotations.Add(AsBase(question));
    // Both texts differ only in the class of the group directly inside the foreground layer. The
    // inner group keeps its class either way.
    const std::string keptText = "<g class=\"foreground\"><g class=\"question\"><g class=\"inner\"/></g></g>";
    const std::string plainText = "<g class=\"foreground\"><g class=\"group\"><g class=\"inner\"/></g></g>";

    // With true the layer's group keeps the class "question"; with false, further down, it becomes
    // "group".
    form.SavePageToCompactGalleryItemFile(L"/tmp/item.galleryitem", true, COrvelDirectoryPath());
    EXPECT_TRUE(packager->compact);
    EXPECT_NE(std::string::npos, packager->text.find(keptText)) << packager->text;
    form.SavePageToCompactGalleryItemFile(L"/tmp/item.galleryitem", false, COrvelDirectoryPath());
    EXPECT_EQ(0u, packager->text.find("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><svg"));
    EXPECT_NE(std::string::npos, packager->text.find(plainText)) << packager->text;
}

// Both ways of saving must hand on the object's E_FAIL, and they must write the page text before
// they call the packager, or the call count would not stay 0.
TEST_F(GalleryItemTest, APageThatCannotBeWrittenIsNotPackaged)
{
    CComPtr<CBrokenWrite> broken;
    broken.Attach(new CBrokenWrite());
    form.m_Annotations.Add(AsBase(broken));
    EXPECT_EQ(E_FAIL, form.SavePageToGalleryItemFile(L"/tmp/item.galleryitem", COrvelDirectoryPath()));
    EXPECT_EQ(E_FAIL, form.SavePageToCompactGalleryItemFile(L"/tmp/item.galleryitem", false, COrvelDirectoryPath()));
    EXPECT_EQ(0, packager->calls);
}

// The page is 600 high and the fixed pattern covers 0 to 100. Copies of the 200 high repeating
// pattern then start at 100, 300 and 500. The last one ends at 700, past the page end, so the
// unrolling stops there and the repeating pattern itself moves on to 700.
TEST_F(GalleryItemTest, FoldingUnrollsTheRepeatingPatternDownThePage)
{
    form.m_nPageHeight = 600;
    form.m_pProtectedNonRepeatingPattern = Box(0, 100);
    // Keeps the old pattern at hand, because folding puts a group in its member and the pattern
    // becomes the group's first entry.
    CComPtr<IAnnotation4Base> top = form.m_pProtectedNonRepeatingPattern;
    form.m_pProtectedRepeatingPattern = Box(0, 200);
    EXPECT_EQ(S_OK, form.MoveAnnotationsToProtectedLayer());
    // The query gives null if the member is no list, hence the assertion before the group is used.
    CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> group(form.m_pProtectedNonRepeatingPattern);
    ASSERT_TRUE(group != nullptr);
    ASSERT_EQ(4u, group->GetCount());
    EXPECT_TRUE(group->GetSubAnnotationByIndex(0) == top);
    const float tops[] = {100, 300, 500};
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(tops[i], TopOf(group->GetSubAnnotationByIndex(i + 1))) << i;
    EXPECT_FLOAT_EQ(700, TopOf(form.m_pProtectedRepeatingPattern));
}

TEST_F(GalleryItemTest, FoldingTakesOnlyObjectsLockedInPlaceThatMayBeGrouped)
{
    // Only the pair of lock value 30 and groupable moves. 28 and 20 each lack bits that 30 has, so
    // a partly locked object stays on the page.
    const struct {
        LONG lock;
        bool groupable;
        bool moved;
    } cases[] = {{30, true, true}, {30, false, false}, {28, true, false}, {20, true, false}, {0, true, false}};
    std::vector<IAnnotation4Base*> movedObjects;
    for (const auto& c : cases) {
        CComPtr<IAnnotation4Base> object = Box(0, 10);
        object->PutProperty(CLongProp(PROPID_LOCKFLAGS, c.lock));
        object->PutProperty(CBoolProp(PROPID_GROUPABLE, c.groupable));
        form.m_Annotations.Add(object);
        if (c.moved)
            movedObjects.push_back(object);
    }
    // The page now has six entries. Two of them move, the first object and this repeat of it,
    // which leaves the four counted below.
    form.m_Annotations.Add(form.m_Annotations[0]);  // a second locked one right behind a moved one
    movedObjects.push_back(form.m_Annotations[0]);
    // A pattern only half a unit high is not unrolled: the group ends up with just the two moved
    // entries and the pattern's top stays at 0.
    form.m_pProtectedRepeatingPattern = Box(0, 0.5f);
    EXPECT_EQ(S_OK, form.MoveAnnotationsToProtectedLayer());
    EXPECT_EQ(4u, form.m_Annotations.GetCount());
    CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> group(form.m_pProtectedNonRepeatingPattern);
    ASSERT_TRUE(group != nullptr);
    ASSERT_EQ(2u, group->GetCount());
    CLongProp lock(PROPID_LOCKFLAGS);
    // Moving an object clears its lock flags, so the 30 set above reads as 0 here.
    group->GetSubAnnotationByIndex(0)->GetProperty(&lock);
    EXPECT_EQ(0, lock.m_value);
    EXPECT_FLOAT_EQ(0, TopOf(form.m_pProtectedRepeatingPattern));

    // With nothing locked and no pattern the call still succeeds, but it makes no group and leaves
    // the page's object in place.
    CTemplateInfo untouched(nullptr);
    untouched.m_Annotations.Add(Box(0, 10));
    EXPECT_EQ(S_OK, untouched.MoveAnnotationsToProtectedLayer());
    EXPECT_TRUE(untouched.m_pProtectedNonRepeatingPattern == nullptr);
    EXPECT_EQ(1u, untouched.m_Annotations.GetCount());
}

TEST_F(GalleryItemTest, WithoutAWriterOfItsOwnThePageBecomesAnItemFile)
{
    CTemplateInfo::SetGalleryItemWriter(boost::shared_ptr<IGalleryItemWriter>());
    QTemporaryDir dir;
    const QString item = dir.path() + "/page.galleryitem";
    form.m_Annotations.Add(Box(10, 20));
    // S_OK, where the recording packager would have given S_FALSE, shows that another writer did
    // the work.
    EXPECT_EQ(S_OK, form.SavePageToGalleryItemFile(COrvelFilePath(CAtlString(item)), COrvelDirectoryPath()));
    QFile file(item);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A ZIP archive begins with the letters PK, so these two bytes tell that a package was
    // written.
    EXPECT_TRUE(file.read(2) == "PK");
}
