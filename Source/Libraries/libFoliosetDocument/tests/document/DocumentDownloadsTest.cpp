/*
 * Checks how a document finds, replaces and removes the placeholder objects that stand on its
 * pages for a download, and how it walks objects nested in tables and groups. The fixture builds a
 * two-page document over fake page controllers; the tests call the document and then read what the
 * fakes recorded. The page model holds the object while the fake controller holds the download
 * number, so both must know an id before a placeholder can be found. The last test needs no pages
 * and works on a bare group of objects.
 */
#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "IAnnotation4List.h"
#include "TableObjectTestSupport.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

// A picture object that names its file, as a picture does.
class CPictureObject : public CPageObject
{
public:
    explicit CPictureObject(const QString& file) : CPageObject(ANNOTATION_RASTERIMAGE), file(file) {}
    HRESULT GetProperty(CAnnProp* property) override
    {
        // Null and every other property id go to the base class, so the cast below runs for the
        // one id this class answers itself.
        if (property == nullptr || property->GetPropertyID() != kPictureFile)
            return CPageObject::GetProperty(property);
        // The cast is unchecked: whoever asks for this id must pass a CStringProp.
        static_cast<CStringProp*>(property)->m_value = CAtlString(file);
        return S_OK;
    }

    static constexpr PROPERTYID kPictureFile = static_cast<PROPERTYID>(38);
    QString file;
};

// Two pages; download 5 has a placeholder on each, download 9 one on the
// first page only.
class DocumentDownloadsTest : public ::testing::Test
{
protected:
    DocumentDownloadsTest()
    {
        EnsureDocumentTestEnvironment();
        for (int p = 0; p < 2; ++p) {
            const std::wstring id = p == 0 ? L"page0.svg" : L"page1.svg";
            boost::shared_ptr<CNotePageModel> page(new CNotePageModel(&document, id.c_str(), L"Page"));
            pages[p] = page;
            // One id keys the model map, the page order and the fake controllers, so a page
            // reached through one of them can be looked up in the others.
            document.pageModels->pages[id] = page;
            document.pageModels->order.push_back(id);
            controllers[p].reset(new CFakePageController());
            document.pageList->perPage[id] = controllers[p];
        }
        waiting5[0] = Place(0, 5);
        waiting5[1] = Place(1, 5);
        waiting9 = Place(0, 9);
    }

    ANNOTATION_ID Place(int page, LONG download)
    {
        CComPtr<CPageObject> object = MakeObject(ANNOTATION_RASTERIMAGE);
        // The master list gives the object its id; the foreground entry then puts that id on the
        // page.
        const ANNOTATION_ID id = pages[page]->AddToMasterList(object.p, true);
        EXPECT_EQ(pages[page]->AddToForeground(id, CNotePageModel::kOnTop), S_OK);
        // The fake is told by hand which ids belong to the download, since nothing here writes the
        // number into the object.
        controllers[page]->withValue[download].push_back(id);
        return id;
    }

    CTestDocument document;
    boost::shared_ptr<CNotePageModel> pages[2];
    boost::shared_ptr<CFakePageController> controllers[2];
    ANNOTATION_ID waiting5[2];
    ANNOTATION_ID waiting9;
};

// A picture counts for the compression also when it sits in a table's cell.
TEST_F(DocumentDownloadsTest, APictureInATableCellIsACompressibleImage)
{
    EXPECT_FALSE(document.HasCompressibleImages()) << "the placeholders name no picture file";

    // The folder deletes itself and its content when it goes out of scope, so it is declared here
    // to last until the final check.
    QTemporaryDir dir;
    const QString file = dir.path() + "/cell.png";
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(file));
    CComPtr<CPageObject> inCell;
    // Attach takes the pointer over without adding a reference, unlike an assignment.
    inCell.Attach(new CPictureObject(file));
    CComPtr<CCellsTable> table;
    table.Attach(new CCellsTable({inCell}));
    // Only the table is put on the page. The picture can be reached through its cell alone, so a
    // true result below means that the search went into the table.
    const ANNOTATION_ID id = pages[1]->AddToMasterList(table.p, true);
    EXPECT_EQ(pages[1]->AddToForeground(id, CNotePageModel::kOnTop), S_OK);
    EXPECT_TRUE(document.HasCompressibleImages());
}

