// A benchmark process of its own that works with the document library
// alone, without the program's window: making or re-saving the lessons the
// benchmarks open.
#pragma once

#include <clocale>
#include <cstdlib>

#include <QApplication>
#include <QDir>
#include <QString>

#include <boost/shared_ptr.hpp>

#include "AnnotationKinds.h"
#include "DocumentTestSupport.h"
#include "FoliosetDocument.h"
#include "globals.h"
#include "orvelfileutils.h"

namespace Bench {

class LibraryProcess
{
public:
    // `work` becomes the library's empty folder for its temporary files.
    LibraryProcess(int& argc, char** argv, const QString& work) : m_globals(Start()), m_app(argc, argv)
    {
        setlocale(LC_NUMERIC, "C");
        RegisterBuiltInAnnotationKinds();
        QDir(work).removeRecursively();
        QDir().mkpath(work);
        COrvelDirectoryPath::SetTempFileDirectoryPath(
            COrvelDirectoryPath(CAtlString(work.toStdWString().c_str())));
    }

    // A new untitled document, not yet made into a lesson.
    boost::shared_ptr<CFoliosetDocument> NewDocument()
    {
        return CreateFoliosetDocument(CAtlString(L"Lesson"), &m_parent, COrvelDirectoryPath(), COrvelFilePath(L""),
                                      COrvelFilePath(L""), -1);
    }

private:
    // The runtime lives as long as the process; the library draws offscreen.
    static Tallix::Globals* Start()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new Tallix::Globals;
    }

    Tallix::Globals* m_globals;
    QApplication m_app;
    CAgreeingParent m_parent;
};

} // namespace Bench
