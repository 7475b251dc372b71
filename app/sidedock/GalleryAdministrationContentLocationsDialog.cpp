/*
 * Builds the administration form for a root user, fills it from the gallery's paths, preferences
 * and team collections, and writes the changes back. Changes to the team list take effect at once
 * through add and onRemove, while the My Content folder and the feed address are only text in the
 * form until onClose stores them. m_rows and the list model share their row numbers: refreshList
 * rebuilds both together, and onRemove relies on that to turn a selected row into a path. Without
 * root rights the constructor returns early with the form pointers and the model still null, so
 * isSetUp must be true before the other methods are used.
 */
#include "GalleryAdministrationContentLocationsDialog.h"

#include "Gallery.h"
#include "GalleryExtensionInfo.h"
#include "GalleryManifest.h"
#include "GalleryOrganization.h"
#include "GalleryPrompts.h"
#include "GallerySearchResults.h"
#include "OVAppInfo.h"
#include "Preference.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Also the class name, which tr uses as its context, so the form's texts and the dialog's messages
// are looked up in the same place. With another value the form's lookups would miss and show the
// source text.
const char kContext[] = "GalleryAdministrationContentLocationsDialog";
const wchar_t kOnlineResources[] = L"OnlineResources";
const wchar_t kDefaultManifest[] = L"DefaultManifest";

