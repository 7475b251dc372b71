// The route handlers of the add-on API's document, file, page, undo,
// persistence, settings, add-on, content and event paths, and the page
// list, each from its own unit.
#pragma once

#include "Addon.h"
#include "Addons.h"
#include "AnnotationRoutes.h"
#include "Document.h"
#include "Events.h"
#include "File.h"
#include "FileUtils.h"
#include "FoliosetTempFolderHandler.h"
#include "GalixGalleryObserver.h"
#include "GalixUtils.h"
#include "HttpProxy.h"
#include "OfflineContent.h"
#include "Page.h"
#include "Persist.h"
#include "SelectedAnnotation.h"
#include "Settings.h"
#include "UndoManager.h"
