// A page for the text-editing layer: the creation layer's page (real
// document, page model, controller and tool manager) with a host that opens
// scripted in-place editors, a counting editor, and small page objects
// (question choices, tables) that the object library does not build yet.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CreationLayerTestSupport.h"
#include "IAnnotation4List.h"
#include "IAnnotation4Table.h"
#include "IAnnotationBrowserHost.h"
#include "IRichEditWrapper.h"
#include "BasicCellProperty.h"
#include "TableShadeProp.h"
#include "TextEditingLayer.h"
#include "TextSpansLinux.h"

// The editor as the view makes it: one reference at birth, which the host
// hands over with it. Counts the editors alive.
class CFakeRichEdit : public IRichEditWrapper
{
public:
    // Every construction and destruction moves the count, so a test can see whether an editor
    // outlived its last reference by comparing the count before and after.
    CFakeRichEdit() { ++alive; }
    ~CFakeRichEdit() override { --alive; }

    // The out pointer is cleared and no reference is added, so a caller that ignores the result
    // finds null. The argument itself must not be null, since it is written unchecked.
    HRESULT QueryInterface(const _GUID&, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override
    {
        // The new count is copied to a local because the object may delete itself next, and
        // reading the member after that would touch freed memory. An editor nobody else referenced
        // goes from 1 to 0 here and is gone before the return.
        const ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }

    bool HitTestAgainstRectTracker(tagPOINT point, bool, CRect* box) override
    {
        // The parameter hides the member of the same name, hence the explicit this. The rectangle
        // is handed out on a miss too. With the default box, point (100, 100) hits, while (300,
        // 150) misses because PtInRect leaves out the right and bottom edges.
        if (box)
            *box = this->box;
        return ::PtInRect(&this->box, point) != 0;
    }
    int HitTestAgainstTextRectTracker(PointF) override { return textRectHit; }
    bool CanUndo() override { return canUndo; }
    bool CanRedo() override { return canRedo; }
    bool Undo() override
    {
        calls.push_back("undo");
        return true;
    }
    bool Redo() override
    {
        calls.push_back("redo");
        return true;
    }
    void Delete() override { calls.push_back("delete"); }
    // The argument is an unsigned number, so the record holds its decimal value: typing 'A' is
    // logged as "char 65", not "char A".
    void CreateFromChar(unsigned character) override { calls.push_back("char " + std::to_string(character)); }
    // Both outputs are optional. The words are returned but kept, so finishing twice gives the
    // same pointer twice; the editor goes away only through Release.
    boost::shared_ptr<CTextProperties> FinishEditingText(CRect* box, float* scale) override
    {
        calls.push_back("finish");
        if (box)
            *box = this->box;
        if (scale)
            *scale = this->scale;
        return text;
    }
    boost::shared_ptr<CTextProperties> CurrentText() override
    {
        // Reading the words leaves a record as well, so a test that compares the whole call list
        // must allow for each read the layer makes.
        calls.push_back("current text");
        return text;
    }
    void MakeNonEmpty() override { calls.push_back("make non-empty"); }
    int SetCursor() override { return cursorAnswer; }
    void HighlightFontToolbar() override { calls.push_back("highlight"); }
    void SetFocus() override { calls.push_back("focus"); }
    void ActivateTextEditing() override { calls.push_back("activate"); }
    // The width is cut to a whole number before it is logged, so 120.7 is recorded as "width 120".
    void ForceManualWidth(float width) override { calls.push_back("width " + std::to_string(int(width))); }
    void ShowTextAt(PointF, float) override {}
    void SelectAll() override { calls.push_back("select all"); }
    void SetInATable(bool on) override { calls.push_back(on ? "in table" : "not in table"); }
    void SetInABrowser(bool on) override { calls.push_back(on ? "in browser" : "not in browser"); }
    void SetShortAnswerNumberFilter(bool on) override { calls.push_back(on ? "numbers only" : "any text"); }
    // What the layer never asks of the editor: neutral answers.
    HRESULT GetSelectedItemsProperty(CAnnProp*) override { return E_NOTIMPL; }
    HRESULT SetControlProperty(const CAnnProp&) override { return S_OK; }
    void MoveRichEditCtrl(int, int) override {}
    void SetFontFace(CAtlString&) override {}
    void SetFontSize(int) override {}
    void SetFontStyleBold(bool) override {}
    void SetFontStyleItalic(bool) override {}
    void SetFontStyleUnderline(bool) override {}
    void SetFontStyleSubscript(bool) override {}
    void SetFontStyleSuperscript(bool) override {}
    void SetTextColor(unsigned long) override {}
    void SetSpellChecking(bool) override {}
    bool ValidNumericResponse() override { return false; }
    CAtlString GetPlainText() override { return CAtlString(); }
    void SetTextLimit(long) override {}
    void SetMathTableNumberFilter(bool) override {}
    void AppendChar(unsigned) override {}
    CRect GetTextEditRect() override { return CRect(0, 0, 0, 0); }
    void DropTextEditRect() override {}
    int TrackBegin(PointF, int, bool) override { return 0; }
    int TrackMove(PointF, int, bool) override { return 0; }
    int TrackEnd(PointF, int, bool) override { return 0; }

    // The teacher types: the editor then holds the words, and the typing is
    // reported as the view reports it to the page.
    void type(boost::shared_ptr<CTextProperties> words)
    {
        // The words are stored before the callback runs, so a layer that asks for the current text
        // while handling the notice already gets the new ones.
        text = std::move(words);
        // An editor created without the host has no callback, and calling an empty std::function
        // would throw.
        if (typed)
            typed();
    }

    // Shared by all editors in the process and not reset here, so an editor leaked by one test
    // still counts in the next.
    static inline int alive = 0;
    // Starts at one for whoever creates the editor. That owner must pass this reference on or
    // release it, not add another.
    ULONG references = 1;
    CRect box{100, 100, 300, 150};
    float scale = 1.0f;
    // What the editor holds; set alone, what it was given to show.
    boost::shared_ptr<CTextProperties> text;
    std::function<void()> typed;
    int textRectHit = -1;
    bool canUndo = false;
    bool canRedo = false;
    int cursorAnswer = 0;
    std::vector<std::string> calls;
};

// A host whose view opens a fake editor over the object; it keeps no
// reference to the editor, only a plain pointer for the test to look at.
class CTextEditingHost : public CCreationHost
{
public:
    // Opens the editor and returns it without telling the layer; the caller learns of it from the
    // return value. The replacement path below builds on this and does its own notifying.
    CComPtr<IRichEditWrapper> StartEditingText(CComPtr<IAnnotation4Base>& object) override
    {
        // Recorded before the refusal check, so refused requests are listed too. The list holds
        // references, which keeps the edited objects alive as long as the host.
        edited.push_back(object);
        if (refuse)
            return CComPtr<IRichEditWrapper>();
        CComPtr<IRichEditWrapper> editor;
        // A plain pointer, valid only while someone holds the editor. After a refused request it
        // still has its earlier value.
        lastEditor = new CFakeRichEdit();
        lastEditor->text = nextText;
        // The callback captures the host, so the host must still exist when the editor types. The
        // layer is looked up at typing time and may therefore be set after the editor was opened.
        lastEditor->typed = [this] {
            if (layer)
                layer->NoteTextTyped();
        };
        // Attach takes over the birth reference without adding one. Plain assignment would raise
        // the count to 2, and the editor would never reach zero.
        editor.Attach(lastEditor);
        return editor;
    }
    // Puts the replacement in the old object's place, as the page does.
    CComPtr<IRichEditWrapper> ReplaceAnnotationAndStartEditing(CComPtr<IAnnotation4Base> const& old,
                                                               CComPtr<IAnnotation4Base>& replacement) override
    {
        CLongProp id(PROPID_ANNOTATIONID);
        old->GetProperty(&id);
        // The index has to be read while the old object is still in the foreground, since it marks
        // the place for the replacement. For the second of three objects it is 1: the old one is
        // taken out, then the new one is put in at 1.
        const int index = model->GetForegroundAnnotationIndex(id.m_value);
        const POINTER_ID all = -1;
        controller->RemoveFromForeground(id.m_value, all);
        const ANNOTATION_ID newId = controller->AddToMasterList(replacement, true);
        // EXPECT_EQ records a failure without stopping, so the editor is still opened when the
        // insertion fails.
        EXPECT_EQ(controller->AddToForeground(newId, static_cast<unsigned>(index), nullptr, all), S_OK);
        CComPtr<IRichEditWrapper> editor = StartEditingText(replacement);
        // The layer is told even when the host refused, in which case the editor it receives is
        // empty.
        if (layer)
            layer->OnTextEditingStarted(editor, replacement, true);
        return editor;
    }
    boost::shared_ptr<INotePageSelection> GetAllUsersSelPtr() override
    {
        return controller->GetAllUsersPageSelection();
    }

