// A page for the foreground layer's contacts and drags: the real document,
// page model, editing controller, undo manager and drag-and-drop layer; a
// working folder whose learning objects and tokens answer as told; objects
// with buttons (link, sound, learning object, information, disguise) that
// copy themselves as real shapes; a host that records the view services the
// clicks call; and a layer below that records what the foreground passes on.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "../../libAnnotation/tests/TempFileManagerStub.h"
#include "DragDropLayer.h"
#include "ForegroundLayer.h"
#include "SelectionLayersTestSupport.h"
#include "annotationhelper.h"
#include "createorvelxmlwriter.h"

inline std::string Narrowed(const CAtlString& text)
{
    // The narrow temporary lives until the end of the full expression, so its characters are
    // copied into the result before it goes.
    return std::string(CAtlStringA(text.GetString()).GetString());
}

// Hands out learning objects and tokens as told; copies files in as "copied:<name>".
class CForegroundFolder : public CTempFileManagerStub
{
public:
    // Looks the token up in paths, which a test fills beforehand; a token not listed there gives
    // an empty path.
    COrvelFilePath GetPathNameForToken(const CAtlString& token) override
    {
        auto found = paths.find(Narrowed(token));
        return found == paths.end() ? COrvelFilePath() : COrvelFilePath(CAtlString(found->second.c_str()));
    }
    COrvelFilePath CreateAbsoluteFilePathFromToken(const CAtlString&) override { return COrvelFilePath(); }
    // Records the source's full path but builds the token from its file name alone: a source whose
    // file name is a.png gives "copied:a.png". Nothing is really copied.
    HRESULT CopyFileToWorkingSet(const COrvelFilePath& source, const CAtlString&, CAtlString& token) override
    {
        copied.push_back(Narrowed(source.GetFilePathString()));
        token = CAtlString(L"copied:") + source.GetFileName();
        return S_OK;
    }
    COrvelDirectoryPath GetImagesDirectoryPath() override { return COrvelDirectoryPath(); }
    HRESULT UnpackLearningObject(const COrvelFilePath& file, CAtlArray<CAtlString>& tokens) override
    {
        unpacked.push_back(Narrowed(file.GetFilePathString()));
        // The addresses are handed over whatever unpackResult is, so a test can pair a failure
        // with tokens, or success with none.
        for (const std::string& address : addresses)
            tokens.Add(CAtlString(address.c_str()));
        return unpackResult;
    }

    std::map<std::string, std::string> paths;
    std::vector<std::string> addresses;
    HRESULT unpackResult = S_OK;
    std::vector<std::string> unpacked;
    std::vector<std::string> copied;
};

class CForegroundDocument : public CCreationDocument
{
public:
    // The folder is a member of the document, so callers get a pointer that is good only while the
    // document lives and must not delete it.
    ITempFileManager* GetTempFileManager() override { return &folder; }
    CForegroundFolder folder;
};

// Buttons inside the object's top-left corner: a hit test that asks for a
// button's bit finds it there (with its text); elsewhere inside, the body.
// Copies are real shapes (compasses for a compass) of the same bounds.
class CButtoned : public CSelectable
{
public:
    using CSelectable::CSelectable;

    HITTEST HitTestAnnotationAgainstPoint(PointF p, float zoom, unsigned long long flags, CAtlString& text) override
    {
        const RectF& r = m_boundingRect;
        // The near edges belong to the corner and the far ones do not: with bounds starting at
        // 100, 100 the point 109, 109 is in it and 110, 109 is not.
        const bool corner = p.X >= r.X && p.X < r.X + 10 && p.Y >= r.Y && p.Y < r.Y + 10;
        // A button of 0 means the object has none. When the caller's flags lack the button's bit,
        // the corner counts as part of the body, and text is left to the base class.
        if (corner && button != 0 && (flags & button) != 0) {
            text = CAtlString(buttonText.c_str());
            return HITTEST(button);
        }
        return CSelectable::HitTestAnnotationAgainstPoint(p, zoom, flags, text);
    }
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override
    {
        const char* element = GetAnnotationType() == ANNOTATION_TYPE(34) ? "compass" : "rect";
        // The link tag is opened before the element and closed after it, so that it encloses the
        // shape; both calls get the same mode, writer and page.
        WriteStartLinkTagIfNeeded(mode, writer, page);
        writer->startElement(element);
        const RectF& r = m_boundingRect;
        // std::to_string writes a float with six decimals, so 100 is saved as 100.000000.
        writer->WriteTextAttribute("x", std::to_string(r.X).c_str());
        writer->WriteTextAttribute("y", std::to_string(r.Y).c_str());
        writer->WriteTextAttribute("width", std::to_string(r.Width).c_str());
        writer->WriteTextAttribute("height", std::to_string(r.Height).c_str());
        // Has to stand between startElement and endElement, as the attributes it adds belong to
        // the element that is open.
        AddAttributes(mode, writer);
        writer->endElement(element);
        WriteEndLinkTagIfNeeded(mode, writer, page);
        return S_OK;
    }
    int GesturesWanted(PointF, float) override { return wantsGestures ? 1 : 0; }

