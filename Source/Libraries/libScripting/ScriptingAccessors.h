// What the scripting library asks of the application: the main window's
// current document, page and objects, the folders of the Ruby support files
// and the Ruby API's requests to the application. The application defines
// these; the library's tests define their own.
#pragma once

#include "AtlString.h"

class IAnnotation4Base;
class IFoliosetDocument;
class INotePageController;
class INotePageModel;

namespace Scripting {

// The main window's own pointers, not counted for the caller: for the GUI
// thread, while the window exists. Null without a window or document.
IFoliosetDocument* getCurrentDocument();
INotePageController* getCurrentPageController();
INotePageModel* getCurrentPageModel();
// The current page's object with that GUID, kept alive by the page; null
// when there is none.
IAnnotation4Base* getAnnotationByGuid(CAtlString& guid);

// The zoom factor of the page surface the whiteboard view shows; 1 while
// there is none.
float getWhiteboardPageZoom();

// The folder of the Ruby API scripts, which goes first on Ruby's load path:
// the installation's own, ending in "/"; empty when it is missing, so that
// nothing is put on the load path.
CAtlStringA getRuntimePath();
// The installation's resource folder (UTF-8, no "/" at the end).
CAtlStringA getResourcesPath();

// The Ruby API's requests to add a menu item and to show an alert.
void applicationAddMenuItem(char* menu, char* item);
void applicationShowAlertBox(char* text);

} // namespace Scripting
