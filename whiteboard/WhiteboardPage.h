// The interactive surface of the page the whiteboard view shows. The view
// makes one for each new current page and initialises it once; the page
// builds its chain of 25 layers, owns them, and serves them as their host:
// the document, the page's model and controller, and each pointer's
// selection.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlGeometry.h"
#include "AtlString.h"
#include "IWhiteboardPage3.h"
#include "IWhiteboardPageLayerHost.h"
#include "SoundManager.h"

class CAnnotationCreationLayer;
class CBrowserLayer;
class CDOMEventLayer;
class CDragDropLayer;
class CForegroundLayer;
class CGestureDetectionLayer;
class CGestureLayer;
class CHUDLayer;
class CLensLayer;
class CPageLayer;
class CPointFilterLayer;
class CPolygonCreationLayer;
class CSelectedAnnotationLayer;
class CShowLinksLayer;
class CSpotLayer;
class CTableLayer;
class CTextEditingLayer;
class CVertexManipulationLayer;
class CZoomLayer;
class IFoliosetDocument;
class SDFont;

// The texts the view gives the page, translated.
struct tagWBStrings {
    // "Not enough memory to draw the current page. Restart the application
    // and try again."
    CAtlString outOfMemory;
    // "Extend Page"
    CAtlString extendPage;
};

class CWhiteboardPage : public IWhiteboardPage3, public IWhiteboardPageLayerHost
{
public:
    // Builds no layer: Initialize does.
    CWhiteboardPage(tagWBStrings strings, boost::shared_ptr<IFoliosetDocument> const& document);
    // Drops the page's own layer references in a fixed order; the chain then
    // falls apart from the head.
    ~CWhiteboardPage() override;
    CWhiteboardPage(const CWhiteboardPage&) = delete;
    CWhiteboardPage& operator=(const CWhiteboardPage&) = delete;

    // --- As the view sees it -------------------------------------------------
    // Called once, right after the page is made.
    HRESULT Initialize(IAppWindowInformation* appWindow, const boost::shared_ptr<IPlatformServices>& services,
                       IPageParent* parent, const boost::shared_ptr<IToolManager>& tools,
                       const boost::shared_ptr<INotePageModel>& model,
                       const boost::shared_ptr<INotePageController>& controller, bool layerFlag) override;
    boost::shared_ptr<CAnnotationCreationLayer> GetAnnotationLayer() override;
    boost::shared_ptr<CPolygonCreationLayer> GetPolygonLayer() override;
    boost::shared_ptr<IPointFilterLayer> GetPointFilterLayer() override;

    // --- As the layers see it -------------------------------------------------
    boost::shared_ptr<INotePageController> GetNotePageController() override;
    boost::shared_ptr<INotePageModel> GetNotePageModel() override;
    boost::shared_ptr<IFoliosetDocument> GetDocument() override;

    boost::shared_ptr<INotePageSelection> GetSelPtr(POINTER_ID pointer) override;
    bool GetSelSet(ANNOTATION_ID id, CAtlArray<ANNOTATION_ID>& ids) override;
    boost::shared_ptr<INotePageSelection> GetSelPtrForAnnotation(ANNOTATION_ID id) override;
    boost::shared_ptr<INotePageSelection> GetSelPtrForSet(SELECTION_ID set) override;
    boost::shared_ptr<INotePageSelection> GetInputTypeSelPtrForInput(INPUT_ID input) override;
    boost::shared_ptr<INotePageSelection> GetAllUsersSelPtr() override;
    boost::shared_ptr<INotePageSelection> GetInputTypeSelPtr(POINTER_ID pointer) override;
    boost::shared_ptr<MultiUserSelectingMap> getMultiUserIsSelecting() override;
    void setMultiUserIsSelecting(POINTER_ID pointer, bool selecting) override;
    bool IsInDualWriteMode() override;

    POINTER_ID GetMostRecentPointerID() const override;
    // The view's controller of index 0, whatever the page; empty without a
    // view.
    std::shared_ptr<IGestureController> GetGestureController(PAGE_ID const& page) override;

    boost::shared_ptr<CPageLayer> GetTopPageLayer() override;
    boost::shared_ptr<CDragDropLayer> DragDropLayer() override;
    boost::shared_ptr<CBrowserLayer> GetBrowserLayer() override;

private:
    void BuildLayerChain(IAppWindowInformation* appWindow, const boost::shared_ptr<IToolManager>& tools,
                         bool layerFlag);
    void HookUpLayers();

    // Members in this order: the teardown relies on it.
    boost::shared_ptr<CHUDLayer> m_hudLayer;
    boost::shared_ptr<CGestureLayer> m_gestureLayer;
    boost::shared_ptr<CLensLayer> m_lensLayer;
    boost::shared_ptr<CPageLayer> m_topLayer;
    boost::shared_ptr<CDragDropLayer> m_dragDropLayer;
    boost::shared_ptr<CTableLayer> m_tableLayer;
    boost::shared_ptr<CForegroundLayer> m_foregroundLayer;
    boost::shared_ptr<CTextEditingLayer> m_textEditingLayer;
    boost::shared_ptr<CShowLinksLayer> m_showLinksLayer;
    boost::shared_ptr<CDOMEventLayer> m_domEventLayer;
    boost::shared_ptr<CSpotLayer> m_spotLayer;
    boost::shared_ptr<CZoomLayer> m_zoomLayer;
    boost::shared_ptr<CAnnotationCreationLayer> m_creationLayer;
    boost::shared_ptr<CPolygonCreationLayer> m_polygonLayer;
    boost::shared_ptr<void> m_equationEditor;
    boost::shared_ptr<CGestureDetectionLayer> m_gestureDetectionLayer;
    boost::shared_ptr<CPointFilterLayer> m_pointFilterLayer;
    int m_transparentRedrawLockCount;
    IPageParent* m_pageParent;
    boost::shared_ptr<IPlatformServices> m_platformServices;
    int m_viewWidth;
    int m_viewHeight;
    bool m_horizontalScrollBarShown;
    int m_expandButtonWidth;
    POINTER_ID m_mostRecentPointer;
    CRect m_animationRect;
    float m_availableHeight;
    float m_availableWidth;
    boost::shared_ptr<MultiUserSelectingMap> m_multiUserSelecting;
    CSoundManager m_soundManager;
    boost::shared_ptr<CVertexManipulationLayer> m_vertexLayer;
    boost::shared_ptr<CSelectedAnnotationLayer> m_selectedAnnotationLayer;
    boost::shared_ptr<SDFont> m_messageFont;
    bool m_isEditingEquation;
    boost::shared_ptr<CBrowserLayer> m_browserLayer;
    boost::shared_ptr<INotePageModel> m_pageModel;
    boost::shared_ptr<INotePageController> m_pageController;
    boost::shared_ptr<IFoliosetDocument> m_document;
    boost::shared_ptr<IToolManager> m_toolManager;
    CAtlString m_extendPageText;
    CAtlString m_outOfMemoryText;
    int m_activeContactCount;
    bool m_canAnimate;
    bool m_leftButtonDown;
};

// A new page for the document, owned by the pointer it answers.
boost::shared_ptr<CWhiteboardPage> CreateWhiteboardPage(tagWBStrings strings,
                                                        boost::shared_ptr<IFoliosetDocument> const& document);
