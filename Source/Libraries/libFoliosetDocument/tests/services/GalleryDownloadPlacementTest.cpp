#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AnnProp.h"
#include "DocumentFixtures.h"
#include "DocumentTestSupport.h"
#include "ExternalDataConverter.h"
#include "ExternalDataTestSupport.h"
#include "FoliosetNotifier.h"
#include "IDocumentUIState.h"
#include "IGalleryDownloads.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "ITempFileManager.h"
#include "NotePageModel.h"
#include "PageListController.h"
#include "PageListModel.h"
#include "UndoRedoManager.h"
#include "annotationhelper.h"
#include "xmlannotation.h"

namespace {

std::string S(const CAtlString& text)
{
    return std::string(CAtlStringA(text.GetString()).GetString());
}

class CFakeRegistry;

// A download that never transfers: the registry records what is done with
// it.
class CFakeDownload : public IDocumentGalleryDownload
{
public:
    CFakeDownload(CFakeRegistry& registry, long id, GalleryDownloadType kind, const CAtlString& address,
                  const boost::shared_ptr<IFoliosetDocument>& document, int pageIndex);
    ~CFakeDownload() override;

    long GetDownloadID() const override { return id; }
    GalleryDownloadType GetKind() const override { return kind; }
    void ChangeDownloadTypeToPreview() override
    {
        if (kind == GalleryDownloadDrag)
            kind = GalleryDownloadPreview;
    }
    long GetLinkedDownloadID() const override { return linked; }
    void SetLinkedDownloadID(long id_) override { linked = id_; }
    int GetPageIndex() const override { return pageIndex; }
    boost::shared_ptr<IFoliosetDocument> GetDocument() const override { return document; }
    HRESULT StartDownload() override;
    COrvelFilePath GetDownloadedFile() const override { return file; }
    COrvelFilePath GetDownloadedMetadataFile() const override { return COrvelFilePath(); }

    CFakeRegistry& registry;
    long id;
    GalleryDownloadType kind;
    CAtlString address;
    boost::shared_ptr<IFoliosetDocument> document;
    int pageIndex;
    long linked = -1;
    bool started = false;
    COrvelFilePath file;
};

class CFakeRegistry : public IGalleryDownloads
{
public:
    std::shared_ptr<void> LockRegistry() override
    {
        ++held;
        return std::shared_ptr<void>(nullptr, [this](void*) { --held; });
    }
    bool ParseStoreLink(const CAtlString& url, MarketplaceDownloadSpecifier& specifier) override
    {
        const auto found = links.find(S(url));
        if (found == links.end())
            return false;
        specifier = found->second;
        return true;
    }
    IDocumentGalleryDownload* MakeDownload(GalleryDownloadType kind, const CAtlString& url,
                                           const boost::shared_ptr<IFoliosetDocument>& document, float, float,
                                           int pageIndex, void*) override
    {
        return Make(kind, url, document, pageIndex);
    }
    IDocumentGalleryDownload* MakeDownload(GalleryDownloadType kind, const MarketplaceDownloadSpecifier& specifier,
                                           const boost::shared_ptr<IFoliosetDocument>& document, int pageIndex,
                                           void*) override
    {
        return Make(kind, specifier.content, document, pageIndex);
    }
    long FindDownloadInProgress(const CAtlString& url, IDocumentGalleryDownload* except) override
    {
        for (CFakeDownload* download : downloads)
            if (download != except && download->address == url && !url.IsEmpty())
                return download->id;
        return -1;
    }
    void GetExistingDownloads(const CAtlString& url, IDocumentGalleryDownload* except,
                              CAtlArray<IDocumentGalleryDownload*>& out) override
    {
        for (CFakeDownload* download : downloads)
            if (download != except && download->address == url && !url.IsEmpty())
                out.Add(download);
    }
    CAtlString GetUrl(long id) override
    {
        CFakeDownload* download = Find(id);
        return download ? download->address : CAtlString();
    }
    bool IsDownloadInProgress(long id) override { return Find(id) != nullptr; }
    bool IsDownloadCompleted(long id) override { return produced.count(id) != 0; }
    ANNOTATION_ID GetAnnotation(long id) override { return produced.count(id) ? produced[id] : ANNOTATION_ID(-1); }
    bool GetCancelledDownloadSpec(long id, MarketplaceDownloadSpecifier& specifier) override
    {
        if (!cancelled.count(id))
            return false;
        specifier = cancelled[id];
        return true;
    }
    bool IsDownloadRequired(const COrvelFilePath& shortcut) override
    {
        return shortcut.GetFileExtension() == L".url";
    }
    CAtlString GetUrlFromFile(const COrvelFilePath& shortcut) override { return shortcutUrls[S(shortcut.GetFileName())]; }

