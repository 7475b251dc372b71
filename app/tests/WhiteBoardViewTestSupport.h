// Fakes for the whiteboard view's tests: services that record what the view
// asks of its neighbours, and a page surface that records the calls the view
// makes and answers what a test scripts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QMenu>
#include <QMimeData>

#include "AnnotationArray.h"
#include "BoardToTool.h"
#include "IBoardServiceFacades.h"
#include "IWhiteBoardViewServices.h"
#include "IWhiteboardPage3.h"
#include "SDTypes.h"

// Stands in for the surroundings of the whiteboard view: its page, its board services, its tool
// converter and the service object that hands these out. The view asks CFakeViewServices for a
// page, facades and a converter, and the test reaches the same objects through the public members
// pages, facades and converter. Calls worth checking are appended to vectors or strings, while
// answers come from public fields a test sets before it drives the view. Records are not cleared
// between calls, so they build up in call order over the object's life. The std::function hooks
// run inside the call, after it has been recorded, which lets a test act or look in the middle of
// an event.
class CFakeViewPage : public IWhiteboardPage3
{
public:
    // One shape serves input events and text editing alike, so the fields shift in meaning. Key
    // and text editing records leave x and y at 0, and flags holds the mouse flags for buttons,
    // moves and the wheel but the character for "key" and "char".
    struct Call {
        std::string name;
        float x;
        float y;
        unsigned flags;
    };

    // Keeps what the view passed so a test can compare it. The window and parent are raw pointers
    // this page does not own, while the shared pointers keep the model, controller, tools and
    // services alive as long as the page. A second call overwrites the first one's values, and the
    // counter is what reveals it.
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
    // The page has no selection and no layers: this and the getters below return empty shared
    // pointers, so a caller has to test the result before following it.
    boost::shared_ptr<INotePageSelection> GetSelPtr(POINTER_ID) override { return {}; }
    boost::shared_ptr<INotePageSelection> GetAllUsersSelPtr() override { return {}; }
    boost::shared_ptr<CAnnotationCreationLayer> GetAnnotationLayer() override { return {}; }
    boost::shared_ptr<CPolygonCreationLayer> GetPolygonLayer() override { return {}; }
    boost::shared_ptr<IPointFilterLayer> GetPointFilterLayer() override { return {}; }
    boost::shared_ptr<CBrowserLayer> GetBrowserLayer() override { return {}; }

