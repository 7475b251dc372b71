// The undo bits of a page's response statements in the document's metadata
// graph: a question's answer choice values, and the statements of a page
// that is deleted or added from a template.
#pragma once

#include <boost/shared_ptr.hpp>

#include "UndoBit.h"
#include "stringbuffer.h"
#include "xmllists.h"

class INotePageModel;

class CUndoFSRdf : public CUndoBitOnOnePage
{
public:
    // Only kind 1 (answer choice values) does anything.
    CUndoFSRdf(int kind, CFoliosetDocument* document, const unsigned short* const& pageGuid,
               const Tallix::StringList& before, const Tallix::StringList& after);
    bool Undo() override;
    bool Redo() override;
    void GetChangedPages(CAtlArray<PAGE_ID>&) override {}

private:
    bool Write(const Tallix::StringList& values, bool undo);

    int32_t m_nKind;
    CFoliosetDocument* m_pDocument;
    Tallix::StringBuffer m_PageGuid;
    Tallix::StringList m_Before;
    Tallix::StringList m_After;
};

// Captures a page's statements as text; puts them back into the graph or
// takes them out again. Keeps the page's model and controller alive.
class CUndoPageRdf : public CUndoBitOnOnePage
{
public:
    CUndoPageRdf(CFoliosetDocument* document, const PAGE_ID& page);
    void GetChangedPages(CAtlArray<PAGE_ID>&) override {}

protected:
    void PutBack();
    void TakeOut();

private:
    CFoliosetDocument* m_pDocument;
    Tallix::StringBuffer m_Statements;
    Tallix::StringBuffer m_CapturedGuid;
    boost::shared_ptr<INotePageModel> m_pModel;
    boost::shared_ptr<INotePageController> m_pController;
    int32_t m_nKind;
};

// Made before a page is deleted or cleared.
class CUndoDeleteRdf : public CUndoPageRdf
{
public:
    CUndoDeleteRdf(CFoliosetDocument* document, const PAGE_ID& page) : CUndoPageRdf(document, page) {}
    bool Undo() override;
    bool Redo() override;
};

// Made after a page from a template brought its statements.
class CUndoAddRdf : public CUndoPageRdf
{
public:
    CUndoAddRdf(CFoliosetDocument* document, const PAGE_ID& page) : CUndoPageRdf(document, page) {}
    bool Undo() override;
    bool Redo() override;
};