    CFakeDownload* Find(long id)
    {
        for (CFakeDownload* download : downloads)
            if (download->id == id)
                return download;
        return nullptr;
    }
    CFakeDownload* Make(GalleryDownloadType kind, const CAtlString& url,
                        const boost::shared_ptr<IFoliosetDocument>& document, int pageIndex)
    {
        auto* download = new CFakeDownload(*this, nextId++, kind, url, document, pageIndex);
        downloads.push_back(download);
        return download;
    }

    std::map<std::string, MarketplaceDownloadSpecifier> links;
    std::map<std::string, CAtlString> shortcutUrls;
    std::map<std::string, HRESULT> startAnswers; // by address; S_OK when absent
    std::map<long, ANNOTATION_ID> produced;
    std::map<long, MarketplaceDownloadSpecifier> cancelled;
    std::vector<CFakeDownload*> downloads;
    std::vector<std::string> log;
    long nextId = 100;
    int held = 0;
};

CFakeDownload::CFakeDownload(CFakeRegistry& registry_, long id_, GalleryDownloadType kind_, const CAtlString& address_,
                             const boost::shared_ptr<IFoliosetDocument>& document_, int pageIndex_)
    : registry(registry_), id(id_), kind(kind_), address(address_), document(document_), pageIndex(pageIndex_)
{
    registry.log.push_back("make " + std::to_string(id) + " " + std::to_string(int(kind)));
}

CFakeDownload::~CFakeDownload()
{
    registry.log.push_back("delete " + std::to_string(id));
    registry.downloads.erase(std::find(registry.downloads.begin(), registry.downloads.end(), this));
}

HRESULT CFakeDownload::StartDownload()
{
    registry.log.push_back("start " + std::to_string(id) + (registry.held ? " locked" : ""));
    const auto answer = registry.startAnswers.find(S(address));
    started = answer == registry.startAnswers.end() || answer->second == S_OK;
    return started ? S_OK : answer->second;
}

MarketplaceDownloadSpecifier Item(const wchar_t* content, const wchar_t* preview, float width = 0, float height = 0)
{
    MarketplaceDownloadSpecifier specifier;
    specifier.content = content;
    specifier.preview = preview;
    specifier.width = width;
    specifier.height = height;
    specifier.name = L"Lava";
    return specifier;
}

RectF Bounds(IAnnotation4Base* object)
{
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    return RectF(left, top, right - left, bottom - top);
}

// A document whose page controllers can be taken away.
class CDocumentWithoutControllers : public CFoliosetDocument
{
public:
    using CFoliosetDocument::CFoliosetDocument;
    boost::shared_ptr<IPageListController> GetPageListController() override
    {
        return withoutControllers ? nullptr : CFoliosetDocument::GetPageListController();
    }
    bool withoutControllers = false;
};

// A new document of two pages, a store of two items and a converter per
// operation.
class GalleryDownloadPlacementTest : public TempRootFixture
{
protected:
    GalleryDownloadPlacementTest() : document(new CDocumentWithoutControllers(L"Untitled", nullptr, L" ", L"", L"", -1))
    {
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        pages = boost::dynamic_pointer_cast<CPageListController>(document->GetPageListController());
        group = document->GetGroupListModel()->GetGroupFromIndex(0);
        pages->AddPageWithGroup(group, 0xFFFFFFFFu, false);
        document->GetDocUIState()->SetCurrentPage(PageAt(0), false, false);
        registry.links["store:sized"] = Item(L"https://store/sized.galleryitem", L"https://store/sized.png", 300, 200);
        registry.links["store:plain"] = Item(L"https://store/plain.galleryitem", L"https://store/plain.png");
        registry.links["store:nopreview"] = Item(L"https://store/bare.galleryitem", L"");
        IGalleryDownloads::Register(&registry);
    }
    ~GalleryDownloadPlacementTest() override
    {
        IGalleryDownloads::Register(nullptr);
        while (!registry.downloads.empty())
            delete registry.downloads.front();
    }

