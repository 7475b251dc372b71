#include "WhiteboardPage.h"

#include "AnnotationCreationLayer.h"
#include "BrowserLayer.h"
#include "DOMEventLayer.h"
#include "DragDropLayer.h"
#include "EnhancedFlashLayer.h"
#include "EraserLayer.h"
#include "ExtendPageLayer.h"
#include "FoliosetNotifier.h"
#include "ForegroundLayer.h"
#include "GestureController.h"
#include "GestureDetectionLayer.h"
#include "GestureLayer.h"
#include "GuideLineLayer.h"
#include "HUDLayer.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageParent.h"
#include "LensLayer.h"
#include "PointFilterLayer.h"
#include "PolygonCreationLayer.h"
#include "RectangleSelectionLayer.h"
#include "SDFont.h"
#include "ScreenCurtainLayer.h"
#include "SelectedAnnotationLayer.h"
#include "ShowLinksLayer.h"
#include "SpotLayer.h"
#include "TableLayer.h"
#include "TemplateLayer.h"
#include "TextEditingLayer.h"
#include "VertexManipulationLayer.h"
#include "ZoomLayer.h"

namespace {

CFoliosetNotifier* NotifierOf(const boost::shared_ptr<IFoliosetDocument>& document)
{
    return document ? document->GetNotifier() : nullptr;
}

boost::shared_ptr<MultiUserSelectingMap> NewMultiUserMap()
{
    return boost::shared_ptr<MultiUserSelectingMap>(new MultiUserSelectingMap());
}

} // namespace

boost::shared_ptr<CWhiteboardPage> CreateWhiteboardPage(tagWBStrings strings,
                                                        boost::shared_ptr<IFoliosetDocument> const& document)
{
    return boost::shared_ptr<CWhiteboardPage>(new CWhiteboardPage(strings, document));
}

// The selecting map exists from the start, so its two operations work on a
// page that is not initialised yet.
CWhiteboardPage::CWhiteboardPage(tagWBStrings strings, boost::shared_ptr<IFoliosetDocument> const& document)
    : m_transparentRedrawLockCount(0), m_pageParent(nullptr), m_viewWidth(0), m_viewHeight(0),
      m_horizontalScrollBarShown(false), m_expandButtonWidth(0), m_mostRecentPointer(0), m_animationRect(0, 0, 0, 0),
      m_availableHeight(0.0f), m_availableWidth(0.0f), m_multiUserSelecting(NewMultiUserMap()),
      m_soundManager(NotifierOf(document)),
      m_messageFont(new SDFont(L"Arial", 10.5f, eSDFontStyle(4), eSDUnit(2))), m_isEditingEquation(false),
      m_document(document), m_extendPageText(strings.extendPage), m_outOfMemoryText(strings.outOfMemory),
      m_activeContactCount(0), m_canAnimate(true), m_leftButtonDown(false)
{
}

CWhiteboardPage::~CWhiteboardPage()
{
    // A gesture thread may hold the detection layer beyond the page: it
    // lets go of the page before anything here goes.
    if (m_gestureDetectionLayer)
        m_gestureDetectionLayer->TerminateGestureDetectionLayer();
    // An open text edit writes back through the document, which the members
    // below let go of before the chain's last layers die.
    if (m_textEditingLayer)
        m_textEditingLayer->FinishEditingText();
    m_hudLayer.reset();
    m_lensLayer.reset();
    m_gestureLayer.reset();
    m_textEditingLayer.reset();
    m_creationLayer.reset();
    m_polygonLayer.reset();
    m_zoomLayer.reset();
    m_spotLayer.reset();
    m_domEventLayer.reset();
    m_dragDropLayer.reset();
    m_selectedAnnotationLayer.reset();
    m_tableLayer.reset();
    m_showLinksLayer.reset();
    m_foregroundLayer.reset();
    m_topLayer.reset();
}

HRESULT CWhiteboardPage::Initialize(IAppWindowInformation* appWindow,
                                    const boost::shared_ptr<IPlatformServices>& services, IPageParent* parent,
                                    const boost::shared_ptr<IToolManager>& tools,
                                    const boost::shared_ptr<INotePageModel>& model,
                                    const boost::shared_ptr<INotePageController>& controller, bool layerFlag)
{
    m_platformServices = services;
    m_toolManager = tools;
    m_activeContactCount = 0;
    m_pageParent = parent;
    m_pageModel = model;
    m_pageController = controller;
    m_multiUserSelecting = NewMultiUserMap();

    BuildLayerChain(appWindow, tools, layerFlag);
    HookUpLayers();

    CFoliosetNotifier* notifier = NotifierOf(m_document);
    if (notifier && m_pageModel)
        notifier->InvalidateThumbnail(m_pageModel->GetUniquePageID());
    return S_OK;
}

