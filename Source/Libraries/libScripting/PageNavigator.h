// The registered page navigator: script code asks for a page change here and
// whoever listens (the whiteboard view) carries it out.
#pragma once

#include "Delegate.h"
#include "DocumentTypes.h"
#include "IGeneric.h"
#include "RDelegate.h"

#include <boost/function.hpp>

// The key that ScriptService.cpp passes to FindComponent. Declaring it extern before the
// definition gives the constant external linkage.
extern const wchar_t* const PAGE_NAVIGATOR_GUID;

// The events behind the navigator, each with its own listeners and ids. Only getPage returns a
// value; its type cannot be copied, so neither this struct nor CPageNavigator can be.
struct CPageNavigatorDelegate {
    CDelegate1<PAGE_ID> setPage;
    CRDelegate0<PAGE_ID> getPage;
    CDelegate0 nextPage;
    CDelegate0 previousPage;
    CDelegate0 firstPage;
    CDelegate0 lastPage;
    // A notice rather than a request: it is raised after the four moves and by onPageChanged, for
    // listeners that react to a change instead of carrying it out.
    CDelegate0 pageChanged;
};

// What callers hold, so that they need not know the implementing class. The virtual base leaves a
// class that implements several such interfaces with one IGenericBase.
class IPageNavigator : public virtual IGenericBase
{
public:
    ~IPageNavigator() override = default;
    virtual void setCurrentPage(PAGE_ID page) = 0;
    // Asks the getPage listeners at each call; nothing is cached, so the answer is as current as
    // theirs.
    virtual PAGE_ID getCurrentPageId() = 0;
    virtual void nextPage() = 0;
    virtual void previousPage() = 0;
    virtual void firstPage() = 0;
    virtual void lastPage() = 0;
    // For a page change made by another route than the four moves. CPageNavigator raises the
    // notice itself after those, so calling this after nextPage() notifies twice.
    virtual void onPageChanged() = 0;
    // Keep the returned id if the listener must go before the navigator does: the remove methods
    // accept nothing else to identify it.
    virtual int addSetPageListener(boost::function1<void, PAGE_ID> listener) = 0;
    virtual int addGetPageListener(boost::function0<PAGE_ID> listener) = 0;
    virtual int addNextPageListener(boost::function0<void> listener) = 0;
    virtual int addPreviousPageListener(boost::function0<void> listener) = 0;
    virtual int addFirstPageListener(boost::function0<void> listener) = 0;
    virtual int addLastPageListener(boost::function0<void> listener) = 0;
    virtual int addPageChangedListener(boost::function0<void> listener) = 0;
    virtual void removeSetPageListener(int id) = 0;
    virtual void removeGetPageListener(int id) = 0;
    virtual void removeNextPageListener(int id) = 0;
    virtual void removePreviousPageListener(int id) = 0;
    virtual void removeFirstPageListener(int id) = 0;
    virtual void removeLastPageListener(int id) = 0;
    virtual void removePageChangedListener(int id) = 0;
};

class CPageNavigator : public IPageNavigator
{
public:
    CPageNavigator();
    ~CPageNavigator() override;

    void setCurrentPage(PAGE_ID page) override;
    // An empty id while nobody answers.
    PAGE_ID getCurrentPageId() override;
    void nextPage() override;
    void previousPage() override;
    void firstPage() override;
    void lastPage() override;
    void onPageChanged() override;
    int addSetPageListener(boost::function1<void, PAGE_ID> listener) override;
    int addGetPageListener(boost::function0<PAGE_ID> listener) override;
    int addNextPageListener(boost::function0<void> listener) override;
    int addPreviousPageListener(boost::function0<void> listener) override;
    int addFirstPageListener(boost::function0<void> listener) override;
    int addLastPageListener(boost::function0<void> listener) override;
    int addPageChangedListener(boost::function0<void> listener) override;
    void removeSetPageListener(int id) override;
    void removeGetPageListener(int id) override;
    void removeNextPageListener(int id) override;
    void removePreviousPageListener(int id) override;
    void removeFirstPageListener(int id) override;
    void removeLastPageListener(int id) override;
    void removePageChangedListener(int id) override;

private:
    CPageNavigatorDelegate m_delegate;
};
