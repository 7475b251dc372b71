// Fakes around the widget bridge and browser layers: Flash objects with a
// player id, a scripted pen verdict and a drop face; browser objects with a
// host and a delegate; a working folder that records what it is asked to
// import; and the page they sit on. The bridge's components are in
// BridgeComponentFakes.h.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../../Source/Libraries/libFoliosetDocument/tests/NullToolManager.h"
#include "../../libAnnotation/tests/TempFileManagerStub.h"
#include "AnnotationKinds.h"
#include "BridgeComponentFakes.h"
#include "CreationLayerTestSupport.h"
#include "DragDropLayer.h"
#include "IAnnotationBrowserDelegate.h"
#include "IAnnotationBrowserHost.h"
#include "IDropTargetAnnotation.h"
#include "IFlashAnnotation.h"
#include "ziphelper.h"

namespace bridgefakes {

inline CAtlString Wide(const std::string& text)
{
    return CAtlString(text.c_str());
}

// A Flash object: its bounds are its movie area (hit 0x400 inside), it
// answers a player id, takes pen input and consumes the stroke when told,
// and records every message it receives.
class CMovie : public CBox, public IFlashAnnotation, public IDropTargetAnnotation
{
public:
    CMovie(int player, RectF bounds, ANNOTATION_TYPE type = ANNOTATION_FLASH) : CBox(bounds, type), player(player) {}

    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IFlashAnnotation) {
            *out = static_cast<IFlashAnnotation*>(this);
            AddRef();
            return S_OK;
        }
        if (riid == UUID_IDropTargetAnnotation && offersDrop) {
            *out = static_cast<IDropTargetAnnotation*>(this);
            AddRef();
            return S_OK;
        }
        return CBox::QueryInterface(riid, out);
    }
    ULONG AddRef() override { return CBox::AddRef(); }
    ULONG Release() override { return CBox::Release(); }

    HITTEST HitTestAnnotationAgainstPoint(PointF point, float, unsigned long long, CAtlString&) override
    {
        const RectF& r = m_boundingRect;
        const bool inside = point.X >= r.X && point.X < r.X + r.Width && point.Y >= r.Y && point.Y < r.Y + r.Height;
        return HITTEST(inside ? 0x400ULL : HITTEST_NOTHING);
    }

    // IFlashAnnotation
    COrvelFilePath GetTempFilePath() override { return COrvelFilePath(); }
    HRESULT DrawGalleryThumbnail(const boost::shared_ptr<SDGraphicsContext>&) override { return S_OK; }
    int GetEnhancedFlashID() override { return player; }
    // Stage units are page units offset by the object's position.
    PointF ConvertFlashPointToDocPoint(float x, float y, float, bool asPoint, bool) override
    {
        if (!asPoint)
            return PointF(x * stageScale, y * stageScale);
        return PointF(m_boundingRect.X + x * stageScale, m_boundingRect.Y + y * stageScale);
    }
    HRESULT GetFlashScreenSnapper(RectF area, COrvelFilePath& file, float) override
    {
        captures.push_back(area);
        if (captureFile.empty())
            return E_FAIL;
        QFile out(QString::fromStdString(captureFile));
        out.open(QIODevice::WriteOnly);
        out.write("png");
        file = COrvelFilePath(Wide(captureFile));
        return S_OK;
    }
    bool isFlashAreaWaitingForDrop(CAtlString& type, COrvelFilePathArray& files) override
    {
        log.push_back("waiting? " + Narrow(type));
        if (!declined)
            return false;
        for (const std::string& file : declinedFiles)
            files.Add(COrvelFilePath(Wide(file)));
        return true;
    }
    void OnSendDesktopBounds(int id, RectF desktop, RectF movie) override
    {
        log.push_back("bounds " + std::to_string(id) + " " + Rect(desktop) + " " + Rect(movie));
    }
    void OnLanguageChanged(CAtlString const& code) override { log.push_back("language " + Narrow(code)); }
    bool AcceptsPenInput() override { return acceptsPen; }
    bool IsEventConsumed() override { return consumed; }
    void ResetEventConsumedToFalse() override { log.push_back("reset"); }
    void OnPenDown(tagPOINT p, CAtlString const& r, CAtlString const& g, CAtlString const& b, CAtlString const& w,
                   long code, long pointer, long low, float) override
    {
        log.push_back("down " + Point(p) + " " + Narrow(r) + "," + Narrow(g) + "," + Narrow(b) + " w" + Narrow(w) +
                      Ids(code, pointer, low));
    }
    void OnPenMove(tagPOINT p, long code, long pointer, long low, float) override
    {
        log.push_back("move " + Point(p) + Ids(code, pointer, low));
    }
    void OnPenUp(tagPOINT p, long code, long pointer, long low, float) override
    {
        log.push_back("up " + Point(p) + Ids(code, pointer, low));
    }
    void OnPenSelect(CAtlString const& r, CAtlString const& g, CAtlString const& b, CAtlString const& w,
                     CAtlString const& a, long code, long pointer, long low) override
    {
        log.push_back("select " + Narrow(r) + "," + Narrow(g) + "," + Narrow(b) + " w" + Narrow(w) + " a" +
                      Narrow(a) + Ids(code, pointer, low));
    }
    void OnFlashEraser(long pointer, long low) override
    {
        log.push_back("eraser " + std::to_string(pointer) + " " + std::to_string(low));
    }
    void OnFlashNoTool(long pointer, long low) override
    {
        log.push_back("no tool " + std::to_string(pointer) + " " + std::to_string(low));
    }

    // IDropTargetAnnotation
    HRESULT OnDragEnter(FSK_DRAG_TYPE type, tagPOINT const& p, float) override
    {
        log.push_back("enter " + std::to_string(type) + " " + Point(p));
        return S_OK;
    }
    HRESULT OnDragOver(tagPOINT const& p, float) override
    {
        log.push_back("over " + Point(p));
        return S_OK;
    }
    HRESULT OnDragLeave() override
    {
        log.push_back("leave");
        return S_OK;
    }
    HRESULT OnDragDrop(FSK_DRAG_TYPE type, COrvelFilePathArray const& files, tagPOINT const& p, float) override
    {
        log.push_back("drop " + std::to_string(type) + " " + std::to_string(files.GetCount()) + " " + Point(p));
        return dropAnswer;
    }
    bool SupportsDnDType(FSK_DRAG_TYPE type) override { return type == supportedType; }
    bool IsDragAndDropAware() override { return dropAware; }
    void getTempDir(COrvelDirectoryPath* folder) override
    {
        if (!tempDir.empty())
            *folder = COrvelDirectoryPath(Wide(tempDir));
    }

    static std::string Point(tagPOINT p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }
    static std::string Rect(RectF r)
    {
        return "(" + std::to_string(int(r.X)) + "," + std::to_string(int(r.Y)) + "," + std::to_string(int(r.Width)) +
               "," + std::to_string(int(r.Height)) + ")";
    }
    static std::string Ids(long code, long pointer, long low)
    {
        return " [" + std::to_string(code) + " " + std::to_string(pointer) + " " + std::to_string(low) + "]";
    }

    int player;
    bool acceptsPen = true;
    bool consumed = false;
    bool offersDrop = true;
    bool dropAware = true;
    FSK_DRAG_TYPE supportedType = FSK_DRAG_IMAGE;
    HRESULT dropAnswer = S_OK;
    bool declined = false;
    std::vector<std::string> declinedFiles;
    float stageScale = 1.0f;
    std::string tempDir;
    std::string captureFile;
    std::vector<RectF> captures;
    std::vector<std::string> log;
};