    CTextEditingLayer* layer = nullptr;
    CFakeRichEdit* lastEditor = nullptr;
    boost::shared_ptr<CTextProperties> nextText;
    bool refuse = false;
    std::vector<CComPtr<IAnnotation4Base>> edited;
};

// A question choice (or another holder) whose sub-object 1 holds its text.
class CFakeChoice : public CBox, public IAnnotation4List
{
public:
    // The order of the two arguments fixes the indexes: the label is sub-object 0 and the text is
    // sub-object 1.
    CFakeChoice(ANNOTATION_TYPE type, CComPtr<IAnnotation4Base> label, CComPtr<IAnnotation4Base> text)
        : CBox(RectF(100, 100, 200, 40), type)
    {
        members.push_back(label);
        members.push_back(text);
    }
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        // The cast matters with two base classes: the list part lies at its own address inside the
        // object, and a void pointer made from this directly could point at the wrong part. Other
        // interfaces are left to CBox.
        if (riid == UUID_IAnnotation4List) {
            *out = static_cast<IAnnotation4List*>(this);
            AddRef();
            return S_OK;
        }
        return CBox::QueryInterface(riid, out);
    }
    // References taken through the list interface and through the box land on the one counter in
    // CBox, so the object has a single lifetime whichever pointer is held.
    ULONG AddRef() override { return CBox::AddRef(); }
    ULONG Release() override { return CBox::Release(); }
    unsigned GetCount() override { return static_cast<unsigned>(members.size()); }
    CComPtr<IAnnotation4Base> GetSubAnnotationByIndex(unsigned index) override
    {
        return index < members.size() ? members[index] : CComPtr<IAnnotation4Base>();
    }
    unsigned GetIndexForAnnotation(IAnnotation4Base* object) override
    {
        // Objects are matched by address, and the first match wins when one is listed twice. The
        // all-ones result means not found, and RemoveAnnotation relies on it.
        for (unsigned i = 0; i < members.size(); ++i)
            if (members[i].p == object)
                return i;
        return 0xFFFFFFFFu;
    }
    HRESULT RemoveAnnotation(IAnnotation4Base* object) override
    {
        const unsigned at = GetIndexForAnnotation(object);
        // The result 1 differs from S_OK but is not negative, so the SUCCEEDED macro would accept
        // it; compare with S_OK to detect a missing object.
        if (at == 0xFFFFFFFFu)
            return 1;
        members.erase(members.begin() + at);
        return S_OK;
    }
    HRESULT FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>&) override { return E_NOTIMPL; }
    HRESULT InsertAnnotation(IAnnotation4Base* object, int position) override
    {
        // The sign is tested before the cast, which would turn -1 into a huge number. With two
        // members, positions 0 and 1 insert in front of an existing one, while -1, 2 or more
        // append.
        if (position < 0 || static_cast<size_t>(position) >= members.size())
            members.push_back(CComPtr<IAnnotation4Base>(object));
        else
            members.insert(members.begin() + position, CComPtr<IAnnotation4Base>(object));
        return S_OK;
    }
    HRESULT InsertAnnotations(IAnnotation4List*) override { return E_NOTIMPL; }
    HRESULT InsertAnnotation2(IAnnotation4Base* object, int position) override
    {
        return InsertAnnotation(object, position);
    }
    HRESULT RemoveAll() override
    {
        members.clear();
        return S_OK;
    }
    CComPtr<IAnnotation4Base> GetSubAnnotationByPoint(PointF, float, unsigned long long, HITTEST*,
                                                      ANNOTATION_TYPE) override
    {
        return CComPtr<IAnnotation4Base>();
    }
    HRESULT RecalculateBoundingRect(bool) override { return S_OK; }
    bool HasAnnotation(ANNOTATION_ID) override { return false; }

    std::vector<CComPtr<IAnnotation4Base>> members;
};

