// Doubles for the undo history: bits that log their steps, page
// controllers and selections that log what the history asks of them, and a
// document with a current page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "IDocumentParent.h"
#include "UndoRedoManager.h"

typedef std::vector<std::string> UndoLog;

// A one-page bit that logs its undo and redo; answers are scripted.
class CLoggedBit : public CUndoBitOnOnePage
{
public:
    CLoggedBit(UndoLog* log, const std::string& name, const boost::shared_ptr<INotePageController>& page,
               const CAtlArray<ANNOTATION_ID>& objects = CAtlArray<ANNOTATION_ID>())
        : CUndoBitOnOnePage(page, objects), m_log(log), m_name(name)
    {
    }
    bool Undo() override
    {
        if (m_log)
            m_log->push_back("undo " + m_name);
        if (onUndo)
            onUndo();
        return answer;
    }
    bool Redo() override
    {
        if (m_log)
            m_log->push_back("redo " + m_name);
        return answer;
    }
    bool IsDownloadInBit(long tag) override { return tag == download; }
    void AddGroupObject(ANNOTATION_ID id) { m_GroupAnnIds.insert(static_cast<uint32_t>(id)); }
    void AddGroup(const tagGROUPID& group) { m_GroupIds.insert(group); }
    void AddPageGuid(const CAtlString& guid) { m_PageGuids.insert(guid); }

    bool answer = true;
    long download = -1;
    std::function<void()> onUndo;

private:
    UndoLog* m_log;
    std::string m_name;
};

// A bit not bound to one page, reporting the pages it is given.
class CLoggedMultiPageBit : public CUndoBit
{
public:
    CLoggedMultiPageBit(UndoLog* log, const std::string& name, std::vector<std::wstring> pages = {})
        : m_log(log), m_name(name), m_pages(pages)
    {
    }
    bool Undo() override
    {
        if (m_log)
            m_log->push_back("undo " + m_name);
        return true;
    }
    bool Redo() override
    {
        if (m_log)
            m_log->push_back("redo " + m_name);
        return true;
    }
    void GetChangedPages(CAtlArray<PAGE_ID>& pages) override
    {
        for (const std::wstring& page : m_pages)
            AddChangedPage(pages, PAGE_ID(page.c_str()));
    }
    void AddPageGuid(const CAtlString& guid) { m_PageGuids.insert(guid); }
    void AddObject(ANNOTATION_ID id) { m_AnnIds.insert(static_cast<uint32_t>(id)); }

private:
    UndoLog* m_log;
    std::string m_name;
    std::vector<std::wstring> m_pages;
};

// A theme bit naming its theme.
class CLoggedThemeBit : public CLoggedMultiPageBit, public IThemeUndoBit
{
public:
    CLoggedThemeBit(UndoLog* log, const CAtlString& themeId) : CLoggedMultiPageBit(log, "theme"), m_theme(themeId) {}
    CAtlString GetThemeID() override { return m_theme; }

private:
    CAtlString m_theme;
};

// A selection that logs set changes and reports what it holds, in order.
class CUndoSelection : public CRecordingSelection
{
public:
    void GetSelection(CAtlArray<ANNOTATION_ID>& ids) override
    {
        for (ANNOTATION_ID id : order)
            ids.Add(id);
    }
    void GetTableSelection(CComPtr<IAnnotation4Table>& t, CAtlArray<int>& c) override
    {
        t = table;
        c.Copy(cells);
    }
    void SetTableSelection(const CComPtr<IAnnotation4Table>& t, const CAtlArray<int>& c) override
    {
        calls.push_back("table " + std::to_string(c.GetCount()));
        (void)t;
    }
    SELECTION_ID MarqueeSelectBegin() override
    {
        calls.push_back("begin");
        return ++lastSet;
    }
    void MarqueeSelectEnd(SELECTION_ID set) override { calls.push_back("end " + std::to_string(set)); }

    std::vector<ANNOTATION_ID> order;
    CComPtr<IAnnotation4Table> table;
    CAtlArray<int> cells;
    SELECTION_ID lastSet = 0;
};