    // One bit of the hit test flags, which is also the value the hit test returns for the corner.
    unsigned long long button = 0;
    std::string buttonText;
    bool wantsGestures = true;
};

class CForegroundHost : public CSelectionHost
{
public:
    // This and the next method ask the fixture's real controller, so the layer sees the same
    // selections that the tests change through it.
    boost::shared_ptr<INotePageSelection> GetSelPtrForAnnotation(ANNOTATION_ID id) override
    {
        return controller->GetPageSelectionForAnnotation(id);
    }
    boost::shared_ptr<INotePageSelection> GetInputTypeSelPtr(POINTER_ID pointer) override
    {
        return controller->GetPageSelectionForInputType(pointer);
    }
    boost::shared_ptr<CDragDropLayer> DragDropLayer() override { return dragDrop; }
    boost::shared_ptr<CPageLayer> GetTopPageLayer() override { return top; }
    CAtlArray<ANNOTATION_ID>* GetIDsOfDraggedAnnotations() override
    {
        // Before a drag-and-drop layer is set, the host's own list answers, so the caller gets a
        // valid pointer either way.
        return dragDrop ? dragDrop->GetIDsOfDraggedAnnotations() : &dragged;
    }
    HRESULT OnPanelCommand(ANNOTATION_ID id, const CAtlString& command) override
    {
        // For id 7 and the command nextquestion this records "panel command 7 nextquestion"; tests
        // compare such lines word for word, so the format is part of what they rely on.
        calls.push_back("panel command " + std::to_string(id) + " " + Narrowed(command));
        return S_OK;
    }
    HRESULT OnPanelVariableChanged(ANNOTATION_ID id, const CAtlString& name, const CAtlString& oldValue,
                                   const CAtlString& newValue) override
    {
        // The old value keeps its place even when empty, which leaves two spaces in a row.
        calls.push_back("panel variable " + std::to_string(id) + " " + Narrowed(name) + " " + Narrowed(oldValue) +
                        " " + Narrowed(newValue));
        return S_OK;
    }
    HRESULT ActivateHyperlink(CAtlString& link) override
    {
        calls.push_back("link " + Narrowed(link));
        return S_OK;
    }
    HRESULT ActivateHyperlinkOnTimer(const CAtlString& link) override
    {
        // A prefix of its own lets a test tell a link followed on the timer from one followed at
        // once.
        calls.push_back("timed link " + Narrowed(link));
        return S_OK;
    }
    void OnSoundClicked(ANNOTATION_ID id, const COrvelFilePath& sound) override
    {
        calls.push_back("sound " + std::to_string(id) + " " + Narrowed(sound.GetFilePathString()));
    }
    HRESULT ShowUnableToOpenLearningObjectDialog() override
    {
        calls.push_back("learning object error");
        return S_OK;
    }
    HRESULT ShowThemeInformationDialog() override
    {
        calls.push_back("theme information");
        return S_OK;
    }
    // Counts the requests without noting which object each was for.
    void InvalidateAnnotation(IAnnotation4Base*) override { ++invalidated; }

    // The foreground layer is given this as a raw pointer, so the host's reference is what the
    // fixture relies on to keep it alive.
    boost::shared_ptr<CDragDropLayer> dragDrop;
    boost::shared_ptr<CPageLayer> top;
    std::vector<std::string> calls;
    int invalidated = 0;
};

