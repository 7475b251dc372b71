#include "OVGalleryOptionsMenu.h"

#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryAdministrationContentLocationsDialog.h"
#include "GalleryExtensionInfo.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMetadata.h"
#include "GalleryPrompts.h"
#include "GalleryRepository.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "OVAppInfo.h"
#include "OVGalleryTreeView.h"
#include "XMLHelper.h"
#include "tinyxml.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <boost/shared_ptr.hpp>

namespace {

// The side dock's texts, translated where the dock's are.
QString translate(const char* text)
{
    return QCoreApplication::translate("OVSidePageDockWidget", text);
}

// The version update programs are told, whatever this program's own is.
const wchar_t kSetupVersion[] = L"9.5";

bool isFile(const CAtlString& path)
{
    return QFileInfo(QString(path)).isFile();
}

bool isFileOrFolder(const CAtlString& path)
{
    const QFileInfo info{QString(path)};
    return info.isFile() || info.isDir();
}

// The title an extension's metadata file gives it; empty when the file
// cannot be read or has none.
QString extensionTitle(const CAtlString& metadataPath)
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromFile(document, COrvelFilePath(metadataPath))) ||
        !document->FirstChildElement())
        return QString();
    CGalleryMetadata* metadata = nullptr;
    if (FAILED(CGalleryMetadata::CreateInstance(&metadata)))
        return QString();
    QString title;
    if (SUCCEEDED(metadata->Load(document->FirstChildElement())) && metadata->GetTitle()) {
        const wchar_t* text = metadata->GetTitle()->GetString(nullptr);
        if (!CGallery::IsEmptyString(text))
            title = QString::fromWCharArray(text);
    }
    CGalleryMetadata::DeleteInstance(&metadata);
    return title;
}

bool qualifies(const CGalleryExtensionInfo& extension, bool requireWritableManifest, bool onlyEnabled)
{
    if (onlyEnabled && !extension.m_enabled)
        return false;
    if (requireWritableManifest && CGallery::IsEmptyString(extension.m_manifestPath))
        return false;
    if (CGallery::IsEmptyString(extension.m_metadataPath) || CGallery::IsEmptyString(extension.m_appPath))
        return false;
    if (requireWritableManifest) {
        const COrvelFilePath manifest(extension.m_manifestPath);
        if (!manifest.FileExists() || !manifest.CanFileBeWrittenTo())
            return false;
    }
    return isFile(extension.m_metadataPath) && isFileOrFolder(extension.m_appPath);
}

// The extension's argument template as a list: split first, then each
// argument's macros filled in, so that no value holding blanks or quotes
// can add, drop or change an argument.
QStringList setupArguments(const CGalleryExtensionInfo& extension)
{
    CAtlArray<CAtlString> split;
    CGalleryExtensionInfo::SplitArguments(extension.m_args, split);
    QStringList arguments;
    for (size_t i = 0; i < split.GetCount(); ++i) {
        CAtlString argument(split[i]);
        argument.Replace(L"%LANG%", CGallery::GetCurrentLanguage());
        argument.Replace(L"%VER%", kSetupVersion);
        argument.Replace(L"%IMSMANIFESTXML%", extension.m_manifestPath);
        argument.Replace(L"%GUID%", extension.m_identifier);
        argument.Replace(L"%METADATAXML%", extension.m_metadataPath);
        arguments << QString(argument);
    }
    return arguments;
}

} // namespace

OVGalleryOptionsMenu::OVGalleryOptionsMenu(OVGalleryTreeView* tree, QWidget* sideDock)
    : QMenu(sideDock), m_tree(tree)
{
    createGalleryOptionsMenu();
}

OVGalleryOptionsMenu::~OVGalleryOptionsMenu()
{
    qDeleteAll(m_submenus);
}

QWidget* OVGalleryOptionsMenu::sideDock() const
{
    return parentWidget();
}

void OVGalleryOptionsMenu::createGalleryOptionsMenu()
{
    m_addCurrentPage = addAction(translate("Add Current Page to My Content"), this,
                                 &OVGalleryOptionsMenu::slotAddCurrentPage);
    m_addCurrentFile = addAction(translate("Add Current File to My Content"), this,
                                 &OVGalleryOptionsMenu::slotAddCurrentFolioset);
    m_addOtherFiles = addAction(translate("Add Other Files to My Content..."), this,
                                &OVGalleryOptionsMenu::slotAddFiles);
    if (OVAppInfo::userHasRootPrivileges())
        m_administration = addAction(translate("Administration: Content Locations..."), this,
                                     &OVGalleryOptionsMenu::slotAdminContentLocations);
    if (CGallery::EnableContentCreatorTools) {
        m_addRepository = addAction(translate("Add Repository..."), this, &OVGalleryOptionsMenu::slotAddRepositories);
        if (QMenu* tools = GetExtensionMenu(CGalleryExtensionInfo::ToolsMenuExtensionType, false, true))
            addSubmenuAction(translate("More..."), tools);
    }
    if (QMenu* updates = GetExtensionMenu(CGalleryExtensionInfo::TeamContentExtensionType, false, false)) {
        addSubmenuAction(translate("Check for Updates..."), updates);
    } else {
        m_updatesPlaceholder = addAction(translate("Check for Updates..."));
        m_updatesPlaceholder->setEnabled(false);
    }
}

QAction* OVGalleryOptionsMenu::addSubmenuAction(const QString& text, QMenu* submenu)
{
    auto* action = new QAction(text, sideDock());
    action->setMenu(submenu);
    m_submenus << submenu;
    addAction(action);
    return action;
}