    void OnViewWindowResize(int width, int height) override { resizes.push_back({width, height}); }
    void RecalculateScrollBarsAndZoom(bool force) override { recalculations.push_back(force); }
    float GetRawZoom() override { return zoom; }
    // The rectangle is recorded before the hook runs, so a hook finds its own call as
    // drawn.back().
    void DrawPage(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect) override
    {
        drawn.push_back(rect);
        // Calling an empty std::function throws std::bad_function_call, so each hook is tested
        // first and a test may leave it unset.
        if (onDrawPage)
            onDrawPage(context, rect);
    }
    // The counter and overlayTimes grow together, one step and one entry per call. The backing
    // store is ignored; the hook gets both contexts and can paint on either.
    void DrawOverlay(SDBackingStore&, const boost::shared_ptr<SDGraphicsContext>& page,
                     const boost::shared_ptr<SDGraphicsContext>& overlay, double seconds) override
    {
        ++overlays;
        overlayTimes.push_back(seconds);
        if (onDrawOverlay)
            onDrawOverlay(page, overlay);
    }
    bool IsOverlayAnimated() override { return overlayAnimated; }
    bool IsOverlayVisible() override { return overlayVisible; }
    bool IsInkFading() override { return inkFading; }
    void OnFadeInk(double seconds) override { fadeTimes.push_back(seconds); }
    // The press is in calls before onLeftDown runs, so whatever the hook makes the view send to
    // this page is listed after "down". The context is not recorded, here or in the other mouse
    // handlers.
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
    // Only the point and the last argument are kept; the unsigned long before it is dropped.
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
    // The integer point is widened to float to fit Call. The answer starts as E_NOTIMPL, a failure
    // code, so a test that wants the double click accepted has to set doubleClickAnswer.
    HRESULT OnDoubleClick(tagPOINT p) override
    {
        calls.push_back({"double", float(p.x), float(p.y), 0});
        return doubleClickAnswer;
    }
    // The wheel distance goes into the name because Call has no field for it: a delta of -120 is
    // recorded as "wheel -120".
    HRESULT OnWheelMouse(const boost::shared_ptr<SDGraphicsContext>&, int delta, unsigned flags, CPoint p) override
    {
        calls.push_back({"wheel " + std::to_string(delta), float(p.x), float(p.y), flags});
        return S_OK;
    }
    // The key code becomes part of the name and the last argument lands in flags, so key 65 with
    // character 97 gives "key 65" with flags 97. The two arguments between them are dropped.
    HRESULT OnKeyDown(unsigned key, unsigned, unsigned, unsigned character) override
    {
        calls.push_back({"key " + std::to_string(key), 0, 0, character});
        return keyDownAnswer;
    }
    // Both overloads write to one list, so their order is kept: this one adds "all", the other
    // adds the index and the text.
    HRESULT DoRecognize() override
    {
        recognitions.push_back("all");
        return S_OK;
    }
    // Index 2 with the text "cat" is recorded as "2 cat". The text goes through QString to become
    // UTF-8, so characters outside ASCII can be compared with a UTF-8 literal.
    HRESULT DoRecognize(unsigned index, const CAtlString& text) override
    {
        recognitions.push_back(std::to_string(index) + " " + QString::fromWCharArray(text.GetString()).toStdString());
        return S_OK;
    }
    HRESULT OnKeyUp(unsigned key, unsigned) override
    {
        calls.push_back({"keyup " + std::to_string(key), 0, 0, 0});
        return S_OK;
    }
    // The character is stored in flags, and the last argument is dropped.
    HRESULT OnInsertChar(tagPOINT p, unsigned character, unsigned) override
    {
        calls.push_back({"char", float(p.x), float(p.y), character});
        return S_OK;
    }
    bool InteractiveAnnotationHasFocus() override { return interactiveFocus; }
    // Keeps the number of objects and not the array, which belongs to the caller and may be gone
    // when the test looks.
    void StartBrowserDragAndDrop(CAnnotationArray& objects, CPoint) override
    {
        dragged.push_back(static_cast<int>(objects.GetCount()));
    }

