// The gallery's content locations dialog: refusal for other users than
// root, the fields it shows, team content created, added and removed, the
// My Content folder chooser and what Close stores machine-wide.
#include "GalleryWindowTestSupport.h"

#include "AppTestEnvironment.h"

#include "GalleryAdministrationContentLocationsDialog.h"
#include "GalleryExtensionInfo.h"
#include "GalleryManifest.h"
#include "GallerySearchResults.h"
#include "OVAppInfo.h"
#include "Preference.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

CAtlString W(const QString& text)
{
    return CAtlString(text.toStdWString().c_str());
}

QString SystemPreference(const wchar_t* name)
{
    unsigned long status = 0;
    return Q(GetPreferenceString(PREFERENCE_SCOPE_SYSTEM, CGallery::PreferencesPath, name, CAtlString(L"<none>"),
                                 &status, CGallery::PreferenceFile));
}

class ContentLocations : public GalleryWindowTest
{
protected:
    void SetUp() override
    {
        GalleryWindowTest::SetUp();
        ClearGalleryPreferences();
        OVAppInfo::setRootPrivilegesForTesting(1);
        ASSERT_EQ(S_OK, CGalleryManifestCollection::CreateInstance(&g_pgmcCollections));
        GalleryPrompts prompts = GalleryPrompts::current();
        prompts.existingFolder = [this](QWidget*, const QString& caption, const QString&) {
            asked.push_back({"folder", caption, QString()});
            return folderAnswer;
        };
        prompts.showWarning = [this](QWidget*, const QString& title, const QString& text) {
            asked.push_back({"warning", title, text});
        };
        prompts.showInformation = [this](QWidget*, const QString& title, const QString& text) {
            asked.push_back({"information", title, text});
        };
        GalleryPrompts::install(prompts);
    }
    void TearDown() override
    {
        dialog.reset();
        // Collections the test added are the test's to free.
        for (uint32_t i = g_pgmcCollections->GetCount(); i-- > 0;) {
            CGalleryManifest* manifest = g_pgmcCollections->GetAt(i);
            g_pgmcCollections->RemoveAt(i);
            if (manifest != mine->manifest() && manifest != stock->manifest()) {
                manifest->Dispose();
                CGalleryManifest::DeleteInstance(&manifest);
            }
        }
        CGalleryManifestCollection::DeleteInstance(&g_pgmcCollections);
        if (g_pgsrSearchResults) {
            g_pgsrSearchResults->Join();
            CGallerySearchResults::DeleteInstance(&g_pgsrSearchResults);
        }
        OVAppInfo::setRootPrivilegesForTesting(-1);
        ClearGalleryPreferences();
        GalleryWindowTest::TearDown();
    }
    void Open()
    {
        dialog.reset(new GalleryAdministrationContentLocationsDialog(nullptr));
        ASSERT_TRUE(dialog->isSetUp());
    }
    QStringList RowTexts() const
    {
        QStringList texts;
        QStandardItemModel* model = dialog->listModel();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, 0).data().toString();
        return texts;
    }
    QImage RowIcon(int row) const
    {
        const QIcon icon = qvariant_cast<QIcon>(dialog->listModel()->index(row, 0).data(Qt::DecorationRole));
        return icon.pixmap(16, 16).toImage();
    }
    static QImage Picture(const char* name)
    {
        return OVAppInfo::getResource<QIcon>(QLatin1String(name)).pixmap(16, 16).toImage();
    }
    void SelectRow(int row)
    {
        QTreeView* view = dialog->form().m_ListTreeView;
        const QModelIndex index = dialog->listModel()->index(row, 0);
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        dialog->onSelectListItem(index);
    }
    size_t TeamExtensions() const
    {
        CAtlArray<CGalleryExtensionInfo> extensions;
        CGalleryExtensionInfo::GetExtensions(CGalleryExtensionInfo::TeamContentExtensionType, extensions);
        return extensions.GetCount();
    }
    QString NewFolder(const QString& name)
    {
        const QString path = root.path() + "/" + name;
        QDir().mkpath(path);
        return path;
    }

    std::unique_ptr<GalleryAdministrationContentLocationsDialog> dialog;
    QString folderAnswer;
};

