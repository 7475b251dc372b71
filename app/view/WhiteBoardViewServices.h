// The whiteboard view's services in the running program: the real page
// surface, the main window, the application information, the selection
// clipboard, the colour menu, context help, the toolbar's picture menus and
// the handwriting engine, the script services, the on-screen keyboard and the
// properties tab's tool tracking.
#pragma once

#include "IWhiteBoardViewServices.h"

class CWhiteBoardViewServices : public IWhiteBoardViewServices
{
public:
    boost::shared_ptr<IWhiteboardPage3> CreatePage(const tagWBStrings& strings,
                                                   const boost::shared_ptr<IFoliosetDocument>& document) override;
    CAtlString TranslatedString(const CAtlString& text) override;
    bool IsThemeDesignMode() override;
    void RefreshMenuActions() override;
    void StopShowAllLinksTimer() override;
    bool IsAutoHideOn() override;
    void AutoHideSideTab(int state) override;
    bool IsContextualToolbarShowing() override;
    void HideContextualToolbar() override;
    void WhiteboardViewGeometryChange() override;
    const QMimeData* SelectionClipboardData() override;
    void RegisterScriptServices(CWhiteBoardView& view) override;
    void AttachBoardService(unsigned long window) override;
    void StartOnScreenKeyboard() override;
    unsigned long RecognitionLanguage() override;
    IORVELInkRecognizer* CreateInkRecognizer(unsigned long language) override;

    // Edit commands.
    const QMimeData* ClipboardData() override;
    bool IsSupportedMimeData(const QMimeData* data) override;
    void AddAnnotationDataToClipboard(CAnnotationArray& objects) override;
    HRESULT AddMimeDataToCurrentPage(const QMimeData* data, QPoint at, bool first, bool second, int undoType,
                                     CAtlArray<ANNOTATION_ID>& ids) override;
    HRESULT AddClipBoardDataToCurrentPage(QPoint at, bool first, bool second, int undoType,
                                          CAtlArray<ANNOTATION_ID>& ids) override;
    void CloneCurrentPage(int index) override;
    COrvelFilePath ThemeGalleryItem(const QMimeData* data) override;
    bool IsMainWindowFullScreen() override;
    void ShowFullScreenPropertiesWindow() override;
    bool SetSidePanelTab(int tab) override;
    void ShowFillProperties() override;
    QColor PromptForColor(QWidget* parent, const QColor& initial) override;
    void DisplayHelpTopic(int topic) override;

    // Board service and tools.
    std::shared_ptr<IBoardServiceFacades> CreateBoardServiceFacades() override;
    boost::shared_ptr<CBoardToTool> CreateToolConverter(IBoardServiceFacades& facades) override;
    void HideSideDock() override;
    bool HasSidePanel() override;
    void PropertiesToolChanged(TOOL tool, int pointer) override;
    void MainToolBarToolChanged(TOOL tool, int pointer) override;
    const void* CurrentContextualToolbar() override;
    void ShowContextualToolbar(TOOL tool) override;

    // Custom tool menus.
    QMenu* NewToolMenu(QWidget* parent) override;
    QAction* AddToolMenuEntry(QMenu* menu, const QPixmap& picture, QObject* parent) override;
    bool SetToolMenuEntryPicture(QAction* entry, const QPixmap& picture) override;
    QAction* AddToolMenuEntryDrawnWhenShown(QMenu* menu, const QSize& size, std::function<QPixmap()> draw,
                                            QObject* parent) override;

    // In-place text editing.
    void PauseClearToolAssignments() override;
    QMenu* TextMenu() override;
    void TextEditSelectionChanged(const CComPtr<IRichEditWrapper>& service) override;

    // Inserts, links, downloads, themes, scripts and screen tools
    // (WhiteBoardViewServicesContent.cpp).
    ViewSoundDialogAnswer ExecSoundDialog(QWidget* parent, const CAtlString& file, bool corner, bool flag) override;
    ViewLinkDialogAnswer ExecLinkDialog(const CAtlString& link, const IFoliosetDocumentPtr& document, int area,
                                        bool flag) override;
    int ShowWarning(QWidget* parent, const QString& text, int buttons) override;
    bool ConvertFile(const COrvelFilePath& from, const COrvelFilePath& to) override;
    void ThemeRequest(ViewThemeRequest request, const IFoliosetDocumentPtr& document, const COrvelFilePath& path,
                      CGalleryObject* item) override;
    bool LaunchScreenSnapper() override;
    bool HasScriptService() override;
    void RunScript(const CAtlStringA& script) override;
};
