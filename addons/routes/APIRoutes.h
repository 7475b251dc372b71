// The route handlers of the add-on API's document, file, page, undo,
// persistence, settings, add-on and event paths, and the page list. Each
// claims its path pattern now; its routes are registered by its own
// constructor as they are built.
#pragma once

#include "AnnotationRoutes.h"
#include "Document.h"
#include "Events.h"
#include "FileUtils.h"
#include "FoliosetTempFolderHandler.h"
#include "GalixGalleryObserver.h"
#include "GalixUtils.h"
#include "HttpProxy.h"
#include "OfflineContent.h"

namespace v1_0_0 {

#define FOLIOSET_PATTERN_HANDLER(Name, Base, pattern)                                     \
    class Name : public Base                                                           \
    {                                                                                  \
    public:                                                                            \
        explicit Name(const boost::shared_ptr<CAPIServer>& server) : Base(server, pattern) {} \
    };

FOLIOSET_PATTERN_HANDLER(SelectedAnnotation, Annotation, "/objects/.*")
FOLIOSET_PATTERN_HANDLER(Page, Annotation, "/page/.*")
FOLIOSET_PATTERN_HANDLER(File, CPatternHandler, "/file/.*")
FOLIOSET_PATTERN_HANDLER(UndoManager, CPatternHandler, "/undomanager/.*")
FOLIOSET_PATTERN_HANDLER(Persist, CPatternHandler, "/persist/.*")
FOLIOSET_PATTERN_HANDLER(Settings, CPatternHandler, "/settings/.*")
FOLIOSET_PATTERN_HANDLER(Addon, CPatternHandler, "/addon/.*")
FOLIOSET_PATTERN_HANDLER(Addons, CPatternHandler, "/addons/.*")

#undef FOLIOSET_PATTERN_HANDLER

} // namespace v1_0_0