TEST_F(ContentLocations, AUserOtherThanRootIsRefusedAndGetsNoControls)
{
    OVAppInfo::setRootPrivilegesForTesting(0);
    WritePreferenceString(PREFERENCE_SCOPE_SYSTEM, CGallery::PreferencesPath, L"DefaultManifest", L"/kept/imsmanifest.xml",
                          CGallery::PreferenceFile);
    GalleryAdministrationContentLocationsDialog refused(nullptr);
    EXPECT_FALSE(refused.isSetUp());
    EXPECT_TRUE(refused.findChildren<QWidget*>().isEmpty());
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ("warning", asked[0].kind);
    EXPECT_EQ("Orvel Folioset", asked[0].title);
    EXPECT_EQ("You must have root privileges before you can alter the global settings.", asked[0].text);
    EXPECT_EQ("/kept/imsmanifest.xml", SystemPreference(L"DefaultManifest"));
    EXPECT_EQ("<none>", SystemPreference(L"OnlineResources"));
}

TEST_F(ContentLocations, ShowsTheStoredLocationsAndTheTeamCollectionsWithTheirIcons)
{
    WritePreferenceString(PREFERENCE_SCOPE_SYSTEM, CGallery::PreferencesPath, L"DefaultManifest",
                          L"/srv/content/imsmanifest.xml", CGallery::PreferenceFile);
    WritePreferenceString(PREFERENCE_SCOPE_SYSTEM, CGallery::PreferencesPath, L"OnlineResources",
                          L"http://127.0.0.1/feed.rss", CGallery::PreferenceFile);
    g_pgmcCollections->Add(stock->manifest());
    g_pgmcCollections->Add(mine->manifest());
    Open();
    EXPECT_EQ("/srv/content", QDir::cleanPath(dialog->form().m_MyContentLineEdit->text()));
    EXPECT_EQ("http://127.0.0.1/feed.rss", dialog->form().m_OnlineResourcesLineEdit->text());
    EXPECT_EQ((QStringList{stock->folder + "/imsmanifest.xml", mine->folder + "/imsmanifest.xml"}), RowTexts());
    ASSERT_EQ(2u, dialog->rows().GetCount());
    EXPECT_EQ(0, dialog->rows()[0].icon) << "read-only";
    EXPECT_EQ(1, dialog->rows()[1].icon) << "writable";
    EXPECT_FALSE(Picture("gallery_foldericon_small.png").isNull());
    EXPECT_EQ(Picture("gallery_foldericon_small.png"), RowIcon(0));
    EXPECT_EQ(Picture("gallery_mycontenticon_small.png"), RowIcon(1));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ("Administration: Content Locations...", dialog->windowTitle());
}

TEST_F(ContentLocations, CreateNewMakesACollectionOnceAndListsItAtOnce)
{
    const QString folder = NewFolder("shared/science");
    folderAnswer = folder;
    Open();
    dialog->form().m_pCreatePushButton->click();
    EXPECT_TRUE(QFile::exists(folder + "/imsmanifest.xml"));
    ASSERT_EQ(1u, g_pgmcCollections->GetCount());
    EXPECT_EQ(QStringList{folder + "/imsmanifest.xml"}, RowTexts());
    EXPECT_EQ(1u, TeamExtensions());
    ASSERT_FALSE(observer.calls.empty());
    EXPECT_EQ(GN_Added, observer.calls.back().first);
    EXPECT_EQ(root.path() + "/shared", QDir::cleanPath(OVAppInfo::getLastBrowsedDirectory()));

    asked.clear();
    EXPECT_EQ(E_FAIL, dialog->add(true));
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ("information", asked[1].kind);
    EXPECT_EQ("Administration: Content Locations...", asked[1].title);
    EXPECT_EQ("There is already Gallery content in " + folder + ".", asked[1].text);
    EXPECT_EQ(1u, g_pgmcCollections->GetCount());
    EXPECT_EQ(1u, TeamExtensions());
}