    PAGE_ID PageAt(unsigned index) { return document->GetGroupListModel()->GetGroup(group)->GetIDFromIndex(index); }
    boost::shared_ptr<INotePageModel> Model(unsigned index) { return document->GetPageListModel()->GetPageModel(PageAt(index)); }

    std::vector<CComPtr<IAnnotation4Base>> Objects(unsigned index)
    {
        CAnnotationArray objects;
        Model(index)->GetAnnotationArray(objects);
        return std::vector<CComPtr<IAnnotation4Base>>(objects.GetData(), objects.GetData() + objects.GetCount());
    }

    bool Drop(const std::string& url, CPoint at)
    {
        ClipboardContent content;
        content.downloadUrl = url;
        CTableClipboard data(content);
        CExternalDataConverter converter(false, 0, 0);
        return converter.HandleFileDownload(document, at, &data, &runner, nullptr);
    }

    // A plain object on page 0, as a download's result.
    ANNOTATION_ID PlaceObject(RectF bounds)
    {
        const std::string xml = "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" stroke-width=\"1\"/>";
        CComPtr<IAnnotation4Base> object;
        EXPECT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.c_str(), nullptr, &object, false), S_OK);
        object->put_RawPosition(bounds.X, bounds.Y, bounds.X + bounds.Width, bounds.Y + bounds.Height, true);
        boost::shared_ptr<INotePageController> controller = pages->GetPageController(PageAt(0));
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    }

    boost::shared_ptr<CDocumentWithoutControllers> document;
    boost::shared_ptr<CPageListController> pages;
    tagGROUPID group;
    CFakeRegistry registry;
    CScriptedFileConverter runner;
};

TEST_F(GalleryDownloadPlacementTest, ADropPlacesASizedOrSquarePlaceholderAndStartsOnlyThePreview)
{
    const struct {
        const char* link;
        CPoint at;
        RectF placeholder;
    } cases[] = {
        {"store:sized", CPoint(100, 50), RectF(0, 0, 300, 200)},     // kept inside the page at the top left
        {"store:plain", CPoint(300, 300), RectF(200, 200, 200, 200)}, // centred on the point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const size_t before = Objects(0).size();
        registry.log.clear();
        ASSERT_TRUE(Drop(c.link, c.at));
        const std::vector<CComPtr<IAnnotation4Base>> objects = Objects(0);
        ASSERT_EQ(objects.size(), before + 1);
        const CComPtr<IAnnotation4Base> placed = objects.back();
        const RectF bounds = Bounds(placed);
        EXPECT_EQ(bounds.X, c.placeholder.X);
        EXPECT_EQ(bounds.Y, c.placeholder.Y);
        EXPECT_EQ(bounds.Width, c.placeholder.Width);
        EXPECT_EQ(bounds.Height, c.placeholder.Height);
        // Made: preview, then content; the preview starts (under the
        // registry's lock) linked to the content, which waits for it.
        ASSERT_EQ(registry.log.size(), 3u);
        const long preview = registry.nextId - 2, content = registry.nextId - 1;
        EXPECT_EQ(registry.log[2], "start " + std::to_string(preview) + " locked");
        EXPECT_EQ(registry.Find(preview)->linked, content);
        EXPECT_FALSE(registry.Find(content)->started);
        EXPECT_EQ(CAnnotationManipulator::GetDownloadTag(placed), content) << "tagged with the content download";
    }
    EXPECT_TRUE(document->IsManifestDirty()) << "the document was marked changed";
}

