// The document events that reach Ruby scripts: the host listens on the
// current document's notifier and turns each event into a short text of
// Ruby source calling Event.fire_event, queued for the next tick or, for page
// changes, run at once. An interpreter waiting for its first use starts for a
// queued text as soon as the event loop turns, so that the text still runs
// ahead of the teacher's input that follows its event.
#pragma once

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "DocumentTypes.h"

class CAnnProp;
class IFoliosetDocument;

namespace Scripting {

// Connects the handlers to the current document's notifier; nothing without
// a current document.
void attach_listeners_for_current_document();
// Disconnects every connection attaching made on that document; a document
// the host is not attached to is left alone.
void detach_listeners_for_document(IFoliosetDocument* document);

void annotation_moved_event(PAGE_ID page, ANNOTATION_ID id, float x, float y);
void annotation_clicked_event(PAGE_ID page, ANNOTATION_ID id);
void annotation_rotating_event(PAGE_ID page, ANNOTATION_ID id, float angle);
void annotation_resizing_event(PAGE_ID page, ANNOTATION_ID id, float width, float height);
void annotation_pen_creation_event(PAGE_ID page, float x, float y, const CAtlString& guid);
void annotation_pen_creation_finished_event(PAGE_ID page, ANNOTATION_ID id);
void annotation_deleted_event(PAGE_ID page, ANNOTATION_ID id);
void page_entered_event(PAGE_ID first, PAGE_ID second);
void page_exited_event(PAGE_ID left);
void annotation_shuffled_event(PAGE_ID page, const CAtlArray<ANNOTATION_ID>& first,
                               const CAtlArray<ANNOTATION_ID>& second, const CAtlArray<ANNOTATION_ID>& third,
                               const CAtlArray<ANNOTATION_ID>& fourth, const CAtlArray<ANNOTATION_ID>& fifth);
void annotation_property_changed_event(PAGE_ID page, ANNOTATION_ID id, const CAnnProp* before,
                                       const CAnnProp* after);
void page_background_changed_event(PAGE_ID page, unsigned long before, unsigned long after);
void command_started_event(tagUNDOREDOTYPE type);
void command_ended_event();

} // namespace Scripting