    // What the view does not call in these tests: neutral answers.
    float GetRenderZoom() override { return zoom; }
    // The parameter hides the member of the same name, so the announced value is recorded and the
    // zoom this page reports stays as it was.
    void OnGlobalZoomChanged(int zoom) override { zooms.push_back(zoom); }
    void OnVisiblePartOfDocumentChanged(CRect) override {}
    RectF getCurrentPagePosition() override { return RectF(); }
    int PageIndexForPoint(tagPOINT) override { return 0; }
    // Both outputs are written although the answer is false, so a caller that reads them anyway
    // gets index 0 and a default id instead of uninitialised values.
    bool GetPageAtPoint(CPoint, PAGE_ID, int& index, PAGE_ID& page) override
    {
        index = 0;
        page = PAGE_ID();
        return false;
    }
    PointF ConvertFromWindowToActiveDocumentCoordinates(const PointF& p) override { return p; }
    PointF ConvertFromActiveDocumentToWindowCoordinates(const PointF& p) override { return p; }
    void PrepareGraphicsForDrawingOfAnnotations(const Context&) override {}
    HRESULT Animate() override { return S_OK; }
    void SetCanAnimate(bool) override {}
    void SetAnimationRect(const CRect&) override {}
    HRESULT OnShowAllLinks(unsigned long) override { return S_OK; }
    HRESULT ClearShowAllLinks() override
    {
        ++linkClears;
        return S_OK;
    }
    int DisplayMessage(CAtlString, RectF, const Color&, const Color&, float, const Color&, float) override
    {
        return -1;
    }
    void RemoveMessage(int) override {}
    HRESULT OnPageGetFocus() override { return S_OK; }
    HRESULT OnPageLoseFocus() override { return S_OK; }
    HRESULT SetCursor(POINTER_ID, tagPOINT) override { return S_OK; }
    HRESULT OnAppActive(bool) override { return S_OK; }
    void DebugShowSnapTo(const Context&) override {}
    void DebugSaveSnapToPoints(const Context&) override {}
    // Copies the contacts into a vector of its own before the hook runs, so the record survives
    // the caller's list being changed or destroyed. An empty list still adds an empty entry, which
    // makes contactLists.size() the number of calls.
    HRESULT OnMultiPointContact(const Context&, WhiteboardPage::ContactList& contacts) override
    {
        std::vector<WhiteboardPage::Contact> list;
        for (int i = 0; i < contacts.GetCount(); ++i)
            list.push_back(contacts.GetAt(i));
        contactLists.push_back(list);
        if (onContacts)
            onContacts();
        return S_OK;
    }
    // Gestures are refused with a failure code and leave no record, so a test sees only what the
    // view does after the refusal.
    HRESULT OnSwipeGestureOverPoint(const Context&, PointF, float, float) override { return E_NOTIMPL; }
    HRESULT OnScaleGestureOverPoint(const Context&, PointF, float) override { return E_NOTIMPL; }
    HRESULT OnRotateGestureOverPoint(const Context&, PointF, float) override { return E_NOTIMPL; }
    HRESULT OnGestureBegin(const Context&, WhiteBoardGestureType) override { return E_NOTIMPL; }
    HRESULT OnGestureEnd(const Context&, WhiteBoardGestureType) override { return E_NOTIMPL; }
    HRESULT OnChar(unsigned, unsigned) override { return E_NOTIMPL; }
    void OnCurrentToolChanged(TOOL tool, POINTER_ID pointer) override { toolChanges.push_back({tool, pointer}); }
    bool OnOverrideUndo() override { return false; }
    bool OnOverrideRedo() override { return false; }
    bool OnOverrideCanUndo() override { return false; }
    bool OnOverrideCanRedo() override { return false; }
    HRESULT OnTableAction(CMD_TABLE) override { return E_NOTIMPL; }
    HRESULT OnDocCamAction(CMD_DOCCAM) override { return E_NOTIMPL; }
    HRESULT OnModifyPictureBackgroundTransparency() override { return E_NOTIMPL; }
    // The request is counted even though the answer is a failure, so a test can tell that the view
    // asked.
    HRESULT InvokePropertyDlgOnSelectedAnnotations() override
    {
        ++propertyDialogs;
        return E_NOTIMPL;
    }
    void HighlightFontToolbar() override {}
    // Recorded among the input events, so a test can check that editing was ended before or after
    // a given click or key. The answer is false whatever the hook does.
    bool FinishAnyTextEditing() override
    {
        calls.push_back({"finish text", 0, 0, 0});
        if (onFinishText)
            onFinishText();
        return false;
    }
    void StartEditingSelectedText() override { calls.push_back({"edit selected text", 0, 0, 0}); }
    void ReloadStrings(tagWBStrings) override {}
    CAtlString GetDefaultBrowserUrl() override { return CAtlString(L"about:blank"); }
    HRESULT OnActivateDocumentCamera() override { return E_NOTIMPL; }
    HRESULT OnDocCamImageReady(const boost::shared_ptr<SDImage>&) override { return E_NOTIMPL; }

