// The gallery window's tests share this: a writable personal collection
// (My Content) and a read-only stock collection saved in a temporary
// folder, a recording gallery observer, and the window's questions,
// messages and file choosers answered by the test.
#pragma once

#include "../../gallery/tests/GalleryTestSupport.h"

#include "ExternalDataFactory.h"
#include "GalleryPrompts.h"
#include "GalleryState.h"
#include "Preference.h"

#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <memory>

inline QString Q(const wchar_t* text)
{
    return QString::fromWCharArray(text ? text : L"");
}

// The gallery's preferences of both scopes, gone.
inline void ClearGalleryPreferences()
{
    RecursivePreferenceDelete(PREFERENCE_SCOPE_SYSTEM, CGallery::PreferencesPath, CGallery::PreferenceFile);
    RecursivePreferenceDelete(PREFERENCE_SCOPE_USER, CGallery::PreferencesPath, CGallery::PreferenceFile);
}

struct AskedPrompt
{
    QString kind;  // "question", "error", "save", "open"
    QString title;
    QString text;
};

class GalleryWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        // Temporary files go to a folder of the test's own: a main window
        // made by an earlier test in this process points the temporary
        // folder at one of its own, which goes with the window.
        savedTemp = COrvelDirectoryPath::GetTempFileDirectoryPath();
        QDir().mkpath(root.path() + "/tmp");
        COrvelDirectoryPath::SetTempFileDirectoryPath(
            COrvelDirectoryPath(CAtlString((root.path() + "/tmp").toStdWString().c_str())));
        mine.reset(new SavedPackage(root.path() + "/mine", L"Mine"));
        stock.reset(new SavedPackage(root.path() + "/stock", L"Stock"));
        stock->organization->SetReadOnly(true);
        g_pgmPersonalManifest = mine->manifest();
        g_pgoMyContentOrganization = mine->organization;
        g_pgaMyContentActivity = mine->top;
        g_pgmStockManifest = stock->manifest();
        CGallery::SetCurrentLanguage(L"en", false);
        ExternalDataFactory::InstallDocumentServices();
        GalleryPrompts prompts;
        prompts.askYesNo = [this](QWidget*, const QString& title, const QString& question) {
            asked.push_back({"question", title, question});
            return yes;
        };
        prompts.showError = [this](QWidget*, const QString& title, const QString& text) {
            asked.push_back({"error", title, text});
        };
        prompts.saveFileName = [this](QWidget*, const QString& caption, const QString&, const QString& filter,
                                      QString* selected) {
            asked.push_back({"save", caption, filter});
            if (selected)
                *selected = saveFilter;
            return saveName;
        };
        prompts.openFileNames = [this](QWidget*, const QString& caption, const QString&, const QString& filter) {
            asked.push_back({"open", caption, filter});
            return openNames;
        };
        GalleryPrompts::install(prompts);
        CGallery::RegisterObserver(&observer);
    }
    void TearDown() override
    {
        CGallery::UnregisterObserver(&observer);
        GalleryPrompts::restoreDefaults();
        g_pgmPersonalManifest = nullptr;
        g_pgoMyContentOrganization = nullptr;
        g_pgaMyContentActivity = nullptr;
        g_pgmStockManifest = nullptr;
        stock.reset();
        mine.reset();
        COrvelDirectoryPath::SetTempFileDirectoryPath(savedTemp);
    }

    // Both collections as they stand, written to disk.
    void SaveAll()
    {
        mine->Save();
        stock->Save();
    }
    // The working folders left in a collection's content folder.
    QStringList WorkingFoldersIn(const SavedPackage& package) const
    {
        return QDir(package.folder).entryList(QStringList() << "Temporary Gallery Files*", QDir::AllEntries);
    }
    // A gallery item file of the test's own.
    QString ItemFile(const QString& name)
    {
        const COrvelFilePath made = MakeItemFile(scratch, "<lom:lom/>");
        const QString path = root.path() + "/" + name;
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(QString::fromWCharArray(made.GetFilePathString().GetString()), path));
        return path;
    }
    std::vector<QString> Kinds() const
    {
        std::vector<QString> kinds;
        for (const AskedPrompt& prompt : asked)
            kinds.push_back(prompt.kind);
        return kinds;
    }

    QTemporaryDir root;
    COrvelDirectoryPath savedTemp;
    QTemporaryDir scratch;
    std::unique_ptr<SavedPackage> mine;
    std::unique_ptr<SavedPackage> stock;
    RecordingObserver observer;
    std::vector<AskedPrompt> asked;
    bool yes = true;
    QString saveName;
    QString saveFilter;
    QStringList openNames;
};