TEST_F(DocumentDownloadsTest, PlaceholdersAreFoundInPageOrderWithTheirPages)
{
    CAtlArray<CComPtr<IAnnotation4Base>> found;
    CAtlArray<PAGE_ID> where;
    // Each page reports one id for download 5, which makes 2. The two arrays run in parallel: the
    // object at index 0 lies on the page at index 0 of where.
    EXPECT_EQ(document.FindDownloadAnnotations(5, found, where), 2);
    ASSERT_EQ(found.GetCount(), 2u);
    EXPECT_EQ(IdOf(found[0]), waiting5[0]);
    EXPECT_EQ(where[0], PAGE_ID(L"page0.svg"));
    EXPECT_EQ(where[1], PAGE_ID(L"page1.svg"));

    // An id the page still reports but whose object is gone is passed over.
    controllers[1]->withValue[5].push_back(777);
    CAtlArray<CComPtr<IAnnotation4Base>> again;
    CAtlArray<PAGE_ID> againWhere;
    // Page 1 now reports two ids, but 777 is in no master list, so the count stays at 2 instead of
    // 3.
    EXPECT_EQ(document.FindDownloadAnnotations(5, again, againWhere), 2);
    EXPECT_EQ(document.FindDownloadAnnotations(6, again, againWhere), 0);
}

TEST_F(DocumentDownloadsTest, ReplacingPutsTheObjectThenClonesUnderThePlaceholdersIds)
{
    // Only page 0 has its placeholder selected, so the two pages show both sides of the selection
    // handling at the end.
    controllers[0]->selection->selected.insert(waiting5[0]);
    // A kind the factory can clone.
    CComPtr<IAnnotation4Base> downloaded = CreateAnnotationObject(ANNOTATION_TEXT, nullptr);
    ASSERT_TRUE(downloaded);
    CAtlArray<ANNOTATION_ID> replaced;
    EXPECT_EQ(document.ReplaceDownloadAnnotations(5, false, downloaded, replaced), 2);
    EXPECT_EQ(Ids(replaced), (std::vector<ANNOTATION_ID>{waiting5[0], waiting5[1]}));

    ASSERT_EQ(controllers[0]->substituted.size(), 1u);
    EXPECT_EQ(controllers[0]->substituted[0].first, waiting5[0]);
    // The first place gets the very object passed in. The second must hold another pointer of the
    // same type, so that the two pages do not share one object.
    EXPECT_EQ(controllers[0]->substituted[0].second.p, downloaded.p);
    ASSERT_EQ(controllers[1]->substituted.size(), 1u);
    EXPECT_EQ(controllers[1]->substituted[0].first, waiting5[1]);
    ASSERT_TRUE(controllers[1]->substituted[0].second);
    EXPECT_NE(controllers[1]->substituted[0].second.p, downloaded.p);
    EXPECT_EQ(controllers[1]->substituted[0].second->GetAnnotationType(), ANNOTATION_TEXT);

    // The selected placeholder's place stays selected, the other one not.
    const std::vector<std::string> selectionCalls = {"remove " + std::to_string(waiting5[0]) + " -1",
                                                     "add " + std::to_string(waiting5[0]) + " -1"};
    // The id is taken out of the selection and then put back. The order matters, because an add
    // followed by the remove would leave the place unselected.
    EXPECT_EQ(controllers[0]->selection->calls, selectionCalls);
    EXPECT_TRUE(controllers[1]->selection->calls.empty());
}