TEST_F(GalleryDownloadPlacementTest, DroppingARunningItemAgainClonesItsPlaceholderAtThePoint)
{
    ASSERT_TRUE(Drop("store:sized", CPoint(400, 300)));
    const size_t downloads = registry.downloads.size();
    const long tag = CAnnotationManipulator::GetDownloadTag(Objects(0).back());
    registry.log.clear();

    ASSERT_TRUE(Drop("store:sized", CPoint(20, 30)));
    const std::vector<CComPtr<IAnnotation4Base>> objects = Objects(0);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(CAnnotationManipulator::GetDownloadTag(objects[1]), tag);
    const RectF bounds = Bounds(objects[1]);
    EXPECT_EQ(bounds.X, 20);
    EXPECT_EQ(bounds.Y, 30);
    EXPECT_EQ(bounds.Width, 300);
    EXPECT_EQ(bounds.Height, 200);
    EXPECT_EQ(registry.downloads.size(), downloads) << "nothing new runs";
    for (const std::string& entry : registry.log)
        EXPECT_NE(entry.rfind("start", 0), 0u) << entry;
}

TEST_F(GalleryDownloadPlacementTest, ADropDuringTheDragDownloadOfItsPreviewTakesThatDownloadOver)
{
    CExternalDataConverter dragging(false, 0, 0);
    dragging.HandleDragForDownload(document, L"store:plain");
    dragging.HandleDragForDownload(document, L"store:plain");
    ASSERT_EQ(registry.downloads.size(), 1u) << "one drag download per picture";
    CFakeDownload* drag = registry.downloads[0];
    EXPECT_EQ(drag->kind, GalleryDownloadDrag);
    EXPECT_TRUE(drag->started);
    dragging.HandleDragForDownload(document, L"store:nopreview");
    dragging.HandleDragForDownload(document, L"elsewhere");
    EXPECT_EQ(registry.downloads.size(), 1u) << "no picture, or not the store: nothing";

    ASSERT_TRUE(Drop("store:plain", CPoint(300, 300)));
    ASSERT_EQ(registry.downloads.size(), 2u) << "the new preview was deleted";
    CFakeDownload* content = registry.downloads[1];
    EXPECT_EQ(drag->kind, GalleryDownloadPreview);
    EXPECT_EQ(drag->linked, content->id);
    EXPECT_FALSE(content->started) << "it starts when the preview completes";
}

TEST_F(GalleryDownloadPlacementTest, DownloadsThatCannotStartFallBackToTheContentOrPlaceNothing)
{
    // Without a picture the content starts at once; the placeholder stays.
    ASSERT_TRUE(Drop("store:nopreview", CPoint(300, 300)));
    ASSERT_EQ(registry.downloads.size(), 1u);
    EXPECT_TRUE(registry.downloads[0]->started);
    EXPECT_EQ(Objects(0).size(), 1u);

    // A preview that cannot start gives way to the content.
    registry.startAnswers["https://store/plain.png"] = E_FAIL;
    ASSERT_TRUE(Drop("store:plain", CPoint(300, 300)));
    ASSERT_EQ(registry.downloads.size(), 2u);
    EXPECT_EQ(registry.downloads[1]->address, CAtlString(L"https://store/plain.galleryitem"));
    EXPECT_TRUE(registry.downloads[1]->started);
    EXPECT_EQ(Objects(0).size(), 2u);

    // When neither starts the user is told and nothing is placed.
    registry.startAnswers["https://store/sized.png"] = E_FAIL;
    registry.startAnswers["https://store/sized.galleryitem"] = E_FAIL;
    ASSERT_TRUE(Drop("store:sized", CPoint(300, 300)));
    EXPECT_EQ(registry.downloads.size(), 2u);
    EXPECT_EQ(runner.unableToDownloadShown, 1);
    EXPECT_EQ(Objects(0).size(), 2u);
}

