// The gallery's options menu: its items for ordinary users, root and content
// creators, the extension menus built from the preferences, the launch of
// an update program (a script of the test's own that records its argument
// list), the target folder and the commands that add to My Content.
#include "GalleryWindowTestSupport.h"
#include "WhiteBoardViewDocument.h"

#include "GalleryActivity.h"
#include "GalleryAdministrationContentLocationsDialog.h"
#include "GalleryExtensionInfo.h"
#include "GalleryFile.h"
#include "GalleryRepository.h"
#include "IFileLock.h"
#include "OVAppInfo.h"
#include "OVGalleryItemModel.h"
#include "OVGalleryOptionsMenu.h"
#include "OVGalleryTreeView.h"
#include "Preference.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>

namespace {

CAtlString W(const QString& text)
{
    return CAtlString(text.toStdWString().c_str());
}

// The entries of a menu: '-' before a disabled one, '>' after one with a
// submenu.
QStringList Entries(const QMenu* menu)
{
    QStringList entries;
    if (!menu)
        return entries;
    for (const QAction* action : menu->actions())
        entries << (action->isEnabled() ? "" : "-") + action->text() + (action->menu() ? ">" : "");
    return entries;
}

QAction* EntryNamed(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

struct Extension
{
    const wchar_t* key;
    QString manifest;
    QString metadata;
    QString program;
    QString args;
    bool enabled = true;
};

class GalleryOptions : public GalleryWindowTest
{
protected:
    void SetUp() override
    {
        GalleryWindowTest::SetUp();
        ClearGalleryPreferences();
        OVAppInfo::setRootPrivilegesForTesting(0);
        CGallery::EnableContentCreatorTools = false;
        GalleryPrompts prompts = GalleryPrompts::current();
        prompts.existingFolder = [this](QWidget* parent, const QString& caption, const QString&) {
            asked.push_back({"folder", caption, QString()});
            promptParent = parent;
            return folderAnswer;
        };
        prompts.showWarning = [this](QWidget*, const QString& title, const QString& text) {
            asked.push_back({"warning", title, text});
        };
        prompts.showError = [this](QWidget* parent, const QString& title, const QString& text) {
            asked.push_back({"error", title, text});
            promptParent = parent;
        };
        GalleryPrompts::install(prompts);
        dock = new QWidget(&window);
        tree = new OVGalleryTreeView(dock);
        model = new OVGalleryItemModel(tree);
        OVGalleryTreeView::createGalleryTreeModel(model, 0, QModelIndex(), nullptr);
        tree->setModel(model);
        programs = root.path() + "/programs";
        QDir().mkpath(programs);
    }
    void TearDown() override
    {
        delete menu;
        menu = nullptr;
        OVAppInfo::setRootPrivilegesForTesting(-1);
        CGallery::EnableContentCreatorTools = false;
        ClearGalleryPreferences();
        GalleryWindowTest::TearDown();
    }
    void Make()
    {
        delete menu;
        menu = new OVGalleryOptionsMenu(tree, dock);
    }
    void Register(const CAtlString& type, const Extension& extension)
    {
        CGalleryExtensionInfo info;
        info.m_type = type;
        info.m_identifier = extension.key;
        info.m_manifestPath = W(extension.manifest);
        info.m_metadataPath = W(extension.metadata);
        info.m_appPath = W(extension.program);
        info.m_args = W(extension.args);
        info.m_enabled = extension.enabled;
        info.SetPreferences();
    }
    QString Metadata(const QString& name, const char* title)
    {
        const QString path = root.path() + "/" + name + ".xml";
        const std::string xml = title ? std::string("<lom:lom><lom:general><lom:title><lom:string language=\"en\">") +
                                            title + "</lom:string></lom:title></lom:general></lom:lom>"
                                      : std::string("<lom:lom><lom:general/></lom:lom>");
        PutFile(path, xml.c_str());
        return path;
    }
    // A program that writes its arguments, each ended by a NUL, to a file
    // beside it, complete once the file exists.
    QString RecordingProgram()
    {
        const QString path = programs + "/update program";
        PutFile(path, "#!/bin/sh\n"
                      "out=\"$(dirname \"$0\")/argv\"\n"
                      "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out.part\"\n"
                      "mv \"$out.part\" \"$out\"\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    QStringList RecordedArguments()
    {
        const QString path = programs + "/argv";
        for (int i = 0; i < 600 && !QFile::exists(path); ++i)
            QThread::msleep(50);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringList{"<not run>"};
        QList<QByteArray> parts = file.readAll().split('\0');
        parts.removeLast();
        QStringList arguments;
        for (const QByteArray& part : parts)
            arguments << QString::fromUtf8(part);
        return arguments;
    }
    QString Writable(const QString& name)
    {
        const QString path = root.path() + "/" + name + "/imsmanifest.xml";
        QDir().mkpath(root.path() + "/" + name);
        PutFile(path, "<manifest/>");
        return path;
    }
    uint32_t UpdateIndexOf(const QString& title)
    {
        for (QAction* action : menu->actions())
            if (action->menu())
                for (QAction* entry : action->menu()->actions())
                    if (entry->text() == title) {
                        uint32_t index = 0;
                        return menu->updateActions().Lookup(entry, index) ? index : 999;
                    }
        return 998;
    }
    uint32_t ListIndexOf(const wchar_t* key)
    {
        CAtlArray<CGalleryExtensionInfo> extensions;
        CGalleryExtensionInfo::GetExtensions(CGalleryExtensionInfo::TeamContentExtensionType, extensions);
        return CGalleryExtensionInfo::IndexOf(extensions, CAtlString(key));
    }
    size_t FilesIn(CGalleryActivity* folder) const { return folder->GetFiles() ? folder->GetFiles()->GetCount() : 0; }

    QWidget window;
    QWidget* dock = nullptr;
    OVGalleryTreeView* tree = nullptr;
    OVGalleryItemModel* model = nullptr;
    OVGalleryOptionsMenu* menu = nullptr;
    QString programs;
    QString folderAnswer;
    QWidget* promptParent = nullptr;
};

const CAtlString& Team()
{
    return CGalleryExtensionInfo::TeamContentExtensionType;
}

TEST_F(GalleryOptions, AnOrdinaryUserGetsTheAddCommandsAndADisabledUpdateItem)
{
    Make();
    EXPECT_EQ((QStringList{"Add Current Page to My Content", "Add Current File to My Content",
                           "Add Other Files to My Content...", "-Check for Updates..."}),
              Entries(menu));
    EXPECT_TRUE(menu->updatesPlaceholderAction());
    EXPECT_FALSE(menu->administrationAction());
    EXPECT_FALSE(menu->addRepositoryAction());
    EXPECT_EQ(dock, menu->parentWidget());
}

TEST_F(GalleryOptions, RootAndContentCreatorsGetTheirItemsAndTheExtensionSubmenus)
{
    OVAppInfo::setRootPrivilegesForTesting(1);
    CGallery::EnableContentCreatorTools = true;
    Register(CGalleryExtensionInfo::ToolsMenuExtensionType,
             {L"{T1}", QString(), Metadata("tool", "Checker"), programs, QString()});
    Register(Team(), {L"{U1}", QString(), Metadata("team", "Science Team"), RecordingProgram(), QString()});
    Make();
    EXPECT_EQ((QStringList{"Add Current Page to My Content", "Add Current File to My Content",
                           "Add Other Files to My Content...", "Administration: Content Locations...",
                           "Add Repository...", "More...>", "Check for Updates...>"}),
              Entries(menu));
    EXPECT_EQ(QStringList{"Checker"}, Entries(EntryNamed(menu, "More...")->menu()));
    EXPECT_EQ(QStringList{"Science Team"}, Entries(EntryNamed(menu, "Check for Updates...")->menu()));
    EXPECT_FALSE(menu->updatesPlaceholderAction());
    EXPECT_EQ(&window, EntryNamed(menu, "Check for Updates...")->menu()->actions()[0]->parent());
}

TEST_F(GalleryOptions, ContentCreatorToolsSwitchedOnLaterDoNotRebuildTheMenu)
{
    Make();
    CGallery::EnableContentCreatorTools = true;
    EXPECT_FALSE(EntryNamed(menu, "Add Repository..."));
    EXPECT_EQ(4, menu->actions().size());
}

TEST_F(GalleryOptions, AnExtensionIsOfferedOnlyWithItsFilesATitleAndWhenAskedAWritableManifest)
{
    const QString program = RecordingProgram();
    const QString good = Metadata("good", "Good");
    PutFile(root.path() + "/broken.xml", "this is not <xml");
    Register(Team(), {L"{A}", Writable("a"), good, program, QString()});
    Register(Team(), {L"{B}", root.path() + "/missing/imsmanifest.xml", Metadata("folder", "Folder Program"), programs,
                      QString()});
    Register(Team(), {L"{C}", QString(), root.path() + "/nowhere.xml", program, QString()});
    Register(Team(), {L"{D}", QString(), root.path() + "/broken.xml", program, QString()});
    Register(Team(), {L"{E}", QString(), Metadata("untitled", nullptr), program, QString()});
    Register(Team(), {L"{F}", QString(), good, root.path() + "/no program", QString()});
    Register(Team(), {L"{G}", Writable("g"), Metadata("disabled", "Disabled"), program, QString(), false});
    Register(Team(), {L"{H}", QString(), good, program, QString()});
    Make();
    const struct {
        bool writable;
        bool onlyEnabled;
        QStringList titles;
    } cases[] = {
        {false, false, {"Good", "Folder Program", "Disabled", "Good"}},
        {false, true, {"Good", "Folder Program", "Good"}},
        {true, false, {"Good", "Disabled"}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QMenu> offered(menu->GetExtensionMenu(Team(), c.writable, c.onlyEnabled));
        EXPECT_EQ(c.titles, Entries(offered.get())) << c.writable << c.onlyEnabled;
    }
}

TEST_F(GalleryOptions, WithoutAQualifyingExtensionThereIsNoMenu)
{
    Register(Team(), {L"{C}", QString(), root.path() + "/nowhere.xml", RecordingProgram(), QString()});
    Make();
    EXPECT_EQ(nullptr, menu->GetExtensionMenu(Team(), false, false));
    EXPECT_EQ(nullptr, menu->GetExtensionMenu(CGalleryExtensionInfo::ToolsMenuExtensionType, false, true));
    EXPECT_TRUE(menu->updatesPlaceholderAction());
    EXPECT_FALSE(menu->updatesPlaceholderAction()->isEnabled());
}

TEST_F(GalleryOptions, EachUpdateItemKnowsItsExtensionsPlaceInTheList)
{
    const QString program = RecordingProgram();
    Register(Team(), {L"{A}", QString(), root.path() + "/nowhere.xml", program, QString()});
    Register(Team(), {L"{B}", QString(), Metadata("b", "Bravo"), program, QString()});
    Register(Team(), {L"{C}", QString(), Metadata("c", "Charlie"), program, QString()});
    Make();
    EXPECT_EQ(2u, menu->updateActions().GetCount());
    EXPECT_EQ(ListIndexOf(L"{B}"), UpdateIndexOf("Bravo"));
    EXPECT_EQ(ListIndexOf(L"{C}"), UpdateIndexOf("Charlie"));
}

TEST_F(GalleryOptions, TheUpdateProgramGetsEachTemplateArgumentWholeWithItsMacrosFilled)
{
    CGallery::SetCurrentLanguage(L"fr", false);
    const QString manifest = root.path() + "/team \"north\" wing/imsmanifest.xml";
    const QString metadata = Metadata("shared content", "Science Team");
    Register(Team(), {L"{5E2C}", manifest, metadata, RecordingProgram(),
                      "--lang %LANG% --ver %VER% \"%IMSMANIFESTXML%\" --guid=%GUID% %METADATAXML%"});
    Make();
    QAction* update = EntryNamed(menu, "Check for Updates...")->menu()->actions().value(0);
    ASSERT_TRUE(update);
    update->trigger();
    EXPECT_EQ((QStringList{"--lang", "fr", "--ver", "9.5", manifest, "--guid={5E2C}", metadata}), RecordedArguments());
    EXPECT_TRUE(asked.empty());
    CGallery::SetCurrentLanguage(L"en", false);
}

TEST_F(GalleryOptions, AProgramThatIsAFolderIsOfferedButFailsToLaunchWithAMessage)
{
    Register(Team(), {L"{B}", QString(), Metadata("folder", "Folder Program"), programs, QString()});
    Make();
    QAction* update = EntryNamed(menu, "Check for Updates...")->menu()->actions().value(0);
    ASSERT_TRUE(update);
    update->trigger();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ("error", asked[0].kind);
    EXPECT_EQ("Check for Updates...", asked[0].title);
    EXPECT_EQ("The update application failed to launch. Please check with the publisher for more information.",
              asked[0].text);
    EXPECT_EQ(dock, promptParent);
    EXPECT_EQ(E_FAIL, menu->launchGallerySetup(1));
    EXPECT_EQ(E_FAIL, menu->launchGallerySetup(0));
}

TEST_F(GalleryOptions, AnUpdateCallFromAnythingButAnUpdateItemDoesNothing)
{
    Register(Team(), {L"{B}", QString(), Metadata("folder", "Folder Program"), programs, QString()});
    Make();
    menu->slotCheckForUpdates();
    QAction stranger("stranger", nullptr);
    QObject::connect(&stranger, &QAction::triggered, menu, &OVGalleryOptionsMenu::slotCheckForUpdates);
    stranger.trigger();
    EXPECT_TRUE(asked.empty());
}

TEST_F(GalleryOptions, TheTargetIsTheTreesCurrentFolderElseMyContent)
{
    Make();
    EXPECT_EQ(static_cast<CGalleryObject*>(mine->top), menu->currentActivity());
    tree->selectCurrentFolder(stock->top);
    ASSERT_EQ(static_cast<CGalleryObject*>(stock->top), tree->getCurrentObject());
    EXPECT_EQ(static_cast<CGalleryObject*>(stock->top), menu->currentActivity());
}

TEST_F(GalleryOptions, AddCurrentPageAddsAGalleryItemToTheTargetAndLeavesNoTemporaryFile)
{
    Make();
    menu->setCurrentDocument(NewDocument(2));
    QSignalSpy waits(menu, &OVGalleryOptionsMenu::showWaitDisplay);
    const size_t before = FilesIn(mine->top);
    menu->addCurrentPageAction()->trigger();
    EXPECT_TRUE(asked.empty()) << (asked.empty() ? "" : asked[0].text.toStdString());
    EXPECT_EQ(before + 1, FilesIn(mine->top));
    ASSERT_EQ(1, waits.count());
    EXPECT_EQ("Adding Current Page...", waits[0][0].toString());
    EXPECT_EQ("Please wait while the current page is added to My Content.", waits[0][1].toString());
    const QString temporary = Q(COrvelDirectoryPath::GetTempFileDirectoryPath().GetDirectoryPathString());
    EXPECT_TRUE(QDir(temporary).entryList(QStringList{"page*.galleryitem"}, QDir::Files).isEmpty());
}

TEST_F(GalleryOptions, AddCurrentFileAddsTheDocumentToTheTarget)
{
    Make();
    tree->selectCurrentFolder(stock->top);
    stock->organization->SetReadOnly(false);
    menu->setCurrentDocument(NewDocument(1));
    QSignalSpy waits(menu, &OVGalleryOptionsMenu::showWaitDisplay);
    const size_t before = FilesIn(stock->top);
    menu->addCurrentFileAction()->trigger();
    EXPECT_TRUE(asked.empty()) << (asked.empty() ? "" : asked[0].text.toStdString());
    EXPECT_EQ(before + 1, FilesIn(stock->top));
    ASSERT_EQ(1, waits.count());
    EXPECT_EQ("Adding Current File...", waits[0][0].toString());
    EXPECT_EQ("Please wait while the current folioset file is added to My Content.", waits[0][1].toString());
}

TEST_F(GalleryOptions, AddingTheCurrentFileLeavesTheLessonHoldingItsOwnFile)
{
    Make();
    const IFoliosetDocumentPtr document = NewDocument(1);
    const QString lesson = Q(COrvelDirectoryPath::GetTempFileDirectoryPath().GetDirectoryPathString()) + "/held.folioset";
    ASSERT_EQ(S_OK, document->SaveToFoliosetFile(COrvelFilePath(W(lesson)), nullptr, true, false));
    document->SetNewFileName(COrvelFilePath(W(lesson)));
    menu->setCurrentDocument(document);
    menu->addCurrentFileAction()->trigger();
    EXPECT_TRUE(asked.empty()) << (asked.empty() ? "" : asked[0].text.toStdString());
    // A lock of its own file is refused to anyone but the lesson, this
    // program's other locks included.
    EXPECT_FALSE(CreateFileLock()->Open(COrvelFilePath(W(lesson)), 32)) << "the lesson gave its file up";
    EXPECT_FALSE(document->HasOwnFileChanged());
    QFile::remove(lesson);
}

TEST_F(GalleryOptions, AddingWithoutADocumentSaysWhatCouldNotBeAdded)
{
    Make();
    menu->addCurrentPageAction()->trigger();
    menu->addCurrentFileAction()->trigger();
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(OVAppInfo::applicationName(), asked[0].title);
    EXPECT_EQ("Could not add the current page to the Gallery.", asked[0].text);
    EXPECT_EQ("Could not add the current file to the Gallery.", asked[1].text);
    EXPECT_EQ(0u, FilesIn(mine->top));
}

TEST_F(GalleryOptions, AddRepositoryRegistersAChosenFolderOnly)
{
    OVAppInfo::setRootPrivilegesForTesting(1);
    CGallery::EnableContentCreatorTools = true;
    Make();
    folderAnswer.clear();
    menu->addRepositoryAction()->trigger();
    CAtlArray<COrvelDirectoryPath> registered;
    CGalleryRepository::GetRegisteredRepositories(registered);
    EXPECT_EQ(0u, registered.GetCount());

    const QString folder = root.path() + "/repositories/science";
    QDir().mkpath(folder);
    folderAnswer = folder;
    menu->addRepositoryAction()->trigger();
    CGalleryRepository::GetRegisteredRepositories(registered);
    ASSERT_EQ(1u, registered.GetCount());
    EXPECT_EQ(folder, QDir::cleanPath(Q(registered[0].GetDirectoryPathString())));
    EXPECT_EQ(root.path() + "/repositories", QDir::cleanPath(OVAppInfo::getLastBrowsedDirectory()));
    EXPECT_EQ("Browse...", asked.back().title);
}

TEST_F(GalleryOptions, AdministrationOpensTheDialogOverTheSideDockWithoutWaiting)
{
    OVAppInfo::setRootPrivilegesForTesting(1);
    Make();
    menu->administrationAction()->trigger();
    const QList<GalleryAdministrationContentLocationsDialog*> dialogs =
        dock->findChildren<GalleryAdministrationContentLocationsDialog*>();
    ASSERT_EQ(1, dialogs.size());
    QPointer<GalleryAdministrationContentLocationsDialog> shown = dialogs[0];
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->isSetUp());
    shown->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull()) << "a closed dialog goes";
}

} // namespace