TEST_F(ContentLocations, AddExistingOnAnEmptyFolderRegistersNothing)
{
    const QString folder = NewFolder("empty");
    folderAnswer = folder;
    Open();
    dialog->form().m_pAddPushButton->click();
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ("information", asked[1].kind);
    EXPECT_EQ("There is no Gallery content in " + folder + ".", asked[1].text);
    EXPECT_EQ(0u, g_pgmcCollections->GetCount());
    EXPECT_EQ(0u, TeamExtensions());
    EXPECT_TRUE(RowTexts().isEmpty());
}

TEST_F(ContentLocations, AddExistingOpensASavedCollection)
{
    mine->Save();
    folderAnswer = mine->folder;
    Open();
    EXPECT_EQ(S_OK, dialog->add(false));
    dialog->refreshList();
    EXPECT_EQ(QStringList{mine->folder + "/imsmanifest.xml"}, RowTexts());
    EXPECT_EQ(1u, TeamExtensions());
}

TEST_F(ContentLocations, ACancelledChooserChangesNothing)
{
    folderAnswer.clear();
    Open();
    const QString shown = dialog->form().m_MyContentLineEdit->text();
    EXPECT_EQ(S_FALSE, dialog->add(true));
    EXPECT_EQ(S_FALSE, dialog->add(false));
    dialog->form().m_pBrowsePushButton->click();
    EXPECT_EQ(shown, dialog->form().m_MyContentLineEdit->text());
    EXPECT_EQ(0u, TeamExtensions());
    for (const AskedPrompt& prompt : asked)
        EXPECT_EQ("folder", prompt.kind);
}

TEST_F(ContentLocations, BrowseFillsTheMyContentField)
{
    const QString folder = NewFolder("content/mine");
    folderAnswer = folder;
    Open();
    dialog->form().m_pBrowsePushButton->click();
    EXPECT_EQ(folder, dialog->form().m_MyContentLineEdit->text());
    EXPECT_EQ(root.path() + "/content", QDir::cleanPath(OVAppInfo::getLastBrowsedDirectory()));
    EXPECT_EQ("<none>", SystemPreference(L"DefaultManifest")) << "stored only by Close";
}

TEST_F(ContentLocations, RemoveIsEnabledBySelectionAndDropsTheCollectionEverywhere)
{
    ASSERT_EQ(S_OK, CGallerySearchResults::CreateInstance(&g_pgsrSearchResults));
    const QString folder = NewFolder("team");
    folderAnswer = folder;
    Open();
    ASSERT_EQ(S_OK, dialog->add(true));
    dialog->refreshList();
    ASSERT_EQ(1u, g_pgmcCollections->GetCount());
    CGalleryObject* created = g_pgmcCollections->GetAt(0);
    g_pgsrSearchResults->SetSearchText(L"volcano", true);
    ASSERT_EQ(L"volcano", std::wstring(g_pgsrSearchResults->GetSearchText().GetString()));

    EXPECT_FALSE(dialog->form().m_pRemovePushButton->isEnabled());
    SelectRow(0);
    EXPECT_TRUE(dialog->form().m_pRemovePushButton->isEnabled());
    observer.calls.clear();
    dialog->form().m_pRemovePushButton->click();

    EXPECT_EQ(0u, g_pgmcCollections->GetCount());
    EXPECT_EQ(0u, TeamExtensions());
    EXPECT_TRUE(RowTexts().isEmpty());
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_Removed, observer.calls[0].first);
    EXPECT_EQ(std::vector<CGalleryObject*>{created}, observer.calls[0].second);
    EXPECT_TRUE(g_pgsrSearchResults->GetSearchText().IsEmpty());
    EXPECT_TRUE(QFile::exists(folder + "/imsmanifest.xml")) << "the content itself stays";
}

