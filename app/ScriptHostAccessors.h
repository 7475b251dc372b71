// How the embedded scripting and the add-on API's document facade reach the
// application: the main window's current document, page, controller and
// objects, and the Ruby API's requests to the application.
#pragma once

#include "AtlString.h"
#include "FoliosetAppTypes.h"

#include <boost/shared_ptr.hpp>

class IAnnotation4Base;
class INotePageController;
class INotePageModel;
class IWhiteboardPage3;

namespace Scripting {

// The main window's own pointers, not counted for the caller: for the GUI
// thread, while the window exists. Null without a window or document.
IFoliosetDocument* getCurrentDocument();
INotePageController* getCurrentPageController();
INotePageModel* getCurrentPageModel();
// The page surface the whiteboard view shows; null until there is one.
boost::shared_ptr<IWhiteboardPage3> getWhiteboardPage();
// The current page's object with that GUID, kept alive by the page; null
// when there is none.
IAnnotation4Base* getAnnotationByGuid(CAtlString& guid);

// The current document for other threads: a counted reference that the
// window's switch to another document cannot free.
IFoliosetDocumentPtr getCurrentDocumentShared();

// The folder of the Ruby support files that goes first on Ruby's load path:
// the installation's own, ending in "/"; empty when it is missing, so that
// nothing is put on the load path.
CAtlStringA getRuntimePath();

// The Ruby API's requests to add a menu item and to show an alert: the
// application offers neither, so nothing changes.
void applicationAddMenuItem(char* menu, char* item);
void applicationShowAlertBox(char* text);

} // namespace Scripting