// The web view of a browser object.
class CBrowserView : public IAnnotationBrowserDelegate
{
public:
    void NavigateTo(const std::string&) override {}
    void OnKeyDown(unsigned key, unsigned, unsigned, unsigned) override { calls.push_back("key down " + std::to_string(key)); }
    void OnKeyUp(unsigned key, unsigned) override { calls.push_back("key up " + std::to_string(key)); }
    void OnChar(unsigned c, unsigned) override { calls.push_back("char " + std::to_string(c)); }
    void SetFocus(bool focus) override { calls.push_back(focus ? "focus" : "blur"); }
    PFCURSOR CurrentCursor() override { return cursor; }
    int OnMouseUp(PointF const& p, unsigned) override
    {
        calls.push_back("view up " + At(p));
        return 0;
    }
    void OnDoubleClick(PointF const& p, unsigned) override { calls.push_back("double click " + At(p)); }

    static std::string At(PointF p) { return "(" + std::to_string(int(p.X)) + "," + std::to_string(int(p.Y)) + ")"; }

    PFCURSOR cursor = 7;
    std::vector<std::string> calls;
};

// A web-page object: inside its bounds it answers the scripted hit (the
// browsing area unless told otherwise); it passes input to its host face and
// records it.
class CBrowserObject : public CBox, public IAnnotationBrowserHost
{
public:
    explicit CBrowserObject(RectF bounds) : CBox(bounds, ANNOTATION_URL) {}

    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IAnnotationBrowserHost) {
            *out = static_cast<IAnnotationBrowserHost*>(this);
            AddRef();
            return S_OK;
        }
        return CBox::QueryInterface(riid, out);
    }
    ULONG AddRef() override { return CBox::AddRef(); }
    ULONG Release() override { return CBox::Release(); }

    HITTEST HitTestAnnotationAgainstPoint(PointF point, float, unsigned long long, CAtlString&) override
    {
        const RectF& r = m_boundingRect;
        const bool inside = point.X >= r.X && point.X < r.X + r.Width && point.Y >= r.Y && point.Y < r.Y + r.Height;
        return HITTEST(inside ? hit : HITTEST_NOTHING);
    }
    HRESULT GetProperty(CAnnProp* property) override
    {
        if (property->GetPropertyID() == PROPERTYID(158)) {
            static_cast<CStringProp*>(property)->m_value = Wide(shownAddress);
            return S_OK;
        }
        return CBox::GetProperty(property);
    }

    bool SetBrowserDelegate(const boost::shared_ptr<IAnnotationBrowserDelegate>& d) override
    {
        view = d;
        return true;
    }
    boost::shared_ptr<IAnnotationBrowserDelegate> GetDelegate() override { return view; }
    int OnMouseDown(PointF const& p, unsigned) override
    {
        calls.push_back("down " + CBrowserView::At(p));
        return 0;
    }
    void OnMouseMove(PointF const& p, unsigned) override { calls.push_back("move " + CBrowserView::At(p)); }
    int OnMouseUp(PointF const& p, unsigned) override
    {
        calls.push_back("up " + CBrowserView::At(p));
        return upAnswer;
    }
    void OnMouseWheel(PointF const& p, int delta, unsigned) override
    {
        calls.push_back("wheel " + CBrowserView::At(p) + " " + std::to_string(delta));
    }
    void OnMultiPointContact(AnnotationContactList const& contacts) override { lists.push_back(contacts); }

    unsigned long long hit = 0x200;
    int upAnswer = 0;
    std::string shownAddress = "http://example.org/now";
    boost::shared_ptr<IAnnotationBrowserDelegate> view;
    std::vector<std::string> calls;
    std::vector<AnnotationContactList> lists;
};