TEST_F(ContentLocations, RemovingACollectionThatIsNoRegisteredExtensionChangesNothing)
{
    g_pgmcCollections->Add(stock->manifest());
    Open();
    SelectRow(0);
    dialog->onRemove();
    EXPECT_EQ(1u, g_pgmcCollections->GetCount());
    EXPECT_EQ(QStringList{stock->folder + "/imsmanifest.xml"}, RowTexts());
    EXPECT_TRUE(observer.calls.empty());
}

TEST_F(ContentLocations, CloseStoresTheFeedAndTheManifestOfTheChosenFolder)
{
    Open();
    dialog->show();
    dialog->form().m_MyContentLineEdit->setText(root.path() + "/content");
    dialog->form().m_OnlineResourcesLineEdit->setText("http://127.0.0.1/news.rss");
    dialog->form().m_pClosePushButton->click();
    EXPECT_EQ(root.path() + "/content/imsmanifest.xml", QDir::cleanPath(SystemPreference(L"DefaultManifest")));
    EXPECT_EQ("http://127.0.0.1/news.rss", SystemPreference(L"OnlineResources"));
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(dialog->isVisible());
}

// Before the machine holds any settings file, what the administrator
// stores reaches every teacher: another user, with no settings of their
// own, finds My Content, the feed and the team collection where the
// administrator put them.
TEST_F(ContentLocations, CloseStoresForEveryUserOfTheMachineBeforeAnyMachineFileIs)
{
    QString organisation = QCoreApplication::organizationName();
    if (organisation.isEmpty() || organisation == "orveltech")
        organisation = "Orvel Technologies";
    const QString machineFile =
        QSettings(QSettings::NativeFormat, QSettings::SystemScope, organisation, QCoreApplication::applicationName())
            .fileName();
    QFile::remove(machineFile);
    ASSERT_FALSE(QFileInfo::exists(machineFile));

    folderAnswer = NewFolder("team");
    Open();
    dialog->show();
    dialog->form().m_pCreatePushButton->click();
    ASSERT_EQ(1u, TeamExtensions());
    dialog->form().m_MyContentLineEdit->setText(root.path() + "/content");
    dialog->form().m_OnlineResourcesLineEdit->setText("http://127.0.0.1/news.rss");
    dialog->form().m_pClosePushButton->click();
    QFile machine(machineFile);
    EXPECT_TRUE(machine.open(QIODevice::ReadOnly) && machine.readAll().contains("news.rss"))
        << machineFile.toStdString();

    // Another teacher of the machine.
    QTemporaryDir teacher;
    auto userSettingsIn = [](const QString& folder) {
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, folder);
    };
    userSettingsIn(teacher.path());
    const QString manifest = QDir::cleanPath(Q(CGallery::GetMyContentManifestXmlPath().GetFilePathString()));
    const QString feed = SystemPreference(L"OnlineResources");
    const size_t team = TeamExtensions();
    userSettingsIn(AppTestEnvironment::root() + "/config");
    EXPECT_EQ((root.path() + "/content/imsmanifest.xml").toStdString(), manifest.toStdString());
    EXPECT_EQ("http://127.0.0.1/news.rss", feed.toStdString());
    EXPECT_EQ(1u, team) << "the team collection the administrator made";
}

TEST_F(ContentLocations, CloseRefusesAnEmptyOrRelativeFolderAndKeepsTheStoredOne)
{
    const QString kept = root.path() + "/kept/imsmanifest.xml";
    const char* const refused[] = {"", "   ", "content/mine", "./content"};
    for (const char* text : refused) {
        WritePreferenceString(PREFERENCE_SCOPE_SYSTEM, CGallery::PreferencesPath, L"DefaultManifest", W(kept),
                              CGallery::PreferenceFile);
        asked.clear();
        Open();
        dialog->show();
        dialog->form().m_MyContentLineEdit->setText(QLatin1String(text));
        dialog->onClose();
        EXPECT_EQ(kept, SystemPreference(L"DefaultManifest")) << text;
        EXPECT_TRUE(dialog->isVisible()) << "left open to mend the folder: " << text;
        ASSERT_EQ(1u, asked.size()) << text;
        EXPECT_EQ("warning", asked[0].kind) << text;
    }
}

} // namespace