// A table of scripted cells: the shade and cell at any point, and one
// selected cell whose content and rectangle it answers.
class CFakeTable : public CBox, public IAnnotation4Table
{
public:
    CFakeTable() : CBox(RectF(50, 50, 400, 200), ANNOTATION_TYPE(15)) {}
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IAnnotation4Table) {
            *out = static_cast<IAnnotation4Table*>(this);
            AddRef();
            return S_OK;
        }
        return CBox::QueryInterface(riid, out);
    }
    ULONG AddRef() override { return CBox::AddRef(); }
    ULONG Release() override { return CBox::Release(); }
    HRESULT QuerySubAnnotations(IAnnotation4List**) override { return E_NOTIMPL; }
    int GetSelCount() override { return selected; }
    // Only the number of cells is kept, not which ones: selecting cells 2 and 5 makes the count 2
    // and leaves the scripted cell as it was.
    void SelectCells(const CAtlArray<int>& cells) override { selected = static_cast<int>(cells.GetCount()); }
    HRESULT GetCellFromPoint(PointF, int* at) override
    {
        *at = cell;
        return S_OK;
    }
    bool QueryShowStateAtPoint(PointF, tagTABLE_SHOW_STATE& state) const override
    {
        // One flag stands for the whole table, so the answer is the same at every point.
        state = shaded ? TABLE_SHOW_HIDDEN : TABLE_SHOW_ALL;
        return true;
    }
    void SetShowAtPoint(PointF) override
    {
        // Lifts the shade everywhere, whatever the point. The counter rises on each call, even if
        // nothing was shaded, so a repeated request shows up.
        shaded = false;
        ++reveals;
    }
    CComPtr<IAnnotation4Base> StartEditingText(RectF* rect, int* at) override
    {
        *rect = cellRect;
        *at = cell;
        // The content may be empty; the rectangle and the cell index are filled in regardless.
        return content;
    }
    bool IsTextContent(int) const override { return textContent; }
    HRESULT GetProperty(CAnnProp* property) override
    {
        if (CTableShadeProp* shade = dynamic_cast<CTableShadeProp*>(property)) {
            // The list gets exactly one entry, true when the table is not shaded: a shaded table
            // answers with a single false.
            shade->m_shown.assign(1, !shaded);
            return S_OK;
        }
        // The cell's format, as the table model answers it: for a cell of the
        // table, none for another index.
        if (CTableCellProperties* cellFormat = dynamic_cast<CTableCellProperties*>(property)) {
            // Hands out a pointer to this table's own member, so it is valid only while the table
            // lives. With the default cell 3, asking for 3 gives the format and asking for 4 gives
            // null. The result is S_OK both times, so the caller must check the pointer.
            cellFormat->m_pCell = hasFormat && cellFormat->m_nCell == cell ? &format : nullptr;
            return S_OK;
        }
        return CBox::GetProperty(property);
    }

    // A format whose font no tool gives.
    static CBasicCellProperty CellFormat()
    {
        CBasicCellProperty format;
        format.SetFont(CFontInfo(CAtlString(L"Times New Roman"), 0, 30.0f, true, false, false, 0x0000FF));
        return format;
    }

    bool shaded = false;
    bool hasFormat = true;
    CBasicCellProperty format = CellFormat();
    int reveals = 0;
    int cell = 3;
    int selected = 0;
    bool textContent = false;
    RectF cellRect{60, 70, 120, 40};
    CComPtr<IAnnotation4Base> content;
};

