// The undo bits of the classroom response system: a vote started or
// finished, an assessment's results cleared, and a response question's
// attributes changed.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlString.h"
#include "UndoBit.h"

class CQuestionAttributes;

// Works through the response-system manager the vote event carried; without
// one it does nothing and answers false.
class CUndoStartVote : public CUndoBit
{
public:
    CUndoStartVote(ITallixFSManager* manager, const CAtlStringA& vote, const PAGE_ID& page);
    bool Undo() override;
    bool Redo() override;

private:
    ITallixFSManager* m_pManager;
    CAtlStringA m_Vote;
    CAtlString m_Page;
};

class CUndoFinishVote : public CUndoBit
{
public:
    CUndoFinishVote(ITallixFSManager* manager, const CAtlStringA& vote, const PAGE_ID& page);
    bool Undo() override;
    bool Redo() override;

private:
    ITallixFSManager* m_pManager;
    CAtlStringA m_Vote;
    CAtlString m_Page;
};

// Keeps the assessment's submissions element as it was before the results
// were cleared, and puts it back into the gradebook on undo.
class CUndoTFSClearResults : public CUndoBit
{
public:
    CUndoTFSClearResults(CFoliosetDocument* document, const CAtlString& assessment, const CAtlString& submissions);
    bool Undo() override;
    bool Redo() override;

private:
    CAtlString m_Assessment;
    CAtlString m_Submissions;
    CFoliosetDocument* m_pDocument;
};

// The question's attributes before and after a choice was added to it.
class CResponseQuestionPropertyChanged : public CUndoBit
{
public:
    CResponseQuestionPropertyChanged(CFoliosetDocument* document, PAGE_ID page, ANNOTATION_ID object,
                                     boost::shared_ptr<const CQuestionAttributes> before,
                                     boost::shared_ptr<const CQuestionAttributes> after);
    bool Undo() override;
    bool Redo() override;

private:
    bool Put(const boost::shared_ptr<const CQuestionAttributes>& attributes);

    CAtlString m_Page;
    ANNOTATION_ID m_Object;
    boost::shared_ptr<const CQuestionAttributes> m_pBefore;
    boost::shared_ptr<const CQuestionAttributes> m_pAfter;
    CFoliosetDocument* m_pDocument;
};