// From the tail to the head; each layer is owned by a shared pointer at
// once, so it can hand out shared pointers to itself. The view state is
// fetched afresh for every layer that takes it.
void CWhiteboardPage::BuildLayerChain(IAppWindowInformation* appWindow, const boost::shared_ptr<IToolManager>& tools,
                                      bool layerFlag)
{
    IWhiteboardPageLayerHost* host = this;
    auto uiState = [this]() -> IDocumentUIState* { return m_document ? m_document->GetDocUIState().get() : nullptr; };

    m_dragDropLayer.reset(new CDragDropLayer(tools, uiState(), host, NULL_PAGE_LAYER, layerFlag));
    boost::shared_ptr<CPageLayer> templateLayer(new CTemplateLayer(host, m_dragDropLayer));
    boost::shared_ptr<CRectangleSelectionLayer> rectangleSelection(
        new CRectangleSelectionLayer(tools, uiState(), host, layerFlag, templateLayer));
    m_foregroundLayer.reset(new CForegroundLayer(appWindow, tools, host, rectangleSelection, layerFlag));
    m_gestureLayer.reset(new CGestureLayer(uiState(), host, m_foregroundLayer));
    m_showLinksLayer.reset(new CShowLinksLayer(uiState(), host, m_gestureLayer));
    m_tableLayer.reset(new CTableLayer(m_toolManager, host, m_showLinksLayer));
    boost::shared_ptr<CPageLayer> guideLine(new CGuideLineLayer(tools, uiState(), host, m_tableLayer));
    m_selectedAnnotationLayer.reset(
        new CSelectedAnnotationLayer(rectangleSelection, tools, uiState(), host, guideLine, layerFlag));
    m_foregroundLayer->SetDragDropLayer(m_dragDropLayer.get());
    m_selectedAnnotationLayer->SetDragDropLayer(m_dragDropLayer.get());
    m_vertexLayer.reset(new CVertexManipulationLayer(uiState(), host, m_selectedAnnotationLayer));
    m_domEventLayer.reset(new CDOMEventLayer(uiState(), host, m_vertexLayer));
    boost::shared_ptr<CPageLayer> eraser(new CEraserLayer(tools, uiState(), host, m_domEventLayer));
    m_spotLayer.reset(new CSpotLayer(tools, uiState(), host, eraser));
    m_zoomLayer.reset(new CZoomLayer(tools, uiState(), host, m_spotLayer));
    m_creationLayer.reset(
        new CAnnotationCreationLayer(tools, uiState(), host, eraser, m_spotLayer.get(), m_zoomLayer.get()));
    m_creationLayer->SetDragDropLayer(m_dragDropLayer.get());
    m_polygonLayer.reset(
        new CPolygonCreationLayer(tools, uiState(), host, m_creationLayer, m_spotLayer.get(), m_zoomLayer.get()));
    boost::shared_ptr<CEnhancedFlashLayer> enhancedFlash(
        new CEnhancedFlashLayer(tools, uiState(), host, m_polygonLayer));
    enhancedFlash->SetDragDropLayer(m_dragDropLayer.get());
    m_textEditingLayer.reset(new CTextEditingLayer(tools, uiState(), host, enhancedFlash));
    m_browserLayer.reset(new CBrowserLayer(tools, uiState(), host, m_textEditingLayer));
    // The spotlight hands on to the browser layer: only the object-creation
    // layer leads to the eraser.
    m_spotLayer->SetNextLayer(m_browserLayer);
    boost::shared_ptr<CPageLayer> screenCurtain(new CScreenCurtainLayer(tools, uiState(), host, m_zoomLayer));
    m_lensLayer.reset(new CLensLayer(uiState(), host, screenCurtain));
    m_pointFilterLayer.reset(new CPointFilterLayer(tools, host, m_lensLayer));
    m_gestureDetectionLayer.reset(new CGestureDetectionLayer(tools, uiState(), host, m_pointFilterLayer));
    m_hudLayer.reset(new CHUDLayer(uiState(), host, m_gestureDetectionLayer));
    m_topLayer.reset(new CExtendPageLayer(m_extendPageText, host, m_hudLayer));
}

void CWhiteboardPage::HookUpLayers()
{
    // The enhanced-Flash layer is owned by the chain alone: reach it there.
    boost::shared_ptr<CEnhancedFlashLayer> enhancedFlash =
        boost::dynamic_pointer_cast<CEnhancedFlashLayer>(m_textEditingLayer->GetNextLayer());
    if (enhancedFlash) {
        enhancedFlash->addInjectionListeners();
        enhancedFlash->addWindowControlListeners();
        enhancedFlash->addDndListeners();
        enhancedFlash->addLocalizationListeners();
    }
    m_selectedAnnotationLayer->addWindowControlListeners();
    m_selectedAnnotationLayer->addDndListeners();
    m_foregroundLayer->HookupAllAnnotations();
}