TEST_F(GalleryDownloadPlacementTest, OnlyStoreLinksOnAPageWithAControllerStartDownloads)
{
    EXPECT_FALSE(Drop("", CPoint(0, 0))) << "no download address";
    EXPECT_TRUE(Drop("https://elsewhere.example/get?insertinfolioset&c=x", CPoint(0, 0)))
        << "an address of another host is taken and refused";
    EXPECT_EQ(runner.unableToDownloadShown, 1);
    EXPECT_TRUE(registry.downloads.empty());
    EXPECT_TRUE(Objects(0).empty());

    // The current page has no controller: nothing starts.
    document->withoutControllers = true;
    EXPECT_FALSE(Drop("store:plain", CPoint(0, 0)));
    EXPECT_TRUE(registry.log.empty());
}

TEST_F(GalleryDownloadPlacementTest, InsertedShortcutsDownloadForTheCurrentPage)
{
    document->GetDocUIState()->SetCurrentPage(PageAt(1), true, false);
    const QString shortcut = root.path() + "/Lava.url";
    WriteBytes(shortcut, "[InternetShortcut]\nURL=store:plain\n");
    registry.shortcutUrls["Lava.url"] = L"store:plain";
    COrvelFilePathArray files;
    files.Add(COrvelFilePath(W(root.path() + "/notes.txt")));
    files.Add(COrvelFilePath(W(shortcut)));
    CExternalDataConverter converter(false, 0, 0);
    ASSERT_TRUE(converter.HandleFileDownload(document, CPoint(300, 300), files, &runner, nullptr));
    ASSERT_EQ(converter.GetGatheredFiles().GetCount(), 1u);
    EXPECT_TRUE(converter.GetGatheredFiles()[0].FileExists()) << "a copy in the work folder";
    ASSERT_EQ(registry.downloads.size(), 2u);
    EXPECT_EQ(registry.downloads[0]->pageIndex, 1);
    EXPECT_EQ(registry.downloads[1]->pageIndex, 1);
    EXPECT_EQ(Objects(1).size(), 1u);

    COrvelFilePathArray plain;
    plain.Add(COrvelFilePath(W(root.path() + "/notes.txt")));
    CExternalDataConverter other(false, 0, 0);
    EXPECT_FALSE(other.HandleFileDownload(document, CPoint(0, 0), plain, &runner, nullptr));
}

TEST_F(GalleryDownloadPlacementTest, PastedPlaceholdersFollowTheStateOfTheirDownloads)
{
    ASSERT_TRUE(Drop("store:plain", CPoint(300, 300)));
    const CComPtr<IAnnotation4Base> waiting = Objects(0).back();
    const long running = CAnnotationManipulator::GetDownloadTag(waiting);
    const long shares = CAnnotationManipulator::GetDownloadRefCount(waiting);

    const ANNOTATION_ID made = PlaceObject(RectF(5, 5, 50, 40));
    registry.produced[500] = made;  // completed, its object on page 0
    registry.produced[501] = 9999;  // completed, its object gone
    registry.produced[502] = -1;    // completed without an object

    CExternalDataConverter converter(false, 0, 0);
    CAnnotationArray unused;
    ClipboardContent nothing;
    CTableClipboard data(nothing);
    converter.InitializeToTempFileManager(document->GetTempFileManager(), &data, &runner, nullptr, unused, false);
    const struct {
        long tag; // -1: an ordinary object
        bool kept;
    } entries[] = {{-1, true}, {running, true}, {700, false}, {701, false}, {500, true}, {501, false}, {502, false}};
    CAnnotationArray objects;
    for (const auto& e : entries) {
        CComPtr<IAnnotation4Base> object = CAnnotationManipulator::CloneAnnotation(waiting, document->GetTempFileManager());
        ASSERT_TRUE(object);
        object->put_RawPosition(70, 80, 90, 100, true);
        object->PutProperty(CLongProp(PROPID_DOWNLOADTAG, e.tag));
        objects.Add(object);
    }
    const CComPtr<IAnnotation4Base> pastedRunning = objects[1];
    converter.HandleDownloadAnnotationInsertion(objects, document);
    ASSERT_EQ(objects.GetCount(), 3u) << "the two cancelled in a row and the completed ones without an object go";
    EXPECT_EQ(CAnnotationManipulator::GetDownloadTag(objects[0]), -1);
    EXPECT_EQ(objects[1].p, pastedRunning.p);
    EXPECT_EQ(CAnnotationManipulator::GetDownloadRefCount(waiting), shares + 1) << "one more share of the download";
    // The completed download's object, copied, in the pasted placeholder's place.
    EXPECT_EQ(objects[2]->GetAnnotationType(), Model(0)->FindInMasterList(made)->GetAnnotationType());
    EXPECT_NE(objects[2].p, Model(0)->FindInMasterList(made).p);
    const RectF bounds = Bounds(objects[2]);
    EXPECT_EQ(bounds.X, 70);
    EXPECT_EQ(bounds.Y, 80);
}

