// Fakes for the whiteboard view's tests: services that record what the view
// asks of its neighbours, and a page surface that records the calls the view
// makes and answers what a test scripts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QMimeData>

#include "AnnotationArray.h"
#include "IWhiteBoardViewServices.h"
#include "IWhiteboardPage3.h"
#include "SDTypes.h"

class CFakeViewPage : public IWhiteboardPage3
{
public:
    struct Call {
        std::string name;
        float x;
        float y;
        unsigned flags;
    };

    HRESULT Initialize(IAppWindowInformation* window, const boost::shared_ptr<IPlatformServices>& services,
                       IPageParent* parent, const boost::shared_ptr<IToolManager>& tools,
                       const boost::shared_ptr<INotePageModel>& model,
                       const boost::shared_ptr<INotePageController>& controller, bool flag) override
    {
        appWindow = window;
        platformServices = services;
        pageParent = parent;
        toolManager = tools;
        pageModel = model;
        pageController = controller;
        layerFlag = flag;
        ++initializations;
        return S_OK;
    }
    boost::shared_ptr<INotePageSelection> GetSelPtr(POINTER_ID) override { return {}; }
    boost::shared_ptr<INotePageSelection> GetAllUsersSelPtr() override { return {}; }
    boost::shared_ptr<CAnnotationCreationLayer> GetAnnotationLayer() override { return {}; }
    boost::shared_ptr<CPolygonCreationLayer> GetPolygonLayer() override { return {}; }
    boost::shared_ptr<IPointFilterLayer> GetPointFilterLayer() override { return {}; }
    boost::shared_ptr<CBrowserLayer> GetBrowserLayer() override { return {}; }

    void OnViewWindowResize(int width, int height) override { resizes.push_back({width, height}); }
    void RecalculateScrollBarsAndZoom(bool force) override { recalculations.push_back(force); }
    float GetRawZoom() override { return zoom; }
    void DrawPage(const boost::shared_ptr<SDGraphicsContext>&, CRect rect) override { drawn.push_back(rect); }
    void DrawOverlay(SDBackingStore&, const boost::shared_ptr<SDGraphicsContext>&,
                     const boost::shared_ptr<SDGraphicsContext>&, double) override
    {
        ++overlays;
    }
    bool IsOverlayAnimated() const override { return overlayAnimated; }
    bool IsOverlayVisible() const override { return overlayVisible; }
    void OnFadeInk(double seconds) override { fadeTimes.push_back(seconds); }
    HRESULT OnLButtonDown(const boost::shared_ptr<SDGraphicsContext>&, PointF p, unsigned flags) override
    {
        calls.push_back({"down", p.X, p.Y, flags});
        if (onLeftDown)
            onLeftDown();
        return S_OK;
    }
    HRESULT OnLButtonUp(const boost::shared_ptr<SDGraphicsContext>&, PointF p, unsigned flags) override
    {
        calls.push_back({"up", p.X, p.Y, flags});
        return S_OK;
    }
    HRESULT OnMouseMove(const boost::shared_ptr<SDGraphicsContext>&, PointF p, unsigned long, unsigned flags) override
    {
        calls.push_back({"move", p.X, p.Y, flags});
        return S_OK;
    }
    HRESULT OnRButtonDown(POINTER_ID, unsigned flags, PointF p) override
    {
        calls.push_back({"right", p.X, p.Y, flags});
        return S_OK;
    }
    HRESULT OnDoubleClick(tagPOINT p) override
    {
        calls.push_back({"double", float(p.x), float(p.y), 0});
        return doubleClickAnswer;
    }
    HRESULT OnWheelMouse(const boost::shared_ptr<SDGraphicsContext>&, int delta, unsigned flags, CPoint p) override
    {
        calls.push_back({"wheel " + std::to_string(delta), float(p.x), float(p.y), flags});
        return S_OK;
    }
    HRESULT OnKeyDown(unsigned key, unsigned, unsigned, unsigned character) override
    {
        calls.push_back({"key " + std::to_string(key), 0, 0, character});
        return keyDownAnswer;
    }
    HRESULT OnKeyUp(unsigned key, unsigned) override
    {
        calls.push_back({"keyup " + std::to_string(key), 0, 0, 0});
        return S_OK;
    }
    HRESULT OnInsertChar(tagPOINT p, unsigned character, unsigned) override
    {
        calls.push_back({"char", float(p.x), float(p.y), character});
        return S_OK;
    }
    bool InteractiveAnnotationHasFocus() override { return interactiveFocus; }
    void StartBrowserDragAndDrop(CAnnotationArray& objects, CPoint) override
    {
        dragged.push_back(static_cast<int>(objects.GetCount()));
    }

