#include "QtBrowserManager.h"

#include "QtWebkitViewDelegate.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

constexpr int kDeletionDelay = 750;

QtBrowserManager* s_instance = nullptr;

} // namespace

QtBrowserManager* QtBrowserManager::pluginInstance()
{
    if (!s_instance)
        s_instance = new QtBrowserManager;
    return s_instance;
}

QtBrowserManager::~QtBrowserManager()
{
    // A library that stays loaded makes a new manager on the next demand
    // rather than handing out this one.
    if (s_instance == this)
        s_instance = nullptr;
}

boost::shared_ptr<IAnnotationBrowserDelegate> QtBrowserManager::CreateBrowserDelegate()
{
    // The last owner lets it go through release, which waits for a handler
    // of its page that is still running.
    return boost::shared_ptr<IAnnotationBrowserDelegate>(new CQtWebkitViewDelegate(this),
                                                         &CQtWebkitViewDelegate::release);
}

int QtBrowserManager::OnIdle()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return 0;
}

void QtBrowserManager::deleteObject(QObject* object)
{
    if (!object)
        return;
    // The timer goes with the object, and nothing of this library's code is
    // left waiting in it: the program may close the library before it fires.
    auto* timer = new QTimer(object);
    timer->setSingleShot(true);
    QObject::connect(timer, SIGNAL(timeout()), object, SLOT(deleteLater()));
    timer->start(kDeletionDelay);
}