// The page model, also answering hit tests among objects of one kind from
// the scripted answer.
class CTextEditingPageModel : public CCreationPageModel
{
public:
    using CCreationPageModel::CCreationPageModel;
    using CCreationPageModel::GetForegroundAnnotationByPoint;
    // Declaring this overload would hide others of the same name in the base; the
    // using-declaration above keeps them callable.
    CComPtr<IAnnotation4Base> GetForegroundAnnotationByPoint(PointF point, float tolerance, unsigned long long mask,
                                                             HITTEST* hit, ANNOTATION_TYPE kind,
                                                             const CAtlArray<ANNOTATION_ID>* excluded) override
    {
        // Noted before any branch, so the mask is recorded for real and scripted answers alike.
        masks.push_back(mask);
        // Without a scripted object the real search runs. CNotePageModel is named directly, which
        // passes over whatever CCreationPageModel does in this overload.
        if (!scripted)
            return CNotePageModel::GetForegroundAnnotationByPoint(point, tolerance, mask, hit, kind, excluded);
        // A scripted object of another kind means nothing was found: the real page is not
        // searched, and the hit output is left untouched.
        if (scripted->GetAnnotationType() != kind)
            return CComPtr<IAnnotation4Base>();
        if (hit)
            *hit = HITTEST(scriptedHit);
        return scripted;
    }
};