    // Drops coordinates and flags so that a whole sequence of events can be compared with a list
    // of names in one expectation.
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
    // Starts as true so that an Initialize call passing false leaves a visible change; until
    // initializations is above 0 the value says nothing about the view.
    bool layerFlag = true;
    int initializations = 0;
    std::vector<std::pair<int, int>> resizes;
    std::vector<bool> recalculations;
    // CreatePage in the services overwrites this with pageZoom. Both zoom getters return it.
    float zoom = 1.0f;
    std::vector<CRect> drawn;
    // What the page paints, if anything.
    std::function<void(const boost::shared_ptr<SDGraphicsContext>&, CRect)> onDrawPage;
    std::function<void(const boost::shared_ptr<SDGraphicsContext>& page,
                       const boost::shared_ptr<SDGraphicsContext>& overlay)>
        onDrawOverlay;
    int overlays = 0;
    bool overlayAnimated = false;
    bool inkFading = false;
    bool overlayVisible = false;
    std::vector<double> fadeTimes;
    // The time step each overlay was drawn with.
    std::vector<double> overlayTimes;
    int linkClears = 0;
    std::vector<Call> calls;
    std::vector<std::string> recognitions;
    std::function<void()> onLeftDown;
    std::function<void()> onFinishText;
    // This and keyDownAnswer start as failure codes, so by default the page reports that it did
    // not handle the event.
    HRESULT doubleClickAnswer = E_NOTIMPL;
    HRESULT keyDownAnswer = E_NOTIMPL;
    bool interactiveFocus = false;
    std::vector<int> dragged;
    std::vector<std::vector<WhiteboardPage::Contact>> contactLists;
    std::function<void()> onContacts;
    std::vector<std::pair<TOOL, POINTER_ID>> toolChanges;
    int propertyDialogs = 0;
    std::vector<int> zooms;
};

// Board service facades that answer from a scripted board table and record
// what the view sends.
class CFakeBoardFacades : public IBoardServiceFacades
{
public:
    // One row of the scripted table. Board numbers are one-based, so board 1 is boards[0].
    struct Board {
        int status = 0;
        int model = 0;
        int inputSetting = 0;
        int top = 0, left = 0, height = 0, width = 0;
        int doubleClickZone = 0;
    };

    // The four version answers are independent flags: turning one off does not change the others
    // or hide the boards in the table.
    bool HasVersion2() const override { return version2; }
    bool HasVersion2Advanced() const override { return advanced; }
    bool HasVersion3() const override { return version3; }
    bool HasVersion3Advanced() const override { return advanced3; }
    // Keeps the four handlers so that a test can raise board events by calling them itself. Each
    // call replaces all four, so a null argument clears that handler. They are not owned, and a
    // test must not call them once the view that set them is destroyed.
    void SetEventHandlers(COBSDK2EventHandler* v2, COBSDK2AdvancedEventHandler* a, COBSDK3EventHandler* v3,
                          COBSDK3MessageReceivedEventHandler* m) override
    {
        handler2 = v2;
        handlerAdvanced = a;
        handler3 = v3;
        handlerMessages = m;
    }
    void OBSDKAttach(COBSDKWnd& window) override { attached.push_back(window.GetWindow()); }
    // The low byte of the pointer id is the board number: 0x0302 gives board 2. An id such as
    // 0x0100 gives 0, which valid() rejects.
    int OBSDKGetBoardNumberFromPointerID(int pointerId) override { return pointerId & 0xFF; }
    bool OBSDKIsABoardConnected() override { return !boards.empty(); }
    int OBSDKGetBoardCount() override { return static_cast<int>(boards.size()); }
    int OBSDKProcessData() override
    {
        log.push_back("process 2");
        return 0;
    }
    // The count is part of the entry, as in "process 3 5", so the log tells this call from the one
    // without a count and shows what was asked for.
    int OBSDKProcessData3(int count) override
    {
        log.push_back("process 3 " + std::to_string(count));
        return 0;
    }
    // An unknown board answers -1 here, whereas the model, setting and double click queries answer
    // 0 for it.
    int OBSDKGetBoardStatus(int board) override { return valid(board) ? boards[board - 1].status : -1; }
    // The answer is 0 for any board and capability, known or not; a test learns from the log which
    // ones were asked about.
    int OBSDKGetBoardCapabilities(int board, int capability) override
    {
        log.push_back("capability " + std::to_string(board) + " " + std::to_string(capability));
        return 0;
    }
    int OBSDKSendGestures(COBSDKWnd&, int flag, int board) override
    {
        log.push_back("gestures " + std::to_string(flag) + " " + std::to_string(board));
        return 0;
    }
    // The text is copied into a std::wstring, so the caller may free its buffer afterwards. A null
    // xml is not allowed, since a std::wstring cannot be built from one.
    int OBSDKSetBoardToolXMLW(int board, const wchar_t* xml) override
    {
        toolXml.push_back({board, xml});
        return 0;
    }
    // Kept in a separate list from the plain call so that a test can tell which of the two was
    // used. The entry is added even when exAnswer is set to a failure.
    int OBSDKSetBoardToolXMLExW(int board, const wchar_t* xml) override
    {
        toolXmlEx.push_back({board, xml});
        return exAnswer;
    }
    int OBSDKGetBoardModelNumber(int board) override { return valid(board) ? boards[board - 1].model : 0; }
    // The setting comes first and the board second, in the signature and in the log. The setting
    // number is logged but does not choose the answer: a board gives its inputSetting for each of
    // them.
    int OBSDKGetBoardIntSetting(int setting, int board) override
    {
        log.push_back("setting " + std::to_string(setting) + " " + std::to_string(board));
        return valid(board) ? boards[board - 1].inputSetting : 0;
    }
    // The outputs are filled in the order top, left, height, width, so a caller that expects left
    // first would swap the axes. For an unknown board the answer is -1 and the four outputs are
    // left untouched.
    int OBSDKGetBoardDisplayRectangle(int board, int* a, int* b, int* c, int* d) override
    {
        if (!valid(board))
            return -1;
        *a = boards[board - 1].top;
        *b = boards[board - 1].left;
        *c = boards[board - 1].height;
        *d = boards[board - 1].width;
        return 0;
    }
    int OBSDKGetBoardDoubleClickZoneSize(int board) override
    {
        return valid(board) ? boards[board - 1].doubleClickZone : 0;
    }