boost::shared_ptr<CAnnotationCreationLayer> CWhiteboardPage::GetAnnotationLayer()
{
    return m_creationLayer;
}

boost::shared_ptr<CPolygonCreationLayer> CWhiteboardPage::GetPolygonLayer()
{
    return m_polygonLayer;
}

boost::shared_ptr<IPointFilterLayer> CWhiteboardPage::GetPointFilterLayer()
{
    return boost::dynamic_pointer_cast<IPointFilterLayer>(m_pointFilterLayer);
}

boost::shared_ptr<INotePageController> CWhiteboardPage::GetNotePageController()
{
    return m_pageController;
}

boost::shared_ptr<INotePageModel> CWhiteboardPage::GetNotePageModel()
{
    return m_pageModel;
}

boost::shared_ptr<IFoliosetDocument> CWhiteboardPage::GetDocument()
{
    return m_document;
}

// --- Selections: asked of the controller afresh, answered unchanged ---------

boost::shared_ptr<INotePageSelection> CWhiteboardPage::GetSelPtr(POINTER_ID pointer)
{
    boost::shared_ptr<INotePageController> controller = GetNotePageController();
    return controller ? controller->GetPageSelection(pointer) : boost::shared_ptr<INotePageSelection>();
}

bool CWhiteboardPage::GetSelSet(ANNOTATION_ID id, CAtlArray<ANNOTATION_ID>& ids)
{
    boost::shared_ptr<INotePageController> controller = GetNotePageController();
    return controller ? controller->GetSelSet(id, ids) : false;
}

boost::shared_ptr<INotePageSelection> CWhiteboardPage::GetSelPtrForAnnotation(ANNOTATION_ID id)
{
    boost::shared_ptr<INotePageController> controller = GetNotePageController();
    return controller ? controller->GetPageSelectionForAnnotation(id) : boost::shared_ptr<INotePageSelection>();
}

boost::shared_ptr<INotePageSelection> CWhiteboardPage::GetSelPtrForSet(SELECTION_ID set)
{
    boost::shared_ptr<INotePageController> controller = GetNotePageController();
    return controller ? controller->GetPageSelectionForSet(set) : boost::shared_ptr<INotePageSelection>();
}

boost::shared_ptr<INotePageSelection> CWhiteboardPage::GetInputTypeSelPtrForInput(INPUT_ID input)
{
    boost::shared_ptr<INotePageController> controller = GetNotePageController();
    return controller ? controller->GetPageSelectionForInput(input) : boost::shared_ptr<INotePageSelection>();
}

boost::shared_ptr<INotePageSelection> CWhiteboardPage::GetAllUsersSelPtr()
{
    boost::shared_ptr<INotePageController> controller = GetNotePageController();
    return controller ? controller->GetAllUsersPageSelection() : boost::shared_ptr<INotePageSelection>();
}

boost::shared_ptr<INotePageSelection> CWhiteboardPage::GetInputTypeSelPtr(POINTER_ID pointer)
{
    boost::shared_ptr<INotePageController> controller = GetNotePageController();
    return controller ? controller->GetPageSelectionForInputType(pointer) : boost::shared_ptr<INotePageSelection>();
}

boost::shared_ptr<MultiUserSelectingMap> CWhiteboardPage::getMultiUserIsSelecting()
{
    return m_multiUserSelecting;
}

void CWhiteboardPage::setMultiUserIsSelecting(POINTER_ID pointer, bool selecting)
{
    getMultiUserIsSelecting()->SetAt(pointer, selecting);
}

bool CWhiteboardPage::IsInDualWriteMode()
{
    boost::shared_ptr<IDocumentUIState> state;
    if (m_document)
        state = m_document->GetDocUIState();
    return state && state->NumberOfUsers() == 2;
}

POINTER_ID CWhiteboardPage::GetMostRecentPointerID() const
{
    return m_mostRecentPointer;
}

std::shared_ptr<IGestureController> CWhiteboardPage::GetGestureController(PAGE_ID const&)
{
    return m_pageParent ? m_pageParent->GetGestureController(0) : std::shared_ptr<IGestureController>();
}

boost::shared_ptr<CPageLayer> CWhiteboardPage::GetTopPageLayer()
{
    return m_topLayer;
}

boost::shared_ptr<CDragDropLayer> CWhiteboardPage::DragDropLayer()
{
    return m_dragDropLayer;
}

boost::shared_ptr<CBrowserLayer> CWhiteboardPage::GetBrowserLayer()
{
    return m_browserLayer;
}
