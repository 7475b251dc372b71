// The themes of a lesson's pages through a kill: the lesson opened, a page
// changed, the timed write run and the program killed; the lesson recovered
// from its working folder gives every page the theme it had.
#include <cctype>
#include <ostream>
#include <unistd.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "AnnotationPen.h"
#include "ArchiveEntryTestSupport.h"
#include "BinderPreviewDocument.h"
#include "CrashRecovery.h"
#include "CrashRecoveryFolders.h"
#include "DocumentFixtures.h"
#include "FoliosetThemeController.h"
#include "ICrashRecovery.h"
#include "IDocumentUIState.h"
#include "RecoveryWriteTestSupport.h"
#include "ThemeItemTestSupport.h"
#include "ziphelper.h"

// A namespace of its own: the file is compiled in one unit with others.
namespace recoveredthemes {

const int kPages = 3;

QByteArray Contents(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QString Folder(const COrvelDirectoryPath& folder)
{
    return QString::fromStdWString(folder.GetDirectoryPathString().GetString());
}

QString PageName(int i)
{
    return QString("page%1.svg").arg(i);
}

// The theme a manifest names for the page file; empty for none.
QString ThemeOfPage(const QByteArray& manifest, const QString& page)
{
    const QRegularExpression entry("<file href=\"" + QRegularExpression::escape(page) +
                                   "\" orvelfolioset:theme=\"([^\"]+)\"");
    return entry.match(QString::fromUtf8(manifest)).captured(1);
}

struct Case {
    const char* what;
    // The folder names the lesson keeps its pages' themes under, page by page.
    std::vector<QString> stored;
    // The most pages the lesson opens with: the rest are not read.
    size_t mostPages;
    // A theme put on the second page just before the kill.
    bool themedBeforeTheKill;
};

std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.what;
}

class RecoveredThemesTest : public TempRootFixture, public ::testing::WithParamInterface<Case>
{
protected:
    // A lesson of three pages, each with a theme of its own, kept under the
    // names given; stored[i] and item[i] are what the theme of page i holds.
    QString Lesson(const std::vector<QString>& stored)
    {
        const QString lesson = root.path() + "/themed.folioset";
        const unsigned fills[kPages] = {0x0000FF, 0xFF0000, 0x00FF00};
        {
            boost::shared_ptr<CFoliosetDocument> source =
                CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
            EXPECT_EQ(source->InitializeNewEmptyFolioset(), S_OK);
            const tagGROUPID group = source->GetGroupListModel()->GetGroupFromIndex(0);
            for (int i = 1; i < kPages; ++i)
                source->GetPageListController()->AddPageWithGroup(group, 0xFFFFFFFFu, false);
            for (int i = 0; i < kPages; ++i) {
                const PAGE_ID page = source->GetPageListModel()->GetIDFromIndex(i);
                EXPECT_EQ(QString::fromWCharArray(page.GetString()), PageName(i));
                source->GetDocUIState()->SetCurrentPage(page, false, false);
                const COrvelFilePath theme = MakeThemeItem(root.path(), QString("fill%1").arg(i), fills[i]);
                EXPECT_EQ(source->GetThemeController()->UseThemeFromGalleryFile(theme, eThemeScopeCurrentPage), S_OK);
            }
            EXPECT_EQ(source->SaveToFoliosetFile(W(lesson), nullptr, true, false), S_OK);
        }
        // The themes go under the names asked for, in folder and manifest.
        const QString unpacked = root.path() + "/unpacked";
        EXPECT_TRUE(CZipHelper::UnzipToFolder(W(lesson), W(unpacked)));
        QByteArray manifest = Contents(unpacked + "/imsmanifest.xml");
        QDir themes(unpacked + "/themes");
        for (int i = 0; i < kPages; ++i) {
            const QString saved = ThemeOfPage(manifest, PageName(i));
            EXPECT_FALSE(saved.isEmpty());
            EXPECT_TRUE(themes.rename(saved, "moving" + QString::number(i)));
            manifest.replace("orvelfolioset:theme=\"" + saved.toUtf8() + "\"",
                             "orvelfolioset:theme=\"moving" + QByteArray::number(i) + "\"");
        }
        for (int i = 0; i < kPages; ++i) {
            EXPECT_TRUE(themes.rename("moving" + QString::number(i), stored[i]));
            manifest.replace("orvelfolioset:theme=\"moving" + QByteArray::number(i) + "\"",
                             "orvelfolioset:theme=\"" + stored[i].toUtf8() + "\"");
        }
        QFile written(unpacked + "/imsmanifest.xml");
        EXPECT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
        written.write(manifest);
        written.close();
        QFile::remove(lesson);
        EXPECT_TRUE(CZipHelper::ZipFolderToFile(W(unpacked), W(lesson)));
        for (int i = 0; i < kPages; ++i) {
            kept.push_back(EntryOf(lesson, W("themes/" + stored[i] + "/theme.galleryitem")));
            EXPECT_FALSE(kept.back().isEmpty()) << stored[i].toStdString();
        }
        item = kept;
        return lesson;
    }

    // Every page of the folder's manifest names a theme folder of its
    // working folder that holds the page's theme.
    void ExpectFolderNamesEachPagesTheme(const QString& folder)
    {
        const QByteArray manifest = Contents(folder + "/imsmanifest.xml");
        for (int i = 0; i < kPages; ++i) {
            SCOPED_TRACE(PageName(i).toStdString());
            const QString theme = ThemeOfPage(manifest, PageName(i));
            ASSERT_FALSE(theme.isEmpty()) << "the manifest names the page's theme";
            EXPECT_TRUE(Contents(folder + "/themes/" + theme + "/theme.galleryitem") == item[i])
                << "themes/" << theme.toStdString() << " holds the page's own theme";
        }
    }