    // Guards the board - 1 index used by the queries. With two boards in the table, 1 and 2 pass
    // while 0, 3 and negative numbers fail.
    bool valid(int board) const { return board >= 1 && board <= static_cast<int>(boards.size()); }

    bool version2 = true;
    bool advanced = true;
    bool version3 = true;
    bool advanced3 = true;
    int exAnswer = 0;
    // Empty at the start, so no board is connected until a test adds one. The count and the
    // connected answer both follow from its size.
    std::vector<Board> boards;
    COBSDK2EventHandler* handler2 = nullptr;
    COBSDK2AdvancedEventHandler* handlerAdvanced = nullptr;
    COBSDK3EventHandler* handler3 = nullptr;
    COBSDK3MessageReceivedEventHandler* handlerMessages = nullptr;
    std::vector<unsigned long> attached;
    std::vector<std::string> log;
    std::vector<std::pair<int, std::wstring>> toolXml;
    std::vector<std::pair<int, std::wstring>> toolXmlEx;
};

// A tool converter whose XML reading a test scripts: the tool it makes and
// the pointer and input it names.
class CFakeToolConverter : public CBoardToTool
{
public:
    CFakeToolConverter() : CBoardToTool(nullptr) {}

    // The request is recorded before the tool is looked at, so failed conversions are listed too.
    // Without a tool the answer is -1 and info is left as it came. With one, info gets the
    // scripted pointer and not the pointer argument, and repeated calls hand out the same tool
    // object instead of new ones.
    long CreateToolFromXml(POINTER_ID pointer, const wchar_t* xml, CreatedToolInfo_t& info) override
    {
        requests.push_back({pointer, xml});
        if (!tool)
            return -1;
        info.tool = tool;
        info.pointerId = namedPointer;
        info.inputId = namedInput;
        info.toolXml = drawingToolXml;
        return 0;
    }

    boost::shared_ptr<CDrawingTool> tool;
    // A test sets this and namedInput to imitate XML that names a pointer or an input; otherwise
    // both are reported as -1.
    POINTER_ID namedPointer = -1;
    INPUT_ID namedInput = -1;
    CAtlString drawingToolXml;
    std::vector<std::pair<POINTER_ID, std::wstring>> requests;
};

