// How the embedded scripting and the add-on API's document facade reach the
// application: the main window's current document, page, controller and
// objects, and the Ruby API's requests to the application.
#pragma once

#include "AtlString.h"
#include "FoliosetAppTypes.h"
#include "ScriptingAccessors.h"

#include <boost/shared_ptr.hpp>

class IWhiteboardPage3;

namespace Scripting {

// The accessors the scripting library declares (ScriptingAccessors.h) are
// defined here, together with these of the application's own.

// The page surface the whiteboard view shows; null until there is one.
boost::shared_ptr<IWhiteboardPage3> getWhiteboardPage();

// The current document for other threads: a counted reference that the
// window's switch to another document cannot free.
IFoliosetDocumentPtr getCurrentDocumentShared();

} // namespace Scripting
