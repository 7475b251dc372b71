// What the whiteboard view needs of the subsystems built around it: the
// page surface factory, the main window and its toolbar, the application
// information, the selection clipboard, the script registry, the board
// service and the handwriting engine. One interface, so tests give the view
// fakes and the view depends on no singleton directly.
#pragma once

#include <functional>
#include <memory>

#include <boost/shared_ptr.hpp>

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QSize>

#include "AnnotationArray.h"
#include "AtlContainers.h"
#include "AtlString.h"
#include "FoliosetAppTypes.h"
#include "WhiteboardPage.h"
#include "ITableRecognizer.h"
#include "annotationhelper.h"
#include "orvelfileutils.h"

class CBoardToTool;
class CWhiteBoardView;
class IBoardServiceFacades;
class QAction;
class QMenu;
class QObject;
class QPixmap;
class QWidget;
class IFoliosetDocument;
class IORVELInkRecognizer;
class IWhiteboardPage3;
class QMimeData;
class CGalleryObject;
class ITableRecognizer;
class ITempFileManager;

// What the sound dialog answered: 1 when accepted, the chosen file (empty to
// remove the sound) and whether the sound starts from a corner icon.
struct ViewSoundDialogAnswer {
    int answer = 0;
    CAtlString fileName;
    bool cornerLaunch = true;
};

// What the link dialog answered: 1 when accepted, the link, its display text,
// its launch type, and a file that must first become an attachment (empty
// when none).
struct ViewLinkDialogAnswer {
    int answer = 0;
    CAtlString link;
    CAtlString text;
    int area = 0;
    COrvelFilePath attachment;
};