// The working folder's import: records each file it is asked to import and,
// for a gallery item, the package's entries and page file; makes one box of
// the given size per file unless told to make nothing.
class CImportFolder : public CTempFileManagerStub
{
public:
    COrvelFilePath GetPathNameForToken(const CAtlString&) override { return COrvelFilePath(); }
    COrvelFilePath CreateAbsoluteFilePathFromToken(const CAtlString&) override { return COrvelFilePath(); }
    HRESULT CopyFileToWorkingSet(const COrvelFilePath&, const CAtlString&, CAtlString&) override { return E_FAIL; }
    COrvelDirectoryPath GetImagesDirectoryPath() override { return COrvelDirectoryPath(); }
    HRESULT CreateAnnotationsOnFiles(const COrvelFilePathArray& files, CAnnotationArray& objects) override
    {
        for (size_t i = 0; i < files.GetCount(); ++i) {
            const std::string path = Narrow(files[i].GetFilePathString());
            imported.push_back(path);
            if (files[i].GetFileExtension().CompareNoCase(L".galleryitem") == 0)
                ReadPackage(files[i]);
            if (makesObjects)
                objects.Add(MakeBox(RectF(0, 0, width, height)));
        }
        return S_OK;
    }

    void ReadPackage(const COrvelFilePath& package)
    {
        QTemporaryDir unpacked;
        CZipHelper::UnzipToFolder(package, COrvelDirectoryPath(Wide(unpacked.path().toStdString())));
        entries.clear();
        QDirIterator it(unpacked.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            entries.push_back(QDir(unpacked.path()).relativeFilePath(it.next()).toStdString());
        std::sort(entries.begin(), entries.end());
        QFile page(unpacked.path() + "/page0.svg");
        page.open(QIODevice::ReadOnly);
        pageText = page.readAll().toStdString();
    }

    bool makesObjects = true;
    float width = 300.0f;
    float height = 100.0f;
    std::vector<std::string> imported;
    std::vector<std::string> entries;
    std::string pageText;
};

// Tools as scripted: one per pointer (the current one for the others) and
// the pen's settings.
class CScriptedTools : public CNullToolManager
{
public:
    TOOL GetCurrentTool() override { return current; }
    TOOL GetCurrentTool(POINTER_ID pointer) override
    {
        auto found = perPointer.find(pointer);
        return found == perPointer.end() ? current : found->second;
    }
    HRESULT GetCurrentToolProperty(CAnnProp* property) override { return Answer(property); }
    HRESULT GetCurrentToolProperty(POINTER_ID, CAnnProp* property) override { return Answer(property); }

