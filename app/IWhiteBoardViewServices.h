// What the whiteboard view needs of the subsystems built around it: the
// page surface factory, the main window and its toolbar, the application
// information, the selection clipboard, the script registry, the board
// service and the handwriting engine. One interface, so tests give the view
// fakes and the view depends on no singleton directly.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlString.h"
#include "WhiteboardPage.h"

class CWhiteBoardView;
class IFoliosetDocument;
class IORVELInkRecognizer;
class IWhiteboardPage3;
class QMimeData;

class IWhiteBoardViewServices
{
public:
    virtual ~IWhiteBoardViewServices() {}

    // A new, uninitialised page surface for the document.
    virtual boost::shared_ptr<IWhiteboardPage3> CreatePage(const tagWBStrings& strings,
                                                           const boost::shared_ptr<IFoliosetDocument>& document) = 0;
    // The text in the user-interface language.
    virtual CAtlString TranslatedString(const CAtlString& text) = 0;
    // Set while a theme is edited: page navigation does nothing then.
    virtual bool IsThemeDesignMode() = 0;

    // The main window and its toolbar; each does nothing without them.
    virtual void RefreshMenuActions() = 0;
    virtual void StopShowAllLinksTimer() = 0;
    virtual bool IsAutoHideOn() = 0;
    virtual void AutoHideSideTab(int state) = 0;
    virtual bool IsContextualToolbarShowing() = 0;
    virtual void HideContextualToolbar() = 0;
    virtual void WhiteboardViewGeometryChange() = 0;

    // The X11 selection clipboard's data; null when empty. Not owned.
    virtual const QMimeData* SelectionClipboardData() = 0;

    // Registers the script services and binds script page navigation and
    // script evaluation to the view, when the registry holds them.
    virtual void RegisterScriptServices(CWhiteBoardView& view) = 0;
    // Registers the view's window with the board service at its first show.
    virtual void AttachBoardService(unsigned long window) = 0;
    virtual void StartOnScreenKeyboard() = 0;

    // The recognition language for the cached language setting, and the
    // recognizer for it (null without an engine).
    virtual unsigned long RecognitionLanguage() = 0;
    virtual IORVELInkRecognizer* CreateInkRecognizer(unsigned long language) = 0;
};