QMenu* OVGalleryOptionsMenu::GetExtensionMenu(CAtlString type, bool requireWritableManifest, bool onlyEnabled)
{
    CAtlArray<CGalleryExtensionInfo> extensions;
    CGalleryExtensionInfo::GetExtensions(type, extensions);
    const bool updates = type == CGalleryExtensionInfo::TeamContentExtensionType;
    QObject* owner = sideDock() && sideDock()->parent() ? sideDock()->parent() : static_cast<QObject*>(sideDock());
    auto* menu = new QMenu;
    for (size_t i = 0; i < extensions.GetCount(); ++i) {
        const CGalleryExtensionInfo& extension = extensions[i];
        if (!qualifies(extension, requireWritableManifest, onlyEnabled))
            continue;
        const QString title = extensionTitle(extension.m_metadataPath);
        if (title.isEmpty())
            continue;
        auto* action = new QAction(title, owner);
        menu->addAction(action);
        if (updates) {
            m_updateActions.SetAt(action, static_cast<uint32_t>(i));
            connect(action, &QAction::triggered, this, &OVGalleryOptionsMenu::slotCheckForUpdates);
        }
    }
    if (menu->actions().isEmpty()) {
        delete menu;
        return nullptr;
    }
    return menu;
}

void OVGalleryOptionsMenu::slotCheckForUpdates()
{
    auto* action = qobject_cast<QAction*>(sender());
    uint32_t index = 0;
    if (m_updateActions.IsEmpty() || !action || !m_updateActions.Lookup(action, index))
        return;
    if (FAILED(launchGallerySetup(index)))
        GalleryPrompts::current().showError(sideDock(), translate("Check for Updates..."),
                                            translate("The update application failed to launch. Please check "
                                                      "with the publisher for more information."));
}

HRESULT OVGalleryOptionsMenu::launchGallerySetup(unsigned index)
{
    CAtlArray<CGalleryExtensionInfo> extensions;
    CGalleryExtensionInfo::GetExtensions(CGalleryExtensionInfo::TeamContentExtensionType, extensions);
    if (index >= extensions.GetCount())
        return E_FAIL;
    const CGalleryExtensionInfo& extension = extensions[index];
    if (!isFile(extension.m_appPath))
        return E_FAIL;
    return QProcess::startDetached(QString(extension.m_appPath), setupArguments(extension)) ? S_OK : E_FAIL;
}

CGalleryObject* OVGalleryOptionsMenu::currentActivity() const
{
    CGalleryObject* current = m_tree ? m_tree->getCurrentObject() : nullptr;
    if (current && current->GetType() == GOT_Activity)
        return current;
    return CGallery::GetMyContent();
}

bool OVGalleryOptionsMenu::addFileToTarget(const COrvelFilePath& file)
{
    CGalleryObject* target = currentActivity();
    if (!target || target->GetType() != GOT_Activity)
        return false;
    CAtlArray<COrvelFilePath> files;
    files.Add(file);
    CAtlArray<COrvelFilePath> failed;
    const HRESULT added =
        CGallery::AddFilePathsToGallery(static_cast<CGalleryActivity*>(target), files, failed, true);
    return SUCCEEDED(added) && failed.GetCount() == 0;
}

void OVGalleryOptionsMenu::slotAddCurrentPage()
{
    emit showWaitDisplay(translate("Adding Current Page..."),
                         translate("Please wait while the current page is added to My Content."));
    const COrvelFilePath path = COrvelFilePath::CreateTempFileName(CAtlString(L".galleryitem"), CAtlString(L"page"));
    bool done = false;
    if (m_document && m_document->GetDocUIState() && m_document->GetPageListModel()) {
        const boost::shared_ptr<INotePageModel> page =
            m_document->GetPageListModel()->GetPageModel(m_document->GetDocUIState()->GetCurrentPage());
        done = page && SUCCEEDED(page->SaveToGalleryItemFile(path)) && addFileToTarget(path);
    }
    QFile::remove(QString(path.GetFilePathString()));
    if (!done)
        GalleryPrompts::current().showError(sideDock(), OVAppInfo::applicationName(),
                                            translate("Could not add the current page to the Gallery."));
}

void OVGalleryOptionsMenu::slotAddCurrentFolioset()
{
    emit showWaitDisplay(translate("Adding Current File..."),
                         translate("Please wait while the current folioset file is added to My Content."));
    bool done = false;
    COrvelFilePath path;
    if (m_document) {
        path = COrvelFilePath::CreateTempFileName(CAtlString(L".folioset"), m_document->GetDisplayableFoliosetName());
        // A copy: the lesson keeps the lock on its own file.
        done = SUCCEEDED(m_document->SaveCopyToFoliosetFile(path)) && addFileToTarget(path);
        QFile::remove(QString(path.GetFilePathString()));
    }
    if (!done)
        GalleryPrompts::current().showError(sideDock(), OVAppInfo::applicationName(),
                                            translate("Could not add the current file to the Gallery."));
}

void OVGalleryOptionsMenu::slotAddFiles()
{
    CGalleryObject* target = currentActivity();
    if (m_tree && target && target->GetType() == GOT_Activity)
        m_tree->addFilesToActivity(static_cast<CGalleryActivity*>(target));
}

void OVGalleryOptionsMenu::slotAddRepositories()
{
    const QString folder =
        GalleryPrompts::current().existingFolder(sideDock(), translate("Browse..."), OVAppInfo::getLastBrowsedDirectory());
    if (folder.isEmpty())
        return;
    CGalleryRepository::RegisterRepository(COrvelDirectoryPath::CreateDirectoryPath(CAtlString(folder)));
    OVAppInfo::updateLastBrowsedDirectory(QFileInfo(folder).path());
}

void OVGalleryOptionsMenu::slotAdminContentLocations()
{
    auto* dialog = new GalleryAdministrationContentLocationsDialog(sideDock());
    // A new dialog is made for every use; a closed one is not needed again.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setVisible(true);
}
