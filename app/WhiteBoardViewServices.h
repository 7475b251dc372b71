// The whiteboard view's services in the running program: the real page
// surface, the main window, the application information, the selection
// clipboard and the handwriting engine. Services whose subsystems are not
// built yet (script registry, board service, on-screen keyboard) do nothing.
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
};