// Most calls go as text into the single log, so the order of requests to different neighbours can
// be checked. Creation calls and clipboard copies are recorded in fields of their own.
class CFakeViewServices : public IWhiteBoardViewServices
{
public:
    // Makes a new page for each call and sets its zoom before the view gets it, so the view's
    // first zoom query already sees pageZoom. The entry in pages shares ownership, so the page can
    // still be examined after the view lets go of it. The document is ignored, and lastStrings
    // holds the strings of the latest call.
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
    // Clears the showing flag that ShowContextualToolbar sets, so a later
    // IsContextualToolbarShowing agrees with the last request. The contextual pointer keeps its
    // value.
    void HideContextualToolbar() override
    {
        contextualShowing = false;
        log.push_back("hide contextual");
    }
    void WhiteboardViewGeometryChange() override { log.push_back("geometry"); }
    // With no formats in selection the answer is null, meaning nothing is selected; a test adds
    // data to it to imitate a selection. The pointer refers to this object's own member, so the
    // caller must not delete it.
    const QMimeData* SelectionClipboardData() override { return selection.formats().isEmpty() ? nullptr : &selection; }
    void RegisterScriptServices(CWhiteBoardView&) override { log.push_back("scripts"); }
    void AttachBoardService(unsigned long) override { log.push_back("attach"); }
    void StartOnScreenKeyboard() override { log.push_back("keyboard"); }
    unsigned long RecognitionLanguage() override { return 1033; }
    IORVELInkRecognizer* CreateInkRecognizer(unsigned long) override { return nullptr; }

    // Edit commands.
    const QMimeData* ClipboardData() override { return clipboard; }
    // Null data is refused even while supported is true.
    bool IsSupportedMimeData(const QMimeData* data) override { return data && supported; }
    void AddAnnotationDataToClipboard(CAnnotationArray& objects) override
    {
        copied.push_back(static_cast<int>(objects.GetCount()));
    }
    // The two flags are written as adjacent digits, followed by the undo type: a paste at (10, 20)
    // with true, false and type 3 is logged as "paste 10,20 10 3". The scripted ids are added to
    // whatever ids already holds, and this happens even when pasteAnswer is a failure.
    HRESULT AddMimeDataToCurrentPage(const QMimeData*, QPoint at, bool first, bool second, int undoType,
                                     CAtlArray<ANNOTATION_ID>& ids) override
    {
        log.push_back("paste " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " " +
                      std::to_string(first) + std::to_string(second) + " " + std::to_string(undoType));
        for (ANNOTATION_ID id : pasteIds)
            ids.Add(id);
        return pasteAnswer;
    }
    // Works like the paste above but logs "add clipboard", so a test can tell whether the view
    // passed the data itself or left it to the clipboard.
    HRESULT AddClipBoardDataToCurrentPage(QPoint at, bool first, bool second, int undoType,
                                          CAtlArray<ANNOTATION_ID>& ids) override
    {
        log.push_back("add clipboard " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " " +
                      std::to_string(first) + std::to_string(second) + " " + std::to_string(undoType));
        for (ANNOTATION_ID id : pasteIds)
            ids.Add(id);
        return pasteAnswer;
    }
    void CloneCurrentPage(int index) override { log.push_back("clone page " + std::to_string(index)); }
    COrvelFilePath ThemeGalleryItem(const QMimeData*) override { return themeItem; }
    // Logs the request as its enum number, so reordering ViewThemeRequest would change the
    // expected text. The document, path and gallery object are not recorded.
    void ThemeRequest(ViewThemeRequest request, const IFoliosetDocumentPtr&, const COrvelFilePath&,
                      CGalleryObject*) override
    {
        log.push_back("theme request " + std::to_string(int(request)));
    }
    bool IsMainWindowFullScreen() override { return mainFullScreen; }
    void ShowFullScreenPropertiesWindow() override { log.push_back("full screen properties"); }
    void ShowFillProperties() override { log.push_back("fill properties"); }
    // The request is logged in either case; the answer is the same flag that HasSidePanel returns,
    // so the two cannot disagree.
    bool SetSidePanelTab(int tab) override
    {
        log.push_back("tab " + std::to_string(tab));
        return sidePanel;
    }
    // Opens no dialog. An unset promptAnswer is an invalid QColor, which is also what QColorDialog
    // returns when the user cancels.
    QColor PromptForColor(QWidget*, const QColor& initial) override
    {
        promptedWith = initial;
        return promptAnswer;
    }
    void DisplayHelpTopic(int topic) override { log.push_back("help " + std::to_string(topic)); }