// A page controller that knows its page and counts what it is asked.
class CUndoPageController : public CFakePageController
{
public:
    CUndoPageController(const std::wstring& page, const std::wstring& guid)
        : m_page(page.c_str()), m_guid(guid.c_str()), own(new CUndoSelection())
    {
        selection = own;
    }
    CAtlString GetXmlId() override { return m_guid; }
    PAGE_ID GetUniquePageID() override { return m_page; }
    void ForceGroupableWritingFinish(POINTER_ID pointer) override { inkClosed.push_back(pointer); }
    bool RenumberQuestionLabels(bool&, bool&) override
    {
        ++renumbered;
        return true;
    }
    void SetDirty(bool) override { ++dirtied; }
    boost::shared_ptr<INotePageSelection> GetPageSelection(POINTER_ID) override { return pointerSelection; }

    PAGE_ID m_page;
    CAtlString m_guid;
    boost::shared_ptr<CUndoSelection> own;
    boost::shared_ptr<INotePageSelection> pointerSelection;
    std::vector<POINTER_ID> inkClosed;
    int renumbered = 0;
    int dirtied = 0;
};

class CUndoParent : public CAgreeingParent
{
public:
    void SetCurrentPage(PAGE_ID page) override
    {
        current = page;
        shown.push_back(page);
    }
    std::vector<CAtlString> shown;
};

// The fake page list whose valid pages are listed.
class CUndoPageListModel : public CFakePageListModel
{
public:
    bool IsValidPageID(PAGE_ID page) override { return pages.count(page.GetString()) != 0; }
    boost::shared_ptr<INotePageModel> GetPageFromGuid(const CAtlString& guid) override
    {
        for (const auto& page : pages) {
            if (page.second->GetXmlId() == guid)
                return page.second;
        }
        return {};
    }
};

// A document with pages "pageN.svg", each a real page model with a logging
// controller.
class CUndoTestDocument : public CTestDocument
{
public:
    CUndoTestDocument()
    {
        EnsureDocumentTestEnvironment();
        pageModels.reset(new CUndoPageListModel());
        // Unknown pages have no controller.
        pageList->controller.reset();
        SetDocumentParent(&parent);
    }
    ~CUndoTestDocument() override { SetDocumentParent(nullptr); }

    bool HasFileBeenSaved() override { return saved; }
    boost::shared_ptr<IGroupListModel> GetGroupListModel() override { return groups; }
    void SetDirty(bool dirty) override
    {
        dirtyCalls.push_back(dirty);
        CTestDocument::SetDirty(dirty);
    }

    boost::shared_ptr<CUndoPageController> AddPage(int n)
    {
        const std::wstring page = L"page" + std::to_wstring(n) + L".svg";
        boost::shared_ptr<CNotePageModel> model(new CNotePageModel(this, page.c_str(), L"Page"));
        models[n] = model;
        pageModels->pages[page] = model;
        pageModels->order.push_back(page);
        boost::shared_ptr<CUndoPageController> controller(
            new CUndoPageController(page, model->GetXmlId().GetString()));
        pageList->perPage[page] = controller;
        return controller;
    }

    // A new object on page n; its id.
    ANNOTATION_ID Place(int n)
    {
        CComPtr<CPageObject> object = MakeObject(ANNOTATION_RASTERIMAGE);
        return models[n]->AddToMasterList(object.p, true);
    }

    std::map<int, boost::shared_ptr<CNotePageModel>> models;

    CUndoRedoManager& Undo() { return *GetUndoRedoManager(); }

    CUndoParent parent;
    boost::shared_ptr<IGroupListModel> groups;
    bool saved = false;
    std::vector<bool> dirtyCalls;
};

// Opens a command for the pointer, adds the bits, finishes it.
inline void RecordCommand(CUndoRedoManager& undo, POINTER_ID pointer,
                          std::vector<boost::shared_ptr<CUndoBit>> bits, tagUNDOREDOTYPE type = tagUNDOREDOTYPE(32))
{
    const int status = undo.StartCommand(type, pointer, 0, CAtlString());
    boost::shared_ptr<CUndoRedoRecord> record = undo.GetUndoRedoRecord(pointer);
    for (const boost::shared_ptr<CUndoBit>& bit : bits)
        record->AddUndoBit(bit);
    undo.FinishCommand(status, pointer);
}

// One finished command with one step on no page.
inline void RecordAnyCommand(CUndoRedoManager& undo)
{
    RecordCommand(undo, -1, {boost::shared_ptr<CUndoBit>(new CLoggedMultiPageBit(nullptr, "any"))});
}
