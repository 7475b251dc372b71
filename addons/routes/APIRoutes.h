// The route handlers of the add-on API's document, file, page, undo,
// persistence, settings, add-on and event paths, and the page list. Those
// built come from their own units; the others only claim their path
// pattern until their routes are registered by their own constructors.
#pragma once

#include "Addon.h"
#include "Addons.h"
#include "AnnotationRoutes.h"
#include "Document.h"
#include "Events.h"
#include "File.h"
#include "Persist.h"
#include "Settings.h"
#include "Page.h"
#include "SelectedAnnotation.h"
#include "UndoManager.h"

namespace v1_0_0 {

#define FOLIOSET_PATTERN_HANDLER(Name, Base, pattern)                                     \
    class Name : public Base                                                           \
    {                                                                                  \
    public:                                                                            \
        explicit Name(const boost::shared_ptr<CAPIServer>& server) : Base(server, pattern) {} \
    };


namespace Galix {
FOLIOSET_PATTERN_HANDLER(GalleryObserver, CPatternHandler, "/galleryobserver/.*")
FOLIOSET_PATTERN_HANDLER(HttpProxy, CPatternHandler, "/httpproxy/.*")
FOLIOSET_PATTERN_HANDLER(GalixUsageTracking, CPatternHandler, "/usagetracking/.*")
FOLIOSET_PATTERN_HANDLER(OfflineContent, CPatternHandler, "/MyContent/.*")
FOLIOSET_PATTERN_HANDLER(FoliosetTempFolderHandler, CPatternHandler, "/foliosettemp/.*")
FOLIOSET_PATTERN_HANDLER(Utils, CPatternHandler, "/GalixUtils/.*")
FOLIOSET_PATTERN_HANDLER(FileUtils, CPatternHandler, "/FileUtils/.*")
} // namespace Galix

#undef FOLIOSET_PATTERN_HANDLER

} // namespace v1_0_0