    // The themes as the lesson holds them, and as each page is to have
    // them after the recovery.
    std::vector<QByteArray> kept, item;
};

TEST_P(RecoveredThemesTest, EachPageComesBackWithItsOwnTheme)
{
    const Case& c = GetParam();
    const QString lesson = Lesson(c.stored);
    const COrvelFilePath amber = MakeThemeItem(root.path(), "amber", 0x00C0FF);
    if (c.themedBeforeTheKill)
        item[1] = Contents(QString::fromStdWString(amber.GetFilePathString().GetString()));

    const pid_t child = fork();
    if (child == 0) {
        CWatchedDocument* killed = new CWatchedDocument();
        killed->SetMostPages(c.mostPages);
        CCrashRecovery& writer = killed->Writer();
        bool ok = killed->OpenFile(W(lesson), nullptr, true) == S_OK;
        const PAGE_ID first = killed->GetPageListModel()->GetIDFromIndex(0);
        killed->GetDocUIState()->SetCurrentPage(first, true, false);
        ok = ok && DrawStrokeOn(*killed->GetPageListController()->GetPageController(first)) == S_OK;
        if (c.themedBeforeTheKill) {
            killed->GetDocUIState()->SetCurrentPage(killed->GetPageListModel()->GetIDFromIndex(1), true, false);
            ok = ok && killed->GetThemeController()->UseThemeFromGalleryFile(amber, eThemeScopeCurrentPage) == S_OK;
        }
        ok = ok && writer.HasPendingWrite();
        RunPendingWrite(writer);
        _exit(ok && !writer.HasPendingWrite() ? 0 : 1);
    }
    const COrvelDirectoryPath folder = TheFolderAKilledRunLeft(child);
    ASSERT_FALSE(folder.IsEmptyPath());
    {
        SCOPED_TRACE("the folder left by the kill");
        ExpectFolderNamesEachPagesTheme(Folder(folder));
        // Until the new manifest is in, the lesson's names its own folders:
        // none of them is written over meanwhile.
        for (int i = 0; i < kPages; ++i) {
            EXPECT_TRUE(Contents(Folder(folder) + "/themes/" + c.stored[i] + "/theme.galleryitem") == kept[i])
                << "themes/" << c.stored[i].toStdString() << " is still the lesson's";
        }
    }

    boost::shared_ptr<CFoliosetDocument> recovered =
        LoadCrashRecoveryDocument(folder, L"Untitled", nullptr, L" ", L"", L"");
    ASSERT_TRUE(recovered);
    boost::shared_ptr<CFoliosetThemeController> themes =
        boost::dynamic_pointer_cast<CFoliosetThemeController>(recovered->GetThemeController());
    ASSERT_TRUE(themes);
    for (int i = 0; i < kPages; ++i) {
        SCOPED_TRACE(PageName(i).toStdString());
        const tagTHEMEID theme = themes->GetPageThemeID(W(PageName(i)));
        ASSERT_FALSE(theme.IsEmpty()) << "the page comes back with a theme";
        const COrvelDirectoryPath record = themes->GetThemeFromThemeID(theme)->GetGalleryTheme().m_WorkingFolder;
        EXPECT_TRUE(Contents(Folder(record) + "/theme.galleryitem") == item[i]) << "and it is the page's own";
    }

    // Saved, the lesson names each page's theme as a folder of its own.
    const QString saved = root.path() + "/saved.folioset";
    ASSERT_EQ(recovered->SaveToFoliosetFile(W(saved), nullptr, true, false), S_OK);
    const QByteArray manifest = EntryOf(saved, L"imsmanifest.xml");
    for (int i = 0; i < kPages; ++i) {
        SCOPED_TRACE(PageName(i).toStdString());
        const QString theme = ThemeOfPage(manifest, PageName(i));
        ASSERT_FALSE(theme.isEmpty());
        EXPECT_TRUE(EntryOf(saved, W("themes/" + theme + "/theme.galleryitem")) == item[i]);
    }
    {
        SCOPED_TRACE("the working folder after the save");
        ExpectFolderNamesEachPagesTheme(Folder(recovered->GetWorkingDirectory()));
    }
}

// The stored names run against the order in which the pages first took
// their themes, two ways, so that whatever order the open hands out
// identifiers in, at least one differs from the stored one; and names not
// of the program's own form.
INSTANTIATE_TEST_SUITE_P(
    StoredNames, RecoveredThemesTest,
    ::testing::Values(Case{"reversed", {"theme2", "theme1", "theme0"}, CFoliosetDocument::kMostPages, false},
                      Case{"rotated", {"theme1", "theme2", "theme0"}, CFoliosetDocument::kMostPages, false},
                      Case{"in order", {"theme0", "theme1", "theme2"}, CFoliosetDocument::kMostPages, false},
                      Case{"named", {"sea", "moss", "dusk"}, CFoliosetDocument::kMostPages, false},
                      Case{"reversed, one page not read", {"theme2", "theme1", "theme0"}, 2, false},
                      Case{"rotated, one page not read", {"theme1", "theme2", "theme0"}, 2, false},
                      Case{"in order, a theme put on before the kill", {"theme0", "theme1", "theme2"},
                           CFoliosetDocument::kMostPages, true},
                      Case{"named, a theme put on before the kill", {"sea", "moss", "dusk"},
                           CFoliosetDocument::kMostPages, true}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

} // namespace recoveredthemes