TEST_F(GalleryDownloadPlacementTest, ARedoneCancelledPlaceholderGetsANewDownloadWithTheOthers)
{
    ASSERT_TRUE(Drop("store:plain", CPoint(300, 300)));
    ASSERT_TRUE(Drop("store:plain", CPoint(10, 10)));
    CComPtr<IAnnotation4Base> placeholder = Objects(0)[0];
    const long old = CAnnotationManipulator::GetDownloadTag(placeholder);
    while (!registry.downloads.empty())
        delete registry.downloads.front();
    CExternalDataConverter converter(false, 0, 0);
    EXPECT_FALSE(converter.RestartFileDownload(document, placeholder, &runner, nullptr)) << "not cancelled";

    registry.cancelled[old] = registry.links["store:plain"];
    registry.log.clear();
    EXPECT_TRUE(converter.RestartFileDownload(document, placeholder, &runner, nullptr));
    ASSERT_EQ(registry.downloads.size(), 2u);
    const long renewed = registry.downloads[1]->id;
    EXPECT_TRUE(registry.downloads[0]->started);
    for (const CComPtr<IAnnotation4Base>& object : Objects(0))
        EXPECT_EQ(CAnnotationManipulator::GetDownloadTag(object), renewed);
    EXPECT_EQ(Objects(0).size(), 2u) << "a restart places nothing";
}

TEST_F(GalleryDownloadPlacementTest, ACompletedPreviewTakesThePlaceholdersPlaceAndKeepsTheTag)
{
    ASSERT_TRUE(Drop("store:sized", CPoint(300, 300)));
    ASSERT_TRUE(Drop("store:sized", CPoint(10, 10)));
    CFakeDownload* preview = registry.downloads[0];
    const long tag = preview->linked;
    const QString picture = root.path() + "/p.png";
    QImage(30, 20, QImage::Format_ARGB32).save(picture, "PNG");
    std::unique_ptr<CExternalDataConverter> made = ConverterOverFiles(*document, {picture}, runner);
    CExternalDataConverter& converter = *made;
    CAtlArray<ANNOTATION_ID> ids;
    EXPECT_EQ(converter.ReplaceAnnotations(preview, ids), S_OK);
    EXPECT_EQ(ids.GetCount(), 2u);
    for (const CComPtr<IAnnotation4Base>& object : Objects(0))
        EXPECT_EQ(CAnnotationManipulator::GetDownloadTag(object), tag) << "the preview waits for the content";
}

