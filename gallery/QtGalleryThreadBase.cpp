#include "QtGalleryThreadBase.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

CQtGalleryThreadBase::~CQtGalleryThreadBase()
{
    if (QThread::currentThread() != this)
        wait();
}

HRESULT CQtGalleryThreadBase::Start(bool inlineRun)
{
    if (inlineRun) {
        Run(this, true);
        return S_OK;
    }
    // Counts as running at once, so that Join right after Start waits.
    m_running = true;
    start(m_priority);
    return S_OK;
}

void CQtGalleryThreadBase::run()
{
    Run(this, false);
}

void CQtGalleryThreadBase::Run(CQtGalleryThreadBase* worker, bool inlineRun)
{
    worker->m_running = true;
    if (inlineRun) {
        worker->m_exitCode = worker->ThreadProc();
    } else {
        worker->SetLowPriority();
        // Made on this thread, so both belong to its event loop.
        QTimer* timer = new QTimer;
        QtEventLoopWorkaround* starter = new QtEventLoopWorkaround(worker);
        timer->setSingleShot(true);
        timer->setInterval(1);
        QObject::connect(timer, &QTimer::timeout, starter, &QtEventLoopWorkaround::Execute);
        timer->start();
        worker->m_exitCode = worker->exec();
        timer->stop();
        delete timer;
        delete starter;
    }
    if (worker->m_observer)
        worker->m_observer->NotifyThreadExit(worker);
    worker->m_running = false;
}

void CQtGalleryThreadBase::ExecuteThreadProc()
{
    const int32_t result = ThreadProc();
    m_exitCode = result;
    exit(result);
}

bool CQtGalleryThreadBase::IsRunning() const
{
    return isRunning() && m_running;
}

void CQtGalleryThreadBase::Sleep(double seconds)
{
    const double milliseconds = seconds * 1000.0;
    if (!(milliseconds >= 1.0))
        return;
    QThread::msleep(milliseconds > 4.0e9 ? 4000000000UL : static_cast<unsigned long>(milliseconds));
}

void CQtGalleryThreadBase::SetLowPriority()
{
    if (isRunning())
        setPriority(QThread::LowPriority);
    m_priority = QThread::LowPriority;
}

void CQtGalleryThreadBase::Join()
{
    QTimer timer;
    timer.setInterval(500);
    connect(&timer, &QTimer::timeout, this, &CQtGalleryThreadBase::DummySlot);
    // The thread's end arrives here as a queued call, so the wait ends with
    // it rather than at the next tick.
    const QMetaObject::Connection ended =
        connect(this, &QThread::finished, this, &CQtGalleryThreadBase::DummySlot, Qt::QueuedConnection);
    timer.start();
    while (IsRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    timer.stop();
    disconnect(ended);
}
