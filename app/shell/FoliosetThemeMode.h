// Theme mode: designing a theme on a temporary page of the current document
// inside the theme view, saving it as a gallery item of the user's own
// content, and applying a theme file to pages.
#pragma once

#include "DocumentTypes.h"
#include "FoliosetAppTypes.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

#include <QObject>
#include <QString>

class CGalleryObject;
class FoliosetThemeView;

class FoliosetThemeController : public QObject
{
    Q_OBJECT
public:
    // The theme view is made hidden, with the main window as parent.
    FoliosetThemeController();
    ~FoliosetThemeController() override;

    // Each of these four starts theme mode on the given document; saving
    // and cancelling act on that document.
    int CreateNewTheme(IFoliosetDocumentPtr document);
    int UsePageToCreateNewTheme(IFoliosetDocumentPtr document);
    void UseThemeToCreateNewTheme(IFoliosetDocumentPtr document, COrvelFilePath path);
    void EditTheme(IFoliosetDocumentPtr document, CGalleryObject* object);
    // Asks where the theme goes and applies it there; theme mode is not
    // involved.
    int UseTheme(IFoliosetDocumentPtr document, COrvelFilePath path);

    void StartThemeMode(IFoliosetDocumentPtr document);
    void EndThemeMode(IFoliosetDocumentPtr document);
    void LoadThemeStyle(IFoliosetDocumentPtr document, COrvelFilePath path);
    // Writes the theme page as a gallery item into the user's own content;
    // the gallery's result.
    HRESULT CreateThemeGalleryObject(IFoliosetDocumentPtr document);
    // Replaces the edited gallery item by a new one; the old item goes only
    // once the new one is in the gallery.
    HRESULT ModifyTheme(IFoliosetDocumentPtr document);

    FoliosetThemeView* getThemeView() const { return m_pThemeView; }
    int mode() const { return m_mode; }
    PAGE_ID themePage() const { return m_themePage; }
    QString themeName() const { return m_themeName; }

public slots:
    void SlotSaveClicked(QString name);
    void SlotCancelClicked();
    void contextualToolbarUpdated();

private:
    void giveLastPointerSelectionTool();
    void enableSideTabs(bool enable);
    void layOutThemeView();
    void showInformation(const QString& text);

    IFoliosetDocumentPtr m_document;
    FoliosetThemeView* m_pThemeView = nullptr;
    PAGE_ID m_previousPage;
    PAGE_ID m_themePage;
    int m_mode = 0;
    CGalleryObject* m_pEditedObject = nullptr;
    QString m_themeName;
};
