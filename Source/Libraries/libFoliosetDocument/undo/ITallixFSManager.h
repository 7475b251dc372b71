// The classroom response-system manager a document may be given: runs the
// votes of question pages and gathers their results. Nothing in this
// program implements it; the undo bits call it only when one is set.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlString.h"
#include "DocumentTypes.h"

class IFoliosetDocument;

class ITallixFSManager
{
public:
    virtual ~ITallixFSManager() {}

    // The document the manager serves; empty when none.
    virtual boost::shared_ptr<IFoliosetDocument> GetDocument() = 0;
    // Starts voting on the current vote.
    virtual int StartVoting(const unsigned short* first, const unsigned short* second, int mode) = 0;
    virtual int StopVoting(int first, int second) = 0;
    // Clears the results gathered for the vote.
    virtual int ClearResults(const CAtlString& voteId, int mode) = 0;
    // Null leaves no current vote.
    virtual void SetCurrentVote(const CAtlStringA* voteId) = 0;
    // Told after a page's response statements changed.
    virtual int NotifyMetadataChanged() = 0;
    // A state of the response system; asked with 5, 0 means a vote runs.
    virtual int GetVotingState(int query) = 0;
    // Whether the page takes part in the named vote.
    virtual bool IsPageInVote(const PAGE_ID& page, const CAtlStringA& vote) = 0;

    // Results commands of the page controller; the neutral answers stand for
    // a manager that offers none of them.
    virtual int InvokeClearResultsDialog(bool /*flag*/, bool /*ask*/) { return E_NOTIMPL; }
    virtual int ClearPageResults(const PAGE_ID& /*page*/) { return E_NOTIMPL; }
    virtual bool IsResponseInstalled() { return false; }
};