    HRESULT Answer(CAnnProp* property)
    {
        if (CColorProp* colour = dynamic_cast<CColorProp*>(property))
            colour->m_value = this->colour;
        else if (CDashStyleProp* dash = dynamic_cast<CDashStyleProp*>(property))
            dash->m_value = this->dash;
        else if (CLongProp* value = dynamic_cast<CLongProp*>(property))
            value->m_value = property->GetPropertyID() == PROPERTYID(3) ? width : alpha;
        else
            return E_UNEXPECTED;
        return S_OK;
    }

    TOOL current = TOOL(0);
    std::map<POINTER_ID, TOOL> perPointer;
    ULONG colour = 0;
    LONG width = 3;
    LONG alpha = 255;
    eSDDashStyle dash = eSDDashStyle(0);
};

// The layer below: records what reaches it and answers with marks of its own.
class CRecordingLayer : public CPageLayer
{
public:
    CRecordingLayer() : CPageLayer(L"recorder", nullptr, NULL_PAGE_LAYER) {}

    HRESULT OnMultiPointContact(const Context&, WhiteboardPage::ContactList& list) override
    {
        std::vector<WhiteboardPage::Contact> copy;
        for (int i = 0; i < list.GetCount(); ++i)
            copy.push_back(list.GetAt(i));
        lists.push_back(copy);
        return S_OK;
    }
    HRESULT OnDoubleClick(tagPOINT point) override
    {
        events.push_back("double click " + CMovie::Point(point));
        return S_OK;
    }
    HRESULT OnChar(unsigned c, unsigned) override { return Note("char " + std::to_string(c)); }
    HRESULT OnKeyDown(unsigned key, unsigned, unsigned, unsigned) override
    {
        return Note("key down " + std::to_string(key));
    }
    HRESULT OnKeyUp(unsigned key, unsigned) override { return Note("key up " + std::to_string(key)); }
    HRESULT CreateFromChar(tagPOINT, unsigned c, unsigned) override { return Note("create " + std::to_string(c)); }
    HRESULT OnWheelMouse(const Context&, int, unsigned, CPoint) override
    {
        Note("wheel");
        return 5;
    }
    HRESULT SetCursor(POINTER_ID, const boost::shared_ptr<IPlatformServices>&, tagPOINT) override
    {
        return Note("cursor");
    }
    bool WantGesture(WhiteboardPage::Contact, POINTER_ID) override
    {
        Note("gesture");
        return true;
    }
    void OnCurrentToolChanged(TOOL tool, POINTER_ID pointer) override
    {
        Note("tool " + std::to_string(tool) + " " + std::to_string(pointer));
    }
    bool OnDragOver(FSK_DRAG_TYPE, bool, tagPOINT point) override
    {
        Note("drag over " + CMovie::Point(point));
        return true;
    }
    bool IsDropOnContainer(FSK_DRAG_TYPE, tagPOINT) override
    {
        Note("container?");
        return false;
    }
    HRESULT HandleDropOnContainer(FSK_DRAG_TYPE, tagPOINT point, COrvelFilePathArray const&, bool,
                                  POINTER_ID) override
    {
        Note("drop " + CMovie::Point(point));
        return 7;
    }
    HRESULT OnAnnotationsDragOver(WhiteboardPage::Contact const&, WhiteboardPageLayers::DraggingInfo const&) override
    {
        Note("objects over");
        return 9;
    }
    HRESULT OnAnnotationsDragDropped(WhiteboardPage::Contact const&, WhiteboardPageLayers::DraggingInfo const&,
                                     DRAGANDDROPACTION&) override
    {
        Note("objects dropped");
        return 11;
    }

