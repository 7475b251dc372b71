// The order the teacher sees the pages in, group after group, is the order
// every written form lists them in, also when the page list's own order has
// drifted from it after pages moved between groups.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "DocumentFixtures.h"
#include "GlobalFileSaveErrorInfo.h"
#include "IGroupListController.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "FoliosetHTMLExport.h"
#include "ZipArchive.h"

namespace {

// Builds a document whose page list and groups disagree: the list holds Alpha, Beta, Gamma, while
// the groups read in order give Gamma, Alpha, Beta. Each test writes that document out and looks
// at the order of the pages in the result.
class ShownPageOrderTest : public TempRootFixture
{
protected:
    ShownPageOrderTest()
    {
        // The factory is a static setting shared by every document, so it is set only around this
        // creation and then put back to an empty one.
        CFoliosetDocument::SetPageListControllerFactory(&MakePageAdder);
        document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
        CFoliosetDocument::SetPageListControllerFactory(CFoliosetDocument::PageListControllerFactory());
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        CGlobalFileSaveErrorInfo::beginFileSave();
        // Three pages in the first group, named after their place in the
        // page list; then a group put before it takes the last page.
        const tagGROUPID first = document->GetGroupListModel()->GetGroupFromIndex(0);
        // The new document already holds one page, so two more make the three expected below.
        for (int i = 0; i < 2; ++i)
            document->GetPageListController()->AddPageWithGroup(first, 0xFFFFFFFFu, false);
        document->GetPageListModel()->GetPageIDs(listed);
        EXPECT_EQ(3u, listed.GetCount());
        const wchar_t* names[] = {L"Alpha", L"Beta", L"Gamma"};
        for (size_t i = 0; i < listed.GetCount() && i < 3; ++i)
            EXPECT_EQ(document->GetPageListModel()->GetPageController(listed[i])->SetPageName(names[i]), S_OK);
        // Position 0 puts the new group ahead of the first one, so its page is shown before
        // theirs.
        const tagGROUPID second = document->GetGroupListController()->AddGroup(L"Second", 0);
        boost::shared_ptr<IGroupListModel> groups = document->GetGroupListModel();
        // Only the groups' own lists change here. The page list still has Gamma last, and that is
        // the drift the tests need.
        groups->GetGroup(first)->RemovePage(listed[2]);
        groups->GetGroup(second)->AddPage(listed[2], 0);
        groups->RefreshAllGroups();
        document->SetManifestDirty(true);
    }
    ~ShownPageOrderTest() override { CGlobalFileSaveErrorInfo::beginFileSave(); }

    // The page files of the manifest's page list, in its order.
    static QStringList ManifestPages(const QString& lesson)
    {
        // Gives an empty list when the archive has no manifest, so a failed read shows as a
        // mismatch in the caller's comparison.
        CZipArchive archive;
        archive.Open(lesson.toStdString(), CZipArchive::zipOpenReadOnly);
        QByteArray manifest;
        for (WORD i = 0; i < archive.GetCount(); ++i) {
            if (archive.GetEntryName(i) != std::wstring(L"imsmanifest.xml"))
                continue;
            void* block = nullptr;
            size_t size = 0;
            // The extracted block belongs to the caller. QByteArray makes its own copy, so the
            // block can be freed straight after.
            archive.ExtractFileToMemory(i, block, size);
            manifest = QByteArray(static_cast<const char*>(block), int(size));
            free(block);
        }
        archive.Close();
        QXmlStreamReader xml(manifest);
        QStringList pages;
        // True only between the start and end of the resource identified as pages, so file entries
        // of other resources are not counted.
        bool inPages = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("resource"))
                inPages = xml.attributes().value("identifier") == QLatin1String("pages");
            else if (xml.isEndElement() && xml.name() == QLatin1String("resource"))
                inPages = false;
            else if (inPages && xml.isStartElement() && xml.name() == QLatin1String("file"))
                pages << xml.attributes().value("href").toString();
        }
        return pages;
    }

    // The string of a page's id is also the href its file has in the manifest, which lets the two
    // be compared directly.
    static QString File(const PAGE_ID& page) { return QString::fromStdWString(page.GetString()); }

    boost::shared_ptr<CFoliosetDocument> document;
    CAtlArray<PAGE_ID> listed;
};

} // namespace

