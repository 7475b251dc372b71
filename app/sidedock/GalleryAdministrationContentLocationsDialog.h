// The gallery's administration dialog: where My Content lives, which shared
// (team content) collections every user of the machine sees, and the
// address of the online-resources feed. It changes machine-wide settings, so
// only root gets its controls.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "WinTypes.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QModelIndex>

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QStandardItemModel;
class QTreeView;
class QVBoxLayout;

// The dialog's form.
class Ui_GalleryAdministrationContentLocationsDialog
{
public:
    QVBoxLayout* vboxLayout;
    QLabel* m_MyContentLabel;
    QFrame* m_MyContentFrame;
    QHBoxLayout* hboxLayout;
    QLineEdit* m_MyContentLineEdit;
    QPushButton* m_pBrowsePushButton;
    QLabel* m_TeamContentLabel;
    QFrame* m_TeamContentFrame;
    QVBoxLayout* vboxLayout1;
    QTreeView* m_ListTreeView;
    QHBoxLayout* hboxLayout1;
    QPushButton* m_pRemovePushButton;
    QSpacerItem* spacerItem;
    QPushButton* m_pCreatePushButton;
    QPushButton* m_pAddPushButton;
    QLabel* m_OnlineResourcesLabel;
    QFrame* m_OnlineResourcesFrame;
    QHBoxLayout* hboxLayout2;
    QLineEdit* m_OnlineResourcesLineEdit;
    QHBoxLayout* hboxLayout3;
    QSpacerItem* spacerItem1;
    QPushButton* m_pClosePushButton;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

class GalleryAdministrationContentLocationsDialog : public QDialog
{
    Q_OBJECT
public:
    // One row of the team-content list: the collection's "imsmanifest.xml"
    // and its icon (1 writable, 0 read-only).
    struct CManifestItem
    {
        CAtlString path;
        int icon = 0;
    };

    // Not root: a refusal is shown and the dialog stays empty.
    explicit GalleryAdministrationContentLocationsDialog(QWidget* parent);

    // Whether the form was built (the user is root).
    bool isSetUp() const { return m_setUp; }
    const Ui_GalleryAdministrationContentLocationsDialog& form() const { return m_ui; }
    const CAtlArray<CManifestItem>& rows() const { return m_rows; }
    QStandardItemModel* listModel() const { return m_model; }

    void refreshList();
    void showAdministrationContentDialog();
    // Asks for a folder and opens (false) or creates (true) a collection
    // there as team content. S_FALSE when cancelled; E_FAIL when the folder
    // holds a collection already (creating) or none (opening).
    HRESULT add(bool bNew);

public slots:
    void onAdd();
    void onNew();
    void onRemove();
    void onBrowse();
    // Stores the feed address and the My Content location machine-wide and
    // closes; a My Content folder that is no full path is refused, and the
    // dialog stays open to mend it.
    void onClose();
    void onSelectListItem(QModelIndex current);

private:
    QString askForFolder();

    CAtlArray<CManifestItem> m_rows;
    Ui_GalleryAdministrationContentLocationsDialog m_ui = {};
    QList<QIcon> m_icons;
    QStandardItemModel* m_model = nullptr;
    bool m_setUp = false;
};