// The form class is no QObject and has no tr of its own, hence this helper.
QString translate(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

// The dialog is the parent and frees the frame, but the caller still has to add it to a layout.
QFrame* newFrame(QDialog* dialog, const char* name)
{
    auto* frame = new QFrame(dialog);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// With an owner, the layout is installed on that widget. With null it belongs to nobody until the
// caller passes it to addLayout, which takes it over.
template <typename Layout>
Layout* newLayout(QWidget* owner, const char* name, int margin)
{
    auto* layout = owner ? new Layout(owner) : new Layout();
    layout->setSpacing(6);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setObjectName(QLatin1String(name));
    return layout;
}

QPushButton* newButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

// The order of the addWidget and addLayout calls is the order on screen, from top to bottom. The
// widgets belong to the dialog or to one of its frames, so the pointers kept in the form are
// borrowed and must not be deleted.
void Ui_GalleryAdministrationContentLocationsDialog::setupUi(QDialog* dialog)
{
    // A name the caller has already given is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QLatin1String(kContext));
    dialog->resize(519, 524);
    vboxLayout = newLayout<QVBoxLayout>(dialog, "vboxLayout", 9);

    m_MyContentLabel = new QLabel(dialog);
    m_MyContentLabel->setObjectName(QStringLiteral("m_MyContentLabel"));
    vboxLayout->addWidget(m_MyContentLabel);
    m_MyContentFrame = newFrame(dialog, "m_MyContentFrame");
    hboxLayout = newLayout<QHBoxLayout>(m_MyContentFrame, "hboxLayout", 9);
    m_MyContentLineEdit = new QLineEdit(m_MyContentFrame);
    m_MyContentLineEdit->setObjectName(QStringLiteral("m_MyContentLineEdit"));
    hboxLayout->addWidget(m_MyContentLineEdit);
    m_pBrowsePushButton = newButton(m_MyContentFrame, "m_pBrowsePushButton");
    hboxLayout->addWidget(m_pBrowsePushButton);
    vboxLayout->addWidget(m_MyContentFrame);

    m_TeamContentLabel = new QLabel(dialog);
    m_TeamContentLabel->setObjectName(QStringLiteral("m_TeamContentLabel"));
    vboxLayout->addWidget(m_TeamContentLabel);
    m_TeamContentFrame = newFrame(dialog, "m_TeamContentFrame");
    vboxLayout1 = newLayout<QVBoxLayout>(m_TeamContentFrame, "vboxLayout1", 9);
    m_ListTreeView = new QTreeView(m_TeamContentFrame);
    m_ListTreeView->setObjectName(QStringLiteral("m_ListTreeView"));
    vboxLayout1->addWidget(m_ListTreeView);
    // The frame already has vboxLayout1 as its layout, so the button row is made loose and nested.
    // Its margin is 0 because the outer layout already adds 9.
    hboxLayout1 = newLayout<QHBoxLayout>(nullptr, "hboxLayout1", 0);
    m_pRemovePushButton = newButton(m_TeamContentFrame, "m_pRemovePushButton");
    hboxLayout1->addWidget(m_pRemovePushButton);
    // The expanding spacer takes the spare width, which holds Remove at the left and pushes Create
    // and Add to the right.
    spacerItem = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    hboxLayout1->addItem(spacerItem);
    m_pCreatePushButton = newButton(m_TeamContentFrame, "m_pCreatePushButton");
    hboxLayout1->addWidget(m_pCreatePushButton);
    m_pAddPushButton = newButton(m_TeamContentFrame, "m_pAddPushButton");
    hboxLayout1->addWidget(m_pAddPushButton);
    vboxLayout1->addLayout(hboxLayout1);
    vboxLayout->addWidget(m_TeamContentFrame);

    m_OnlineResourcesLabel = new QLabel(dialog);
    m_OnlineResourcesLabel->setObjectName(QStringLiteral("m_OnlineResourcesLabel"));
    vboxLayout->addWidget(m_OnlineResourcesLabel);
    m_OnlineResourcesFrame = newFrame(dialog, "m_OnlineResourcesFrame");
    hboxLayout2 = newLayout<QHBoxLayout>(m_OnlineResourcesFrame, "hboxLayout2", 9);
    m_OnlineResourcesLineEdit = new QLineEdit(m_OnlineResourcesFrame);
    m_OnlineResourcesLineEdit->setObjectName(QStringLiteral("m_OnlineResourcesLineEdit"));
    hboxLayout2->addWidget(m_OnlineResourcesLineEdit);
    vboxLayout->addWidget(m_OnlineResourcesFrame);

    hboxLayout3 = newLayout<QHBoxLayout>(nullptr, "hboxLayout3", 0);
    // Placed before the button, the spacer pushes Close to the right edge.
    spacerItem1 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    hboxLayout3->addItem(spacerItem1);
    m_pClosePushButton = newButton(dialog, "m_pClosePushButton");
    hboxLayout3->addWidget(m_pClosePushButton);
    vboxLayout->addLayout(hboxLayout3);

    // Has to come last, since it writes through the label and button pointers set above.
    retranslateUi(dialog);
}

// Touches captions only and leaves the line edits alone, so it can run again after a language
// change without losing what was typed.
void Ui_GalleryAdministrationContentLocationsDialog::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(translate("Administration: Content Locations..."));
    m_MyContentLabel->setText(translate("My Content"));
    m_pBrowsePushButton->setText(translate("Browse..."));
    m_TeamContentLabel->setText(translate("Team Content"));
    m_pRemovePushButton->setText(translate("Remove"));
    m_pCreatePushButton->setText(translate("Create New..."));
    m_pAddPushButton->setText(translate("Add Existing..."));
    m_OnlineResourcesLabel->setText(translate("Online Kelvora"));
    m_pClosePushButton->setText(translate("Close"));
}

GalleryAdministrationContentLocationsDialog::GalleryAdministrationContentLocationsDialog(QWidget* parent)
    : QDialog(parent)
{
    // Tested before anything is built. The object still exists after the return, so the caller
    // learns of the refusal from isSetUp.
    if (!OVAppInfo::userHasRootPrivileges()) {
        GalleryPrompts::current().showWarning(
            this, tr("Orvel Folioset"), tr("You must have root privileges before you can alter the global settings."));
        return;
    }
    m_ui.setupUi(this);
    m_setUp = true;
    setModal(true);
    m_model = new QStandardItemModel(0, 1, this);
    m_ui.m_ListTreeView->setModel(m_model);
    m_ui.m_ListTreeView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ui.m_ListTreeView->header()->hide();
    // Nothing is selected yet; onSelectListItem enables the button.
    m_ui.m_pRemovePushButton->setEnabled(false);
    // CManifestItem::icon is an index into this list, 0 for read-only and 1 for writable, so the
    // order matters. The list must be filled before showAdministrationContentDialog, which draws
    // the first rows; they would have blank icons otherwise.
    m_icons << OVAppInfo::getResource<QIcon>(QStringLiteral("gallery_foldericon_small.png"))
            << OVAppInfo::getResource<QIcon>(QStringLiteral("gallery_mycontenticon_small.png"));
    showAdministrationContentDialog();

    connect(m_ui.m_pBrowsePushButton, &QPushButton::clicked, this, &GalleryAdministrationContentLocationsDialog::onBrowse);
    connect(m_ui.m_pRemovePushButton, &QPushButton::clicked, this, &GalleryAdministrationContentLocationsDialog::onRemove);
    connect(m_ui.m_pAddPushButton, &QPushButton::clicked, this, &GalleryAdministrationContentLocationsDialog::onAdd);
    connect(m_ui.m_pCreatePushButton, &QPushButton::clicked, this, &GalleryAdministrationContentLocationsDialog::onNew);
    connect(m_ui.m_pClosePushButton, &QPushButton::clicked, this, &GalleryAdministrationContentLocationsDialog::onClose);
    connect(m_ui.m_ListTreeView, &QTreeView::clicked, this, &GalleryAdministrationContentLocationsDialog::onSelectListItem);
}

// Reloads the whole form, so text typed into the two line edits and not yet stored is replaced.
void GalleryAdministrationContentLocationsDialog::showAdministrationContentDialog()
{
    // The gallery knows My Content by its manifest file, but the user picks a folder: the file
    // name is dropped here and onClose appends it again.
    const COrvelFilePath manifest = CGallery::GetMyContentManifestXmlPath();
    m_ui.m_MyContentLineEdit->setText(QString(manifest.GetDirectoryPath().GetDirectoryPathString()));
    unsigned long status = 0;
    // Uses the same system scope, path and key that onClose writes.
    const CAtlString online = GetPreferenceString(PREFERENCE_SCOPE_SYSTEM, CGallery::PreferencesPath, kOnlineResources,
                                                  CAtlString(), &status, CGallery::PreferenceFile);
    m_ui.m_OnlineResourcesLineEdit->setText(QString(online));
    refreshList();
}

void GalleryAdministrationContentLocationsDialog::refreshList()
{
    // Rows and model are both emptied first, so that model row i again stands for m_rows[i]
    // afterwards.
    m_rows.RemoveAll();
    m_model->removeRows(0, m_model->rowCount());
    if (CGalleryManifestCollection* team = CGallery::GetTeamContentManifests()) {
        for (uint32_t i = 0; i < team->GetCount(); ++i) {
            CGalleryManifest* manifest = team->GetAt(i);
            // Skipped entries make row numbers differ from positions in the collection: if entry 1
            // is null, entry 2 becomes row 1. This is why onRemove searches by path and not by row
            // number.
            if (!manifest)
                continue;
            CGalleryOrganizationCollection* organizations = manifest->GetOrganizations();
            CGalleryOrganization* first = organizations ? organizations->GetAt(0) : nullptr;
            CManifestItem item;
            item.path = manifest->GetXmlPath();
            // The first organization decides for the whole collection. A manifest without one
            // counts as read-only and gets icon 0.
            item.icon = first && !first->GetReadOnly() ? 1 : 0;
            m_rows.Add(item);
        }
    }
    // Inserts blank rows, which the loop then fills with path and icon.
    m_model->insertRows(0, static_cast<int>(m_rows.GetCount()));
    for (size_t i = 0; i < m_rows.GetCount(); ++i) {
        const QModelIndex index = m_model->index(static_cast<int>(i), 0);
        const int icon = m_rows[i].icon;
        m_model->setData(index, QString(m_rows[i].path), Qt::DisplayRole);
        m_model->setData(index, icon >= 0 && icon < m_icons.size() ? m_icons.at(icon) : QIcon(), Qt::DecorationRole);
    }
}

// The clicked index is ignored and the selection itself is asked, because a click can also leave
// nothing selected.
void GalleryAdministrationContentLocationsDialog::onSelectListItem(QModelIndex)
{
    const QItemSelectionModel* selection = m_ui.m_ListTreeView->selectionModel();
    m_ui.m_pRemovePushButton->setEnabled(selection && selection->hasSelection());
}

// Returns an empty string when the user cancels, and the remembered directory then stays as it
// was.
QString GalleryAdministrationContentLocationsDialog::askForFolder()
{
    const QString folder =
        GalleryPrompts::current().existingFolder(this, tr("Browse..."), OVAppInfo::getLastBrowsedDirectory());
    if (!folder.isEmpty())
        OVAppInfo::updateLastBrowsedDirectory(QFileInfo(folder).path());
    return folder;
}

HRESULT GalleryAdministrationContentLocationsDialog::add(bool bNew)
{
    const QString folder = askForFolder();
    if (folder.isEmpty())
        return S_FALSE;
    const COrvelDirectoryPath directory = COrvelDirectoryPath::CreateDirectoryPath(CAtlString(folder));
    const bool hasContent = directory.CreateFilePath(CGallery::ImsManifestXml).FileExists();
    // One comparison covers both refusals: creating where content exists (true, true) and opening
    // where there is none (false, false). The mixed pairs go on to SetupNewManifest.
    if (hasContent == bNew) {
        const QString text = bNew ? tr("There is already Gallery content in %1.") : tr("There is no Gallery content in %1.");
        GalleryPrompts::current().showInformation(this, tr("Administration: Content Locations..."), text.arg(folder));
        return E_FAIL;
    }
    return CGalleryManifest::SetupNewManifest(directory, bNew, nullptr, false);
}

void GalleryAdministrationContentLocationsDialog::onAdd()
{
    // The result is not needed here: the list is rebuilt from the gallery's collections after a
    // cancelled or refused choice as well.
    add(false);
    refreshList();
}

void GalleryAdministrationContentLocationsDialog::onNew()
{
    add(true);
    refreshList();
}

// Works in two stages. Under the gallery lock, each selected row is matched to its extension
// entry, the entry's preferences are deleted and the manifest is taken out of the team collection.
// After the lock is released, observers are told and the manifests are destroyed.
void GalleryAdministrationContentLocationsDialog::onRemove()
{
    const QItemSelectionModel* selection = m_ui.m_ListTreeView->selectionModel();
    if (!selection || !selection->hasSelection())
        return;
    CAtlArray<CGalleryExtensionInfo> extensions;
    CGalleryExtensionInfo::GetExtensions(CGalleryExtensionInfo::TeamContentExtensionType, extensions);

    // Holds the manifests that have left the collection; from then on this method has to destroy
    // them.
    CAtlArray<CGalleryObject*> taken;
    {
        // Held to the end of the block, so the search and RemoveAt work under one hold, while the
        // observers are called after it has ended.
        CGalleryLockHold hold;
        CGalleryManifestCollection* team = CGallery::GetTeamContentManifests();
        for (const QModelIndex& index : selection->selectedIndexes()) {
            // Guards the lookup in m_rows, which is separate from the model the index comes from.
            if (index.row() < 0 || static_cast<size_t>(index.row()) >= m_rows.GetCount())
                continue;
            const COrvelFilePath path(m_rows[static_cast<size_t>(index.row())].path);
            const uint32_t extension = CGalleryExtensionInfo::IndexOf(extensions, path);
            // No team extension is registered for this path, so the row is left alone and its
            // manifest stays in the collection.
            if (extension == CGallery::MaxIndex)
                continue;
            extensions[extension].DeletePreferences();
            // Both sides of the comparison are standardized, so that two spellings of one path can
            // match.
            const CAtlString wanted = CGallery::StandardizePath(path);
            // Without a team collection the preferences are still deleted, but no manifest is
            // taken.
            for (uint32_t i = 0; team && i < team->GetCount(); ++i) {
                CGalleryManifest* manifest = team->GetAt(i);
                if (manifest && CGallery::StandardizePath(COrvelFilePath(manifest->GetXmlPath())) == wanted) {
                    // The pointer was fetched before this call, since position i no longer refers
                    // to this manifest afterwards. Leaving the loop at once also avoids going on
                    // with shifted positions.
                    team->RemoveAt(i);
                    taken.Add(manifest);
                    break;
                }
            }
        }
    }
    if (taken.GetCount() != 0) {
        // Observers receive the object pointers, so they must be told before the loop below
        // destroys the objects.
        CGallery::NotifyObservers(GN_Removed, taken);
        for (size_t i = 0; i < taken.GetCount(); ++i) {
            // The cast holds because the loop above adds nothing but CGalleryManifest pointers to
            // taken.
            auto* manifest = static_cast<CGalleryManifest*>(taken[i]);
            manifest->Dispose();
            CGalleryManifest::DeleteInstance(&manifest);
        }
        // No search result may point into a removed collection.
        if (CGallerySearchResults* search = CGallery::GetSearchResults())
            search->SetSearchText(L"", false);
    }
    // Also runs when nothing was taken, which brings the list back in line with the collection.
    refreshList();
}

// Changes just the text field; the folder is stored by onClose. Cancelling keeps the present text.
void GalleryAdministrationContentLocationsDialog::onBrowse()
{
    const QString folder = askForFolder();
    if (!folder.isEmpty())
        m_ui.m_MyContentLineEdit->setText(folder);
}

// Runs from the Close button. Closing the window by its frame or with Escape does not come through
// here, so edits in both text fields are then dropped.
void GalleryAdministrationContentLocationsDialog::onClose()
{
    // Stored before the folder is checked, so a new feed address is kept even when the folder is
    // refused and the dialog stays open.
    WritePreferenceString(PREFERENCE_SCOPE_SYSTEM, CGallery::PreferencesPath, kOnlineResources,
                          CAtlString(m_ui.m_OnlineResourcesLineEdit->text()), CGallery::PreferenceFile);
    // An empty or relative folder would move everybody's My Content to the
    // root folder or to wherever the program happens to start: keep the
    // stored location instead.
    const QString folder = m_ui.m_MyContentLineEdit->text();
    // Blank text and relative paths are refused: "content" brings the warning, "/srv/content"
    // passes. Trimming serves the test only; the folder is used as typed.
    if (folder.trimmed().isEmpty() || !QDir::isAbsolutePath(folder)) {
        GalleryPrompts::current().showWarning(this, tr("Administration: Content Locations..."),
                                              tr("My Content must be a full folder path. The stored location "
                                                 "was kept."));
        return;
    }
    // The preference holds the path of the manifest file, not of the folder, so the file name is
    // added back.
    const COrvelFilePath manifest =
        COrvelDirectoryPath::CreateDirectoryPath(CAtlString(folder)).CreateFilePath(CGallery::ImsManifestXml);
    WritePreferenceString(PREFERENCE_SCOPE_SYSTEM, CGallery::PreferencesPath, kDefaultManifest,
                          manifest.GetFilePathString(), CGallery::PreferenceFile);
    close();
}