    // Board service and tools.
    std::shared_ptr<IBoardServiceFacades> CreateBoardServiceFacades() override { return facades; }
    // Returns the same converter on each call, just as the facades are shared, so a test can
    // script it before the view asks for it.
    boost::shared_ptr<CBoardToTool> CreateToolConverter(IBoardServiceFacades&) override { return converter; }
    void HideSideDock() override { log.push_back("hide side dock"); }
    bool HasSidePanel() override { return sidePanel; }
    void PropertiesToolChanged(TOOL tool, int pointer) override
    {
        log.push_back("properties tool " + std::to_string(tool) + " " + std::to_string(pointer));
    }
    void MainToolBarToolChanged(TOOL tool, int pointer) override
    {
        log.push_back("toolbar tool " + std::to_string(tool) + " " + std::to_string(pointer));
    }
    const void* CurrentContextualToolbar() override { return contextual; }
    // The address of contextualShowing is used merely as a non-null marker for some toolbar being
    // current. It is the same for each tool, so a test has to read the log to learn which tool was
    // asked for.
    void ShowContextualToolbar(TOOL tool) override
    {
        contextualShowing = true;
        contextual = &contextualShowing;
        log.push_back("show contextual " + std::to_string(tool));
    }

    // Custom tool menus: plain menus; entries carry their picture's size.
    QMenu* NewToolMenu(QWidget* parent) override { return new QMenu(parent); }
    // QMenu::addAction does not take ownership of an existing action, so the entry belongs to
    // parent and lives as long as it does. The picture itself is not kept; its size is stored as a
    // property for the test to read.
    QAction* AddToolMenuEntry(QMenu* menu, const QPixmap& picture, QObject* parent) override
    {
        QAction* entry = new QAction(parent);
        entry->setCheckable(true);
        entry->setProperty("pictureSize", picture.size());
        menu->addAction(entry);
        return entry;
    }
    // A separator has no picture, so it is refused and its properties stay unchanged.
    bool SetToolMenuEntryPicture(QAction* entry, const QPixmap& picture) override
    {
        if (entry->isSeparator())
            return false;
        // Before the first redraw the property is unset and reads as 0, so the count goes 0, 1, 2
        // and so on without being set up in AddToolMenuEntry.
        entry->setProperty("redrawn", entry->property("redrawn").toInt() + 1);
        entry->setProperty("pictureSize", picture.size());
        return true;
    }

    // In-place text editing.
    void PauseClearToolAssignments() override { log.push_back("pause tool clearing"); }
    QMenu* TextMenu() override { return textMenu; }
    // Records whether a service came along without using it, so a test can check that the end of
    // editing passes an empty one.
    void TextEditSelectionChanged(const CComPtr<IRichEditWrapper>& service) override
    {
        log.push_back(service ? "text selection" : "text selection, no service");
    }

    // Empty before the first CreatePage, so a test should check it before use when the view may
    // not have made a page.
    boost::shared_ptr<CFakeViewPage> lastPage() const { return pages.empty() ? nullptr : pages.back(); }

    std::vector<boost::shared_ptr<CFakeViewPage>> pages;
    tagWBStrings lastStrings;
    // Copied into a page when it is made, so a change affects later pages and not those already in
    // the list.
    float pageZoom = 1.0f;
    QMenu* textMenu = nullptr;
    bool themeMode = false;
    bool autoHide = false;
    bool contextualShowing = false;
    QMimeData selection;
    std::vector<std::string> log;

    const QMimeData* clipboard = nullptr;
    bool supported = true;
    std::vector<int> copied;
    std::vector<ANNOTATION_ID> pasteIds;
    HRESULT pasteAnswer = S_OK;
    COrvelFilePath themeItem;
    bool mainFullScreen = false;
    bool sidePanel = false;
    QColor promptedWith;
    QColor promptAnswer;
    const void* contextual = nullptr;
    std::shared_ptr<CFakeBoardFacades> facades = std::make_shared<CFakeBoardFacades>();
    // Holds no tool at first, so conversions fail with -1 until a test sets converter->tool.
    boost::shared_ptr<CFakeToolConverter> converter = boost::shared_ptr<CFakeToolConverter>(new CFakeToolConverter());
};