TEST_F(GalleryDownloadPlacementTest, ContentWithoutPlaceholdersGoesOnThePageOfItsRequest)
{
    CFakeDownload* content = registry.Make(GalleryDownloadContent, L"https://store/x.png", document, 1);
    const QString picture = root.path() + "/x.png";
    QImage(30, 20, QImage::Format_ARGB32).save(picture, "PNG");
    std::unique_ptr<CExternalDataConverter> made = ConverterOverFiles(*document, {picture}, runner);
    CExternalDataConverter& converter = *made;
    std::vector<std::string> added;
    document->GetNotifier()->AnnotationAdded += [&](PAGE_ID page, ANNOTATION_ID id, ULONG, bool, const POINTER_ID&,
                                                    bool) { added.push_back(S(page) + " " + std::to_string(id)); };
    CAtlArray<ANNOTATION_ID> ids;
    EXPECT_EQ(converter.ReplaceAnnotations(content, ids), S_OK);
    ASSERT_EQ(ids.GetCount(), 1u);
    ASSERT_EQ(Objects(1).size(), 1u);
    EXPECT_EQ(IdOf(Objects(1)[0]), ids[0]);
    EXPECT_EQ(added, std::vector<std::string>{S(PageAt(1)) + " " + std::to_string(ids[0])});

    // Nothing gathered: nothing to put in.
    CExternalDataConverter empty(false, 0, 0);
    CAtlArray<ANNOTATION_ID> none;
    EXPECT_EQ(empty.ReplaceAnnotations(content, none), E_FAIL);
}

TEST_F(GalleryDownloadPlacementTest, ADownloadedPageItemAddsItsPageAfterTheCurrentOneAsOneUndoStep)
{
    // A page item as the store serves it (the shipped cover page is one).
    const QString item = root.path() + "/Page.galleryitem";
    ASSERT_TRUE(QFile::copy(QString(FOLIOSET_TESTDATA_DIR) +
                                "/../Source/Libraries/libFoliosetDocument/resources/Response/titlepage_blue.galleryitem",
                            item));
    ASSERT_TRUE(Drop("store:plain", CPoint(300, 300)));
    CFakeDownload* content = registry.downloads[1];
    const PAGE_ID first = PageAt(0), second = PageAt(1);
    std::unique_ptr<CExternalDataConverter> made = ConverterOverFiles(*document, {item}, runner);
    CExternalDataConverter& converter = *made;
    const unsigned steps = document->GetUndoRedoManager()->GetUndoCount();
    CAtlArray<ANNOTATION_ID> ids;
    EXPECT_EQ(converter.ReplaceAnnotations(content, ids), S_OK);
    ASSERT_EQ(document->GetGroupListModel()->GetGroup(group)->GetNumberOfPages(), 3u);
    EXPECT_EQ(PageAt(0), first);
    EXPECT_EQ(PageAt(2), second) << "the item's page follows the current page";
    EXPECT_TRUE(Objects(0).empty()) << "the placeholder is gone";
    EXPECT_EQ(document->GetUndoRedoManager()->GetUndoCount(), steps + 1);
    document->GetUndoRedoManager()->Undo();
    EXPECT_EQ(document->GetGroupListModel()->GetGroup(group)->GetNumberOfPages(), 2u);
}

TEST_F(GalleryDownloadPlacementTest, AGalleryRequestStartsItsOwnKindsOfDownloadAndPlacesNothing)
{
    CExternalDataConverter converter(false, 0, 0);
    ClipboardContent none;
    CTableClipboard empty(none);
    EXPECT_EQ(converter.HandleGalleryDownload(document, &empty, &runner, nullptr), 0);
    ClipboardContent content;
    content.downloadUrl = "store:plain";
    CTableClipboard data(content);
    EXPECT_EQ(converter.HandleGalleryDownload(document, &data, &runner, nullptr), 1);
    ASSERT_EQ(registry.downloads.size(), 2u);
    EXPECT_EQ(registry.downloads[0]->kind, GalleryDownloadRequestPreview);
    EXPECT_TRUE(registry.downloads[0]->started);
    EXPECT_EQ(registry.downloads[1]->kind, GalleryDownloadRequestContent);
    EXPECT_TRUE(Objects(0).empty());
}

} // namespace