// A web-page object with an address and an address field.
class CFakeBrowser : public CBox, public IAnnotationBrowserHost
{
public:
    CFakeBrowser() : CBox(RectF(10, 10, 400, 300), ANNOTATION_TYPE(41)) {}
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
    bool SetBrowserDelegate(const boost::shared_ptr<IAnnotationBrowserDelegate>&) override { return true; }
    boost::shared_ptr<IAnnotationBrowserDelegate> GetDelegate() override { return {}; }
    RectF AddressUrlRect() override { return RectF(10, 20, 300, 24); }
    HRESULT GetProperty(CAnnProp* property) override
    {
        // The cast is unchecked, so a property carrying this ID must really be a CStringProp.
        // StoreProperty uses the same ID, so a stored address is what the next read returns.
        if (property->m_propertyID == 158) {
            static_cast<CStringProp*>(property)->m_value = address;
            return S_OK;
        }
        return CBox::GetProperty(property);
    }
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        if (property.m_propertyID == 158) {
            address = static_cast<const CStringProp&>(property).m_value;
            return S_OK;
        }
        return CBox::StoreProperty(property);
    }
    CAtlString address;
};

// The editing controller, also recording table-content replacements.
class CTextEditingPageController : public CCreationPageController
{
public:
    using CCreationPageController::CCreationPageController;
    // Records the request and reports success without calling the base class, so the table's
    // content does not change; tests look at the recorded writes instead.
    HRESULT DoorReplaceTableContent(ANNOTATION_ID table, ANNOTATION_ID content, int cell, bool,
                                    const POINTER_ID&) override
    {
        cellWrites.push_back({table, content, cell});
        return S_OK;
    }
    struct CellWrite {
        ANNOTATION_ID table;
        ANNOTATION_ID content;
        int cell;
    };
    std::vector<CellWrite> cellWrites;
};

// A next layer that records undo and character requests.
class CTextNextLayer : public CPageLayer
{
public:
    CTextNextLayer() : CPageLayer(L"next", nullptr, NULL_PAGE_LAYER) {}
    // The record shows that the layer in front passed the undo on. False is returned although the
    // query below says undo is possible, and that query leaves no record.
    bool OnOverrideUndo() override
    {
        calls.push_back("undo");
        return false;
    }
    bool OnOverrideCanUndo() override { return true; }
    HRESULT OnRButtonDown(POINTER_ID, unsigned, PointF) override
    {
        calls.push_back("right button");
        return S_OK;
    }
    HRESULT SetCursor(POINTER_ID, const boost::shared_ptr<IPlatformServices>&, tagPOINT) override
    {
        calls.push_back("cursor");
        return S_OK;
    }
    HRESULT OnDoubleClick(tagPOINT) override
    {
        calls.push_back("double click");
        return S_OK;
    }
    bool WantGesture(WhiteboardPage::Contact, POINTER_ID) override
    {
        calls.push_back("gesture");
        return true;
    }
    // Requests in order of arrival, which lets a test tell those passed on from those the layer in
    // front kept.
    std::vector<std::string> calls;
};
