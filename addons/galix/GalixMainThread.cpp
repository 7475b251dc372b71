#include "GalixMainThread.h"

#include "FOMInterface.h"

#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IPerformOnMainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <boost/function.hpp>

namespace v1_0_0 {
namespace Galix {

void RunOnMainThread(const std::function<void()>& work, bool wait)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    if (IFoliosetDocument* document = FOMInterface::getCurrentDocument()) {
        boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState();
        if (IPerformOnMainThread* channel = state ? state->GetPerformOnMainThread() : nullptr) {
            channel->performOnMainThread(boost::function<void()>(work),
                                         wait ? IPerformOnMainThread::WaitUntilDone
                                              : IPerformOnMainThread::DontWaitUntilDone,
                                         state->getPerformOnMainThreadTarget());
            return;
        }
    }
    QMetaObject::invokeMethod(app, [work] { work(); }, wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

} // namespace Galix
} // namespace v1_0_0