    HRESULT Note(const std::string& event)
    {
        events.push_back(event);
        return S_OK;
    }

    std::vector<std::vector<WhiteboardPage::Contact>> lists;
    std::vector<std::string> events;
};

class CBridgeDocument : public CCreationDocument
{
public:
    ITempFileManager* GetTempFileManager() override { return &files; }
    CImportFolder files;
};

// The page as both layers see it.
class CBridgeHost : public CCreationHost
{
public:
    boost::shared_ptr<CPageLayer> GetTopPageLayer() override { return top; }
    boost::shared_ptr<CDragDropLayer> DragDropLayer() override { return dragDrop; }
    float GetRawZoom() override { return zoom; }
    HRESULT InvokeOnScreenKeyboard() override
    {
        ++keyboards;
        return S_OK;
    }
    // Window points are twice the page points, a little to the right.
    PointF ConvertFromThisPageDocToWindowCoords(const PointF& point) override
    {
        return PointF(point.X * 2 + 0.75f, point.Y * 2 + 0.75f);
    }
    DRAGANDDROPACTION InvokeDragAndDrop(CAnnotationArray& objects, POINTER_ID pointer) override
    {
        for (size_t i = 0; i < objects.GetCount(); ++i)
            systemDrags.push_back({objects[i], pointer});
        return DRAGANDDROPACTION_NONE;
    }
    HRESULT ConvertAnnotationsToOrvelFileArray(const CAnnotationArray&, POINTER_ID, COrvelFilePathArray& files,
                                               boost::shared_ptr<CExternalDataConverter>&) override
    {
        for (const std::string& file : convertedFiles)
            files.Add(COrvelFilePath(Wide(file)));
        return conversionAnswer;
    }

    struct SystemDrag {
        CComPtr<IAnnotation4Base> object;
        POINTER_ID pointer;
    };
    boost::shared_ptr<CPageLayer> top;
    boost::shared_ptr<CDragDropLayer> dragDrop;
    float zoom = 1.0f;
    int keyboards = 0;
    std::vector<SystemDrag> systemDrags;
    std::vector<std::string> convertedFiles;
    HRESULT conversionAnswer = S_OK;
};

// A page with a real document, model and editing controller, scripted tools
// and the recording layer below the layer under test.
class BridgePageFixture : public ::testing::Test
{
protected:
    BridgePageFixture()
    {
        EnsureWhiteboardTestEnvironment();
        RegisterBuiltInAnnotationKinds();
        document->pages->controller = controller;
        host.document = document;
        host.model = model;
        host.controller = controller;
        document->GetNotifier()->RefreshScreen.addEventListener(
            [this](PAGE_ID, tagRECT rect) { redraws.push_back(CRect(rect)); }, ListenerPriority::Normal);
    }

    // Puts the object on top of the page; answers its id.
    ANNOTATION_ID Place(IAnnotation4Base* object)
    {
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, model->GetForegroundAnnotationCount() + 1, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    }
    template <class T>
    CComPtr<T> Placed(T* object)
    {
        CComPtr<T> held = Own(object);
        Place(held);
        return held;
    }
    static RectF PositionOf(IAnnotation4Base* object)
    {
        RectF position;
        object->get_RawPosition(&position);
        return position;
    }

    boost::shared_ptr<CBridgeDocument> document{new CBridgeDocument()};
    boost::shared_ptr<CCreationPageModel> model{new CCreationPageModel(document.get(), L"page0.svg", L"Page 1")};
    boost::shared_ptr<CCreationPageController> controller{new CCreationPageController(document.get(), model)};
    boost::shared_ptr<CScriptedTools> tools{new CScriptedTools()};
    boost::shared_ptr<CRecordingLayer> below{new CRecordingLayer()};
    CBridgeHost host;
    std::vector<CRect> redraws;
};

} // namespace bridgefakes