TEST_F(DocumentDownloadsTest, ADownloadWithoutPlaceholdersReplacesNothing)
{
    CComPtr<CPageObject> downloaded = MakeObject(ANNOTATION_RASTERIMAGE);
    CAtlArray<ANNOTATION_ID> replaced;
    // Download 42 is on no page, so the object is used nowhere and the count is 0.
    EXPECT_EQ(document.ReplaceDownloadAnnotations(42, true, AsBase(downloaded), replaced), 0);
    EXPECT_TRUE(replaced.IsEmpty());
    EXPECT_TRUE(controllers[0]->substituted.empty());
    EXPECT_TRUE(controllers[1]->substituted.empty());
}

TEST_F(DocumentDownloadsTest, CleaningUpRemovesOnlyThatDownloadsPlaceholders)
{
    std::vector<CAtlString> refreshed;
    // The list is captured by reference and fills up while the clean-up below runs.
    document.GetNotifier()->InvalidateThumbnail += [&refreshed](PAGE_ID page) { refreshed.push_back(page); };
    controllers[1]->selection->selected.insert(waiting5[1]);
    document.CleanUpDownloadAnnotations(5);
    // Page 0 also holds the placeholder of download 9. A list with just this one id shows that the
    // other download is left in place.
    EXPECT_EQ(controllers[0]->removed, std::vector<ANNOTATION_ID>{waiting5[0]});
    EXPECT_EQ(controllers[1]->removed, std::vector<ANNOTATION_ID>{waiting5[1]});
    // The removed id must leave the selection too, or the selection would name an object that is
    // no longer on the page.
    EXPECT_FALSE(controllers[1]->selection->IsSelected(waiting5[1]));
    EXPECT_EQ(refreshed, (std::vector<CAtlString>{L"page0.svg", L"page1.svg"}));
}

} // namespace

namespace {

TEST(DocumentObjectSweeps, GroupLeavesAreCollectedDepthFirst)
{
    EnsureDocumentTestEnvironment();
    CComPtr<IAnnotation4Base> outer = CreateAnnotationObject(ANNOTATION_COLLECTION, nullptr);
    CComPtr<IAnnotation4Base> inner = CreateAnnotationObject(ANNOTATION_COLLECTION, nullptr);
    CComPtr<IAnnotation4Base> first = CreateAnnotationObject(ANNOTATION_TEXT, nullptr);
    CComPtr<IAnnotation4Base> nested = CreateAnnotationObject(ANNOTATION_TEXT, nullptr);
    CComPtr<IAnnotation4Base> last = CreateAnnotationObject(ANNOTATION_TEXT, nullptr);
    CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> outerList(outer);
    CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> innerList(inner);
    ASSERT_TRUE(outerList && innerList);
    // The tree is outer(first, inner(nested), last), with -1 adding at the end. Depth first gives
    // first, nested, last; a walk level by level would give first, last, nested.
    innerList->InsertAnnotation2(nested, -1);
    outerList->InsertAnnotation2(first, -1);
    outerList->InsertAnnotation2(inner, -1);
    outerList->InsertAnnotation2(last, -1);

    CFoliosetDocument document;
    CAtlArray<CComPtr<IAnnotation4Base>> leaves;
    document.PopulateAnnotionListFromGroupAnnotation(outer, leaves);
    // Four objects lie below outer, but the inner group is opened and not listed itself, which
    // leaves three.
    ASSERT_EQ(leaves.GetCount(), 3u);
    EXPECT_EQ(leaves[0].p, first.p);
    EXPECT_EQ(leaves[1].p, nested.p);
    EXPECT_EQ(leaves[2].p, last.p);

    CAtlArray<CComPtr<IAnnotation4Base>> none;
    document.PopulateAnnotionListFromGroupAnnotation(first, none);
    EXPECT_TRUE(none.IsEmpty()) << "an object without a child list has no leaves";
}

} // namespace
