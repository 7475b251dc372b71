// A real document behind the add-on API's application adapters, and a
// perform channel that runs work on the main thread (at once there, else
// queued and waited for, so a caller that waits for another thread must spin
// the event loop). Free of the test framework, so the fuzz harnesses of the
// routes stand on the same world as the route tests.
#pragma once

#include "FOMInterface.h"

#include "AddonTestApplication.h"
#include "DocumentTestSupport.h"
#include "FoliosetDocument.h"
#include "IDocumentUIState.h"
#include "IPerformOnMainThread.h"
#include "IWhiteboardPage3.h"

#include <QApplication>
#include <QCoreApplication>
#include <QThread>

#include <boost/shared_ptr.hpp>

class CMainThreadChannel : public IPerformOnMainThread
{
public:
    void performOnMainThread(const boost::function<void()>& work, WaitUntilDoneFlag wait,
                             const boost::shared_ptr<IPerformOnMainThreadTarget>&) override
    {
        ++calls;
        QCoreApplication* app = QCoreApplication::instance();
        if (QThread::currentThread() == app->thread()) {
            work();
            return;
        }
        QMetaObject::invokeMethod(app, [work] { work(); },
                                  wait == WaitUntilDone ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
    }
    int calls = 0;
};

// The application adapters answer from a test document.
class CAddonDocumentApplication : public IAddonApplication
{
public:
    CAddonDocumentApplication()
    {
        EnsureWidgetApplication();
        EnsureDocumentTestEnvironment();
        FOMInterface::SetApplication(this);
    }
    ~CAddonDocumentApplication() override { FOMInterface::SetApplication(nullptr); }

    // A new document with `pages` pages whose UI state runs work through
    // the channel; false when the document could not be set up.
    bool OpenDocument(int pages = 1)
    {
        document = CreateFoliosetDocument(L"Untitled", &parent, L" ", L"", L"", -1);
        const bool made = document->InitializeNewEmptyFolioset() == S_OK;
        for (int i = 1; i < pages; ++i) {
            tagGROUPID group;
            document->InsertNewPageAfterCurrent(group);
        }
        boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState();
        if (state->GetCurrentPage().IsEmpty())
            state->SetCurrentPage(document->GetPageListModel()->GetIDFromIndex(0), true, false);
        state->SetPerformOnMainThread(&channel);
        return made;
    }
    void CloseDocument() { document.reset(); }

    IFoliosetDocument* getCurrentDocument() override { return document.get(); }
    INotePageController* getCurrentPageController() override { return nullptr; }
    INotePageModel* getCurrentPageModel() override
    {
        boost::shared_ptr<INotePageModel> page = FOMInterface::getCurrentPageModelPtr();
        return page.get();
    }
    IAnnotation4Base* getAnnotationByGuid(CAtlString& guid) override
    {
        INotePageModel* page = getCurrentPageModel();
        return page && !guid.IsEmpty() ? page->AnnotationForGUID(guid).p : nullptr;
    }
    boost::shared_ptr<IWhiteboardPage3> getWhiteboardPage() override { return whiteboardPage; }

    CAgreeingParent parent;
    CMainThreadChannel channel;
    boost::shared_ptr<CFoliosetDocument> document;
    boost::shared_ptr<IWhiteboardPage3> whiteboardPage;
};