// Records what the foreground passes on, and answers as the layers below.
class CBelowForeground : public CPageLayer
{
public:
    CBelowForeground() : CPageLayer(L"below", nullptr, NULL_PAGE_LAYER) {}
    HRESULT OnMultiPointContact(const Context&, WhiteboardPage::ContactList& contacts) override
    {
        // Contacts are added in the order they arrive and are not cleared between calls, so seen
        // holds the whole sequence of a test.
        for (int i = 0; i < contacts.GetCount(); ++i)
            seen.push_back(contacts.GetAt(i));
        return S_OK;
    }
    // The handlers here that return a number each use a different one, from 5 to 9, so a test can
    // tell which of them answered and that the foreground passed the result on unchanged.
    HRESULT OnRButtonDown(POINTER_ID, unsigned, PointF) override { return 8; }
    HRESULT OnDoubleClick(tagPOINT) override { return 7; }
    HRESULT SetCursor(POINTER_ID, const boost::shared_ptr<IPlatformServices>&, tagPOINT) override { return 9; }
    bool WantGesture(WhiteboardPage::Contact, POINTER_ID) override { return true; }
    bool WantDragStart(tagPOINT, POINTER_ID) override { return belowWantsDrag; }
    bool OnDragOver(FSK_DRAG_TYPE, bool, tagPOINT) override { return true; }
    HRESULT HandleDropOnContainer(FSK_DRAG_TYPE, tagPOINT, COrvelFilePathArray const&, bool, POINTER_ID) override
    {
        // Counted as well as answered, so a test can also check that a drop did not get this far.
        ++drops;
        return 6;
    }
    bool IsDropOnContainer(FSK_DRAG_TYPE, tagPOINT) override { return false; }
    HRESULT OnAppActive(bool active) override
    {
        activations.push_back(active);
        return 5;
    }
    std::vector<WhiteboardPage::Contact> seen;
    std::vector<bool> activations;
    // False unless a test sets it, so by default a drag start that the foreground wants cannot be
    // mistaken for one wanted below.
    bool belowWantsDrag = false;
    int drops = 0;
};

// The pen's colour and the pointers that are down, for the whole process.
class CForegroundTools : public CSelectionToolManager
{
public:
    HRESULT GetToolProperty(CAnnProp* property, TOOL tool) override
    {
        // The cast below is sound only because the property id has been checked first; other tools
        // and properties get E_NOTIMPL and are left untouched.
        if (tool == TOOL(1) && property->GetPropertyID() == PROPID_LINECOLOR) {
            static_cast<CColorProp*>(property)->m_value = penColour;
            return S_OK;
        }
        return E_NOTIMPL;
    }
    PointerContactStateMap GetPointerContactStateMap() override { return states; }
    ULONG penColour = 0x0000FFu;
    PointerContactStateMap states;
};

class ForegroundFixture
    : public SelectionPageFixture<CForegroundTools, CForegroundDocument, CForegroundHost, CButtoned>
{
protected:
    void SetUp() override
    {
        SelectionPageFixture::SetUp();
        // Must come before Build, which hands this layer to the foreground layer.
        host.dragDrop.reset(new CDragDropLayer(tools, nullptr, &host, NULL_PAGE_LAYER, false));
        Build(false);
        // Keeps the ids of clicked objects in the order of the clicks and ignores the page. The
        // listener holds a pointer to the fixture, where the list lives.
        document->GetNotifier()->AnnotationClicked.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id) { clicked.push_back(id); }, ListenerPriority::Normal);
    }
    void TearDown() override
    {
        // The layer goes first, while the host, the tools and the page it was built on are still
        // there.
        layer.reset();
        SelectionPageFixture::TearDown();
    }
    // A test may call this again to get a layer with other restrictions. The new layer is
    // constructed before the old one is destroyed, so for a moment both exist.
    void Build(bool studentRestrictions)
    {
        layer.reset(new CForegroundLayer(nullptr, tools, &host, below, studentRestrictions));
        layer->SetDragDropLayer(host.dragDrop.get());
    }

    // Counts the selection of all users together, not that of one pointer.
    unsigned SelectedCount() { return controller->GetAllUsersPageSelection()->GetCount(); }
    HRESULT Down(float x, float y, POINTER_ID pointer = kPen, uint32_t flags = 0)
    {
        // The context is null for these calls, as it is in Move and Up, and the pointer is the pen
        // unless the test names another.
        return layer->OnSingleContactDown(nullptr, At(x, y, pointer, WhiteboardPage::ContactDown, flags));
    }
    HRESULT Move(float x, float y, POINTER_ID pointer = kPen, uint32_t flags = 0)
    {
        return layer->OnSingleContactMove(nullptr, At(x, y, pointer, WhiteboardPage::ContactMove, flags));
    }
    HRESULT Up(float x, float y, POINTER_ID pointer = kPen, uint32_t flags = 0)
    {
        return layer->OnSingleContactUp(nullptr, At(x, y, pointer, WhiteboardPage::ContactUp, flags));
    }
    // The ids in the page's own order, lowest object first, so a test can check stacking as well
    // as presence.
    std::vector<ANNOTATION_ID> OnPage()
    {
        std::vector<ANNOTATION_ID> ids;
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
            ids.push_back(IdOf(model->GetForegroundAnnotationByIndex(i)));
        return ids;
    }

    // The fixture shares ownership with the layer, so what was recorded here can still be read
    // after the layer has been reset.
    boost::shared_ptr<CBelowForeground> below{new CBelowForeground()};
    boost::shared_ptr<CForegroundLayer> layer;
    std::vector<ANNOTATION_ID> clicked;
};
