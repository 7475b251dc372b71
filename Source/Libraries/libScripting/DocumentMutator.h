// The registered document mutator: script code asks for a page to be
// inserted, deleted, cleared or renamed; whoever listens performs it.
#pragma once

#include "Delegate.h"
#include "IGeneric.h"
#include "RDelegate.h"

#include <boost/function.hpp>

// Key under which the implementation announces itself and callers look it up. A const at namespace
// scope is local to its .cpp by default; this extern declaration, seen before the definition, lets
// other files link to it.
extern const wchar_t* const DOCUMENT_MUTATOR_GUID;

// One event per request, plus documentChanged as the notice that follows. CRDelegate0 cannot be
// copied, so neither can this struct nor the CDocumentMutator that holds it.
struct CDocumentMutatorDelegate {
    CDelegate0 insertPage;
    CDelegate0 deletePage;
    CDelegate0 clearPage;
    CDelegate1<CAtlString> setPageName;
    // The one event that returns something: with several listeners, the value of the last one
    // called wins.
    CRDelegate0<CAtlString> getPageName;
    CDelegate0 documentChanged;
};

// The base is virtual so that a class implementing several such interfaces still has a single
// IGenericBase.
class IDocumentMutator : public virtual IGenericBase
{
public:
    ~IDocumentMutator() override = default;
    virtual void insertPage() = 0;
    virtual void deletePage() = 0;
    virtual void clearPage() = 0;
    virtual void setPageName(CAtlString const& name) = 0;
    virtual CAtlString getPageName() = 0;
    // Raises documentChanged alone. The insert, delete, clear and rename requests already do so in
    // CDocumentMutator, so calling this after one of them notifies twice.
    virtual void onDocumentChanged() = 0;
    virtual int addInsertPageListener(boost::function0<void> listener) = 0;
    virtual int addDeletePageListener(boost::function0<void> listener) = 0;
    virtual int addClearPageListener(boost::function0<void> listener) = 0;
    virtual int addSetPageNameListener(boost::function1<void, CAtlString> listener) = 0;
    virtual int addGetPageNameListener(boost::function0<CAtlString> listener) = 0;
    virtual int addDocumentChangedListener(boost::function0<void> listener) = 0;
};

class CDocumentMutator : public IDocumentMutator
{
public:
    CDocumentMutator();
    ~CDocumentMutator() override;

    void insertPage() override;
    void deletePage() override;
    void clearPage() override;
    void setPageName(CAtlString const& name) override;
    // Nothing in the program answers it: an empty name then.
    CAtlString getPageName() override;
    void onDocumentChanged() override;
    int addInsertPageListener(boost::function0<void> listener) override;
    int addDeletePageListener(boost::function0<void> listener) override;
    int addClearPageListener(boost::function0<void> listener) override;
    int addSetPageNameListener(boost::function1<void, CAtlString> listener) override;
    int addGetPageNameListener(boost::function0<CAtlString> listener) override;
    int addDocumentChangedListener(boost::function0<void> listener) override;

private:
    CDocumentMutatorDelegate m_delegate;
};