    std::vector<std::string> callNames() const
    {
        std::vector<std::string> names;
        for (const Call& call : calls)
            names.push_back(call.name);
        return names;
    }

    IAppWindowInformation* appWindow = nullptr;
    boost::shared_ptr<IPlatformServices> platformServices;
    IPageParent* pageParent = nullptr;
    boost::shared_ptr<IToolManager> toolManager;
    boost::shared_ptr<INotePageModel> pageModel;
    boost::shared_ptr<INotePageController> pageController;
    bool layerFlag = true;
    int initializations = 0;
    std::vector<std::pair<int, int>> resizes;
    std::vector<bool> recalculations;
    float zoom = 1.0f;
    std::vector<CRect> drawn;
    int overlays = 0;
    bool overlayAnimated = false;
    bool overlayVisible = false;
    std::vector<double> fadeTimes;
    std::vector<Call> calls;
    std::function<void()> onLeftDown;
    HRESULT doubleClickAnswer = E_NOTIMPL;
    HRESULT keyDownAnswer = E_NOTIMPL;
    bool interactiveFocus = false;
    std::vector<int> dragged;
};

class CFakeViewServices : public IWhiteBoardViewServices
{
public:
    boost::shared_ptr<IWhiteboardPage3> CreatePage(const tagWBStrings& strings,
                                                   const boost::shared_ptr<IFoliosetDocument>&) override
    {
        lastStrings = strings;
        boost::shared_ptr<CFakeViewPage> page(new CFakeViewPage());
        page->zoom = pageZoom;
        pages.push_back(page);
        return page;
    }
    CAtlString TranslatedString(const CAtlString& text) override { return text; }
    bool IsThemeDesignMode() override { return themeMode; }
    void RefreshMenuActions() override { log.push_back("refresh menus"); }
    void StopShowAllLinksTimer() override { log.push_back("stop links"); }
    bool IsAutoHideOn() override { return autoHide; }
    void AutoHideSideTab(int state) override { log.push_back("auto hide " + std::to_string(state)); }
    bool IsContextualToolbarShowing() override { return contextualShowing; }
    void HideContextualToolbar() override
    {
        contextualShowing = false;
        log.push_back("hide contextual");
    }
    void WhiteboardViewGeometryChange() override { log.push_back("geometry"); }
    const QMimeData* SelectionClipboardData() override { return selection.formats().isEmpty() ? nullptr : &selection; }
    void RegisterScriptServices(CWhiteBoardView&) override { log.push_back("scripts"); }
    void AttachBoardService(unsigned long) override { log.push_back("attach"); }
    void StartOnScreenKeyboard() override { log.push_back("keyboard"); }
    unsigned long RecognitionLanguage() override { return 1033; }
    IORVELInkRecognizer* CreateInkRecognizer(unsigned long) override { return nullptr; }

    boost::shared_ptr<CFakeViewPage> lastPage() const { return pages.empty() ? nullptr : pages.back(); }

    std::vector<boost::shared_ptr<CFakeViewPage>> pages;
    tagWBStrings lastStrings;
    float pageZoom = 1.0f;
    bool themeMode = false;
    bool autoHide = false;
    bool contextualShowing = false;
    QMimeData selection;
    std::vector<std::string> log;
};
