/*
 * Answers the scripting side's questions about the application by asking the main window or the
 * application info at the moment of the call. Nothing is cached, so a switch of document or page
 * shows in the next call. Without a window the raw accessors give null, and callers must check for
 * it; their pointers carry no reference of their own.
 */
#include "ScriptHostAccessors.h"

#include "IAnnotation4Base.h"
#include "INotePageModel.h"
#include "IWhiteboardPage3.h"
#include "MainWindow.h"
#include "OVAppInfo.h"
#include "WhiteBoardView.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Below the installation folder, where the packages put the Ruby support
// files.
const char kSupportFilesFolder[] = "Source/Libraries/libScripting/support_files/";

} // namespace

namespace Scripting {

IFoliosetDocument* getCurrentDocument()
{
    CMainWindow* window = CMainWindow::instance();
    return window ? window->GetCurrentDocument() : nullptr;
}

INotePageController* getCurrentPageController()
{
    CMainWindow* window = CMainWindow::instance();
    return window ? window->GetCurrentPageController() : nullptr;
}

INotePageModel* getCurrentPageModel()
{
    CMainWindow* window = CMainWindow::instance();
    return window ? window->GetCurrentPageModel() : nullptr;
}

boost::shared_ptr<IWhiteboardPage3> getWhiteboardPage()
{
    CMainWindow* window = CMainWindow::instance();
    // The cast gives null for a view of another class, which then counts as having no page.
    CWhiteBoardView* view = window ? qobject_cast<CWhiteBoardView*>(window->whiteboardView()) : nullptr;
    return view ? view->currentPage() : boost::shared_ptr<IWhiteboardPage3>();
}

float getWhiteboardPageZoom()
{
    boost::shared_ptr<IWhiteboardPage3> page = getWhiteboardPage();
    // With no page the zoom is 1, so callers can multiply or divide by it unchecked.
    return page ? page->GetRawZoom() : 1.0f;
}

IAnnotation4Base* getAnnotationByGuid(CAtlString& guid)
{
    INotePageModel* page = getCurrentPageModel();
    if (!page || guid.IsEmpty())
        return nullptr;
    // The page keeps its own reference; the caller gets none.
    return page->AnnotationForGUID(guid).p;
}

IFoliosetDocumentPtr getCurrentDocumentShared()
{
    return CMainWindow::sharedCurrentDocument();
}

CAtlStringA getRuntimePath()
{
    const QString application = OVAppInfo::applicationInfo()->applicationPath();
    if (application.isEmpty())
        return CAtlStringA();
    // For "/opt/app" this gives "/opt/app/Source/Libraries/libScripting/support_files/"; the
    // closing slash lets file names be appended directly. A folder that does not exist gives an
    // empty string.
    const QString folder = QDir(application).absolutePath() + QLatin1Char('/') + QLatin1String(kSupportFilesFolder);
    if (!QFileInfo(folder).isDir())
        return CAtlStringA();
    return CAtlStringA(folder);
}

CAtlStringA getResourcesPath()
{
    return CAtlStringA(OVAppInfo::applicationInfo()->applicationResourcesPath());
}

void applicationAddMenuItem(char*, char*)
{
}

void applicationShowAlertBox(char*)
{
}

} // namespace Scripting