// The theme requests the view hands to the main window's theme controller.
enum class ViewThemeRequest { Use, Edit, UseToCreateNew, CreateNew, UsePageToCreate };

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

    // --- Edit commands ------------------------------------------------------------
    // The clipboard formats: the clipboard's data (null when empty, not
    // owned), whether data can go on a page, and the objects as clipboard
    // data.
    virtual const QMimeData* ClipboardData() = 0;
    virtual bool IsSupportedMimeData(const QMimeData* data) = 0;
    virtual void AddAnnotationDataToClipboard(CAnnotationArray& objects) = 0;
    // Data onto the current page at a document point under one undo command
    // of the type; negative on failure, else the new objects' ids.
    virtual HRESULT AddMimeDataToCurrentPage(const QMimeData* data, QPoint at, bool first, bool second, int undoType,
                                             CAtlArray<ANNOTATION_ID>& ids) = 0;
    virtual HRESULT AddClipBoardDataToCurrentPage(QPoint at, bool first, bool second, int undoType,
                                                  CAtlArray<ANNOTATION_ID>& ids) = 0;
    // A copy of the page at that display index.
    virtual void CloneCurrentPage(int index) = 0;
    // The first theme gallery item the data names; empty for none.
    virtual COrvelFilePath ThemeGalleryItem(const QMimeData* data) = 0;
    // The main window's full screen and its properties window there.
    virtual bool IsMainWindowFullScreen() = 0;
    virtual void ShowFullScreenPropertiesWindow() = 0;
    // Selects a tab of the side panel; false without one.
    virtual bool SetSidePanelTab(int tab) = 0;
    // Turns the properties to their fill editors.
    virtual void ShowFillProperties() = 0;
    // A colour menu at the cursor; an invalid colour when it closed without
    // a choice.
    virtual QColor PromptForColor(QWidget* parent, const QColor& initial) = 0;
    virtual void DisplayHelpTopic(int topic) = 0;

    // --- Board service and tools ------------------------------------------------
    // The board service facades, made once by the view's constructor.
    virtual std::shared_ptr<IBoardServiceFacades> CreateBoardServiceFacades() = 0;
    virtual boost::shared_ptr<CBoardToTool> CreateToolConverter(IBoardServiceFacades& facades) = 0;
    virtual void HideSideDock() = 0;
    // The side panel's properties tab and the main toolbar follow the tool.
    virtual bool HasSidePanel() = 0;
    virtual void PropertiesToolChanged(TOOL tool, int pointer) = 0;
    virtual void MainToolBarToolChanged(TOOL tool, int pointer) = 0;
    // The main toolbar's contextual toolbar: which one is current (null for
    // none), and showing one for a tool kind.
    virtual const void* CurrentContextualToolbar() = 0;
    virtual void ShowContextualToolbar(TOOL tool) = 0;

    // --- Custom tool menus --------------------------------------------------------
    // A picture menu, an entry of it showing the picture, and a new picture
    // for an entry (false when the action is no picture entry).
    virtual QMenu* NewToolMenu(QWidget* parent) = 0;
    virtual QAction* AddToolMenuEntry(QMenu* menu, const QPixmap& picture, QObject* parent) = 0;
    virtual bool SetToolMenuEntryPicture(QAction* entry, const QPixmap& picture) = 0;
    // An entry of a picture of a known size that is drawn when it is first
    // shown, so that a menu never opened costs no drawing; by default drawn
    // at once.
    virtual QAction* AddToolMenuEntryDrawnWhenShown(QMenu* menu, const QSize& size, std::function<QPixmap()> draw,
                                                    QObject* parent)
    {
        (void)size;
        return AddToolMenuEntry(menu, draw(), parent);
    }

    // --- In-place text editing ------------------------------------------------------
    // Holds back the clearing of tool assignments while the focus moves to
    // the editor.
    virtual void PauseClearToolAssignments() {}
    // The main window's Text menu of custom text tools; null without one.
    virtual QMenu* TextMenu() { return nullptr; }
    // The edited text's format changed: the side panel's properties tab
    // reads it from the service (null when none).
    virtual void TextEditSelectionChanged(const CComPtr<IRichEditWrapper>& service) { (void)service; }

    // --- Inserts, links, downloads, themes, scripts and screen tools ----------------
    // The modal dialogs and message boxes; without them nothing is accepted.
    virtual ViewSoundDialogAnswer ExecSoundDialog(QWidget* parent, const CAtlString& file, bool corner, bool flag)
    {
        (void)parent; (void)file; (void)corner; (void)flag;
        return {};
    }
    virtual ViewLinkDialogAnswer ExecLinkDialog(const CAtlString& link, const IFoliosetDocumentPtr& document, int area,
                                                bool flag)
    {
        (void)link; (void)document; (void)area; (void)flag;
        return {};
    }
    // A modal warning with the application's name as title; the button
    // pressed (a QMessageBox::StandardButton), 0 without one.
    virtual int ShowWarning(QWidget* parent, const QString& text, int buttons)
    {
        (void)parent; (void)text; (void)buttons;
        return 0;
    }
    // The main window's run of the converter program; false without it.
    virtual bool ConvertFile(const COrvelFilePath& from, const COrvelFilePath& to)
    {
        (void)from; (void)to;
        return false;
    }
    virtual void ThemeRequest(ViewThemeRequest request, const IFoliosetDocumentPtr& document,
                              const COrvelFilePath& path, CGalleryObject* item)
    {
        (void)request; (void)document; (void)path; (void)item;
    }
    // Starts the screen snapshot program; false when it cannot be found.
    virtual bool LaunchScreenSnapper() { return false; }
    // The script component: whether it is registered, and a run of a script.
    virtual bool HasScriptService() { return false; }
    virtual void RunScript(const CAtlStringA& script) { (void)script; }
    // A recogniser of hand-drawn tables, from the one registered with the
    // object library; empty without one.
    virtual boost::shared_ptr<ITableRecognizer> CreateTableRecognizer(ITempFileManager* files)
    {
        return boost::shared_ptr<ITableRecognizer>(CAnnotationManipulator::CreateTableRecognizer(files));
    }
};
