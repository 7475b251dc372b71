// Lets a recovery writer's timed write come, as the window's event loop does;
// a real document whose writer is at hand, and a stroke to change a page.
#pragma once

#include "AnnotationPen.h"
#include "CrashRecovery.h"
#include "CrashRecoveryFolders.h"
#include "ICrashRecovery.h"
#include "FoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "InputActivity.h"
#include "createorvelxmlwriter.h"

#include <QByteArray>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>
#include <sys/wait.h>

// Runs the event loop until the writer has no write due (bounded, so that a
// writer that never writes fails the test instead of hanging it).
inline void RunPendingWrite(CCrashRecovery& writer)
{
    QElapsedTimer waited;
    waited.start();
    while (writer.HasPendingWrite() && waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
}

// Runs the event loop, the teacher's hand moving all the while (input to
// the program as her pen gives it, some every 50 ms), until done() holds
// or that long has passed; whether it holds.
inline bool RunWhileTheTeacherMoves(const std::function<bool()>& done, int ms = 10000)
{
    // Watching the input from the first move on.
    InputActivity::instance();
    QObject target;
    QElapsedTimer moving;
    moving.start();
    while (!done() && moving.elapsed() < ms) {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &move);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return done();
}

// The page as a write of its file now gives it.
inline QByteArray PageText(INotePageModel& page)
{
    IORVELXMLWriter* raw = nullptr;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&raw)) || !raw)
        return QByteArray("(no writer)");
    CComPtr<IORVELXMLWriter> writer;
    writer.Attach(raw);
    if (FAILED(page.WritePageToXML(writer, XSAVE_NORMAL, 1)))
        return QByteArray("(not written)");
    const CAtlStringA text = writer->get_output();
    return QByteArray(text.GetString(), text.GetLength());
}

// A real document whose recovery writer is at hand.
class CWatchedDocument : public CFoliosetDocument
{
public:
    explicit CWatchedDocument(IDocumentParent* parent = nullptr)
        : CFoliosetDocument(L"Untitled", parent, L" ", L"", L"", -1)
    {
    }
    CCrashRecovery& Writer() { return dynamic_cast<CCrashRecovery&>(*GetCrashRecovery()); }
};

// A stroke of two points drawn on the page.
inline HRESULT DrawStrokeOn(INotePageController& controller)
{
    CComPtr<CoAnnotationPen> pen;
    pen.Attach(new CoAnnotationPen(nullptr));
    CAtlArray<PointF> points;
    points.Add(PointF(10, 10));
    points.Add(PointF(300, 200));
    pen->InitializeAnnotationFromVectorList(points);
    return controller.AddToForeground(controller.AddToMasterList(pen, true), 0xFFFFFFFFu, nullptr, POINTER_ID(0));
}

// Waits for a child run that was to end well after its writes (standing for
// a run killed then) and gives the one recovery folder it left; an empty
// path, with the test failed, otherwise.
inline COrvelDirectoryPath TheFolderAKilledRunLeft(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the run did not end well before it was killed";
        return COrvelDirectoryPath();
    }
    CAtlArray<COrvelDirectoryPath> found;
    FindCrashRecoveryFolders(GetCrashRecoveryBasePath(), found);
    if (found.GetCount() != 1) {
        ADD_FAILURE() << found.GetCount() << " recovery folders where 1 was expected";
        return COrvelDirectoryPath();
    }
    return found[0];
}