TEST_F(ShownPageOrderTest, TheSavedPageListFollowsTheGroups)
{
    const QString lesson = root.path() + "/lesson.folioset";
    ASSERT_EQ(document->SaveToFoliosetFile(W(lesson), nullptr, true, false), S_OK);
    // Gamma is listed[2], third in the page list, but comes first here because its group does.
    EXPECT_EQ(QStringList({File(listed[2]), File(listed[0]), File(listed[1])}), ManifestPages(lesson));
}

// A page that no group holds any longer is still a page of the lesson: it
// stays in the page list, last as it is in the list's own order.
TEST_F(ShownPageOrderTest, APageInNoGroupKeepsItsPlaceInTheSavedPageList)
{
    boost::shared_ptr<IGroupListModel> groups = document->GetGroupListModel();
    // Index 0 is now the group added in front, and Gamma was its only page. Taking it out leaves
    // two grouped pages, as the count below confirms, while the page list still has three.
    groups->GetGroup(groups->GetGroupFromIndex(0))->RemovePage(listed[2]);
    groups->RefreshAllGroups();
    ASSERT_EQ(2u, groups->GetAllGroups()->GetNumberOfPages());
    const QString lesson = root.path() + "/lesson.folioset";
    ASSERT_EQ(document->SaveToFoliosetFile(W(lesson), nullptr, true, false), S_OK);
    // Here the grouped pages come first and the ungrouped Gamma follows them, which matches the
    // page list's own order.
    EXPECT_EQ(QStringList({File(listed[0]), File(listed[1]), File(listed[2])}), ManifestPages(lesson));
}

TEST_F(ShownPageOrderTest, TheWebPagesTitlesFollowTheGroupsLikeItsPages)
{
    // The export's own files, as the program's resources hold them.
    const QString resources = root.path() + "/resources";
    ASSERT_TRUE(QDir().mkpath(resources + "/Data/images"));
    QStringList files = {"Data/coredrawing.xml", "Data/svgcheck.js", "Data/svgcheck.vbs"};
    for (const char* image : {"ArrowUp", "ArrowUpDisabled", "ArrowDown", "ArrowDownDisabled", "ArrowLeft",
                              "ArrowLeftDisabled", "ArrowRight", "ArrowRightDisabled", "header_logo"})
        files << QString("Data/images/%1.gif").arg(image);
    for (const QString& name : files) {
        QFile file(resources + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name.endsWith(".xml") ? "<g/>" : "x");
    }
    CAtlArray<CAtlString> texts;
    // The first text is the word put before each page number, as in "Page 1: Gamma". The other
    // seven are fillers.
    texts.Add(L"Page");
    for (int i = 0; i < 7; ++i)
        texts.Add(L"t");
    ASSERT_TRUE(QDir().mkpath(root.path() + "/web"));
    ASSERT_EQ(S_OK, SaveFoliosetToHTMLFiles(document, COrvelFilePath(W(root.path() + "/web/Lesson.html")),
                                            COrvelDirectoryPath(W(resources)), texts, false, false, 1033));
    // The export puts its SVG in a folder named after the HTML file, beside it.
    QFile file(root.path() + "/web/Lesson/Lesson.svg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    const int gamma = written.indexOf("Page 1: Gamma");
    const int alpha = written.indexOf("Page 2: Alpha");
    const int beta = written.indexOf("Page 3: Beta");
    // indexOf gives -1 for a missing title. With gamma at least 0 and each later position greater
    // than the one before, these three checks also prove that all the titles were found.
    EXPECT_GE(gamma, 0) << written.left(3000).toStdString();
    EXPECT_LT(gamma, alpha);
    EXPECT_LT(alpha, beta);
}
