// The perform-on-main-thread channel: work from any thread, run on the
// view's (GUI) thread.
#include "WhiteBoardView.h"

#include <QThread>

#include "HandOverLinger.h"
#include "PerformCompletion.h"
#include "PerformOnMainThreadData.h"

// A request that does not wait is always queued, also on the GUI thread:
// its callers (a swipe that replaces the page whose layer asks, a system
// drag started from contact handling) rely on it running after the current
// call has returned.
void CWhiteBoardView::performOnMainThread(const boost::function<void()>& work, WaitUntilDoneFlag wait,
                                         const boost::shared_ptr<IPerformOnMainThreadTarget>& target)
{
    if (wait == WaitUntilDone && QThread::currentThread() == thread()) {
        work();
        return;
    }
    PerformOnMainThreadData* record = new PerformOnMainThreadData;
    record->function = work;
    record->target = target;
    if (wait != WaitUntilDone) {
        emit performFunction(record);
        m_handOverLinger->Posted();
        return;
    }
    const std::shared_ptr<PerformCompletion> finished = std::make_shared<PerformCompletion>();
    record->finished = finished;
    m_pendingCompletions->Add(finished);
    emit performFunctionWithWait(record);
    m_handOverLinger->Posted();
    finished->Wait();
}

void CWhiteBoardView::slotPerformFunction(PerformOnMainThreadData* record)
{
    if (!record)
        return;
    if (record->function)
        record->function();
    if (record->completion)
        record->completion->wakeAll();
    record->target.reset();
    record->function.clear();
    if (record->finished) {
        m_pendingCompletions->Remove(record->finished);
        const unsigned posts = m_handOverLinger->Posts();
        record->finished->Finish();
        m_handOverLinger->AfterWaitedWork(posts);
    }
    delete record;
}

void CWhiteBoardView::SetHandOverLingerLimit(std::chrono::microseconds limit)
{
    m_handOverLinger->SetLimit(limit);
}
