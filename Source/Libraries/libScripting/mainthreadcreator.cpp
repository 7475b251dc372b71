/*
 * Keeps the one helper object in s_instance and lets its timer drive the interpreter through
 * tick_ruby. Text objects come by way of a signal: createEmptyTextAnnotation emits it, the slot
 * leaves the new object in m_pLastAnnotation, and the caller takes it from there.
 */
#include "mainthreadcreator.h"

#include "IFoliosetDocument.h"
#include "ScriptingAccessors.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"
#include "ruby_core.h"

#include <QThread>
#include <QTimer>

namespace {

MainThreadCreator* s_instance = nullptr;

const int kTickMilliseconds = 16;

} // namespace

MainThreadCreator* MainThreadCreator::instance()
{
    if (!s_instance)
        s_instance = new MainThreadCreator;
    return s_instance;
}

void MainThreadCreator::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

MainThreadCreator::MainThreadCreator() : m_pLastAnnotation(nullptr), m_pTimer(new QTimer(this))
{
    connect(this, SIGNAL(createBlankAnnotation()), this, SLOT(slotCreateBlankAnnotation()));
    connect(m_pTimer, SIGNAL(timeout()), this, SLOT(slotRubyTicker()));
}

MainThreadCreator::~MainThreadCreator() {}

void MainThreadCreator::startTimer()
{
    m_pTimer->start(kTickMilliseconds);
}

void MainThreadCreator::wakeTimer()
{
    MainThreadCreator* creator = s_instance;
    if (!creator)
        return;
    // A QTimer can only be started from its own thread, so a foreign call is queued there and
    // looks up s_instance afresh when it runs.
    if (QThread::currentThread() != creator->thread()) {
        QMetaObject::invokeMethod(creator, [] { wakeTimer(); }, Qt::QueuedConnection);
        return;
    }
    // Starting an active timer would begin its 16 ms again, and frequent wakes could then keep
    // putting the tick off.
    if (!creator->m_pTimer->isActive())
        creator->startTimer();
}

void MainThreadCreator::stopTimer()
{
    m_pTimer->stop();
}

bool MainThreadCreator::isTimerActive() const
{
    return m_pTimer->isActive() && m_pTimer->interval() == kTickMilliseconds;
}

IAnnotation4Base* MainThreadCreator::createEmptyTextAnnotation()
{
    m_pLastAnnotation = nullptr;
    // On the helper's own thread the slot runs before emit returns, so the field is filled by the
    // next line.
    emit createBlankAnnotation();
    return m_pLastAnnotation;
}

void MainThreadCreator::slotCreateBlankAnnotation()
{
    CFontInfo font;
    font.m_strFace = CAtlString(L"Times New Roman");
    IFoliosetDocument* document = Scripting::getCurrentDocument();
    CComPtr<IAnnotation4Base> text = CTextHelper::CreateTextAnnotation(
        CAtlString(L"initial_string"), &font, document ? document->GetTempFileManager() : nullptr, 800, 400, true);
    // The creation reference goes to whoever asked.
    m_pLastAnnotation = text.Detach();
}

void MainThreadCreator::slotRubyTicker()
{
    Scripting::tick_ruby();
}
