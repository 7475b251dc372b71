// Every distinct event type of the document notifier, in six lists. Each
// list's instantiations are compiled once, in FoliosetNotifierEvents<N>.cpp;
// FoliosetNotifier.h declares them extern, so the many units that include it
// do not each compile the signal machinery of a hundred events again.
// A new kind of event is added to one of the lists (a type twice is an error).
#pragma once

#define FOLIOSET_NOTIFIER_EVENTS_1(EVENT) \
    EVENT(PAGE_ID, tagRECT) \
    EVENT(PAGE_ID) \
    EVENT(unsigned long) \
    EVENT(CRect) \
    EVENT(bool) \
    EVENT() \
    EVENT(float) \
    EVENT(PAGE_ID, CAtlArray<ANNOTATION_ID>&) \
    EVENT(CAtlString, CAtlString, CAtlString, CAtlString) \
    EVENT(CComPtr<IAnnotation4Base>&) \
    EVENT(PAGE_ID, ANNOTATION_ID, ULONG, bool, const POINTER_ID&, bool)

// A // note cannot stand inside a list: the backslashes join the lines before comments are
// removed, so it would swallow the entries after it.
#define FOLIOSET_NOTIFIER_EVENTS_2(EVENT) \
    EVENT(PAGE_ID, ANNOTATION_ID) \
    EVENT(PAGE_ID, ANNOTATION_ID, RectF, RectF, const POINTER_ID&) \
    EVENT(PAGE_ID, ANNOTATION_ID, float, float, const POINTER_ID&, PointF*) \
    EVENT(PAGE_ID, ANNOTATION_ID, const CAtlStringA&, const CAtlStringA&, const POINTER_ID&) \
    EVENT(PAGE_ID, ANNOTATION_ID, PointF, PointF) \
    EVENT(PAGE_ID, const POINTER_ID&, const ANNOTATION_ID&, const CAtlString&, int) \
    EVENT(PAGE_ID, const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&, const POINTER_ID&) \
    EVENT(PAGE_ID, const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&, const CAtlArray<tagErasedAnnotationInfo>&, const CAtlArray<tagErasedAnnotationInfo>&) \
    EVENT(PAGE_ID, ANNOTATION_ID, const CAnnProp*, const CAnnProp*, const POINTER_ID&) \
    EVENT(PAGE_ID, ANNOTATION_ID, ANNOTATION_ID, ANNOTATION_ID, const POINTER_ID&) \
    EVENT(tagATTACHMENT_ID, const POINTER_ID&)

// Spelling counts: const float and float are different template arguments, so an entry must repeat
// the const of the member it serves, as for AnnotationRotating. Without it the extern declaration
// would name another class.
#define FOLIOSET_NOTIFIER_EVENTS_3(EVENT) \
    EVENT(PAGE_ID, ANNOTATION_ID, int, ULONG, ULONG) \
    EVENT(PAGE_ID, ANNOTATION_ID, IUnknown*, IUnknown*, const POINTER_ID&) \
    EVENT(PAGE_ID, int, bool, ANNOTATION_ID, ANNOTATION_ID, ANNOTATION_ID, const POINTER_ID&) \
    EVENT(PAGE_ID, const POINTER_ID&, const CPoint&, const CAtlArray<ANNOTATION_ID>&) \
    EVENT(PAGE_ID, const POINTER_ID&, const CPoint&, const CAtlArray<ANNOTATION_ID>&, bool) \
    EVENT(PAGE_ID, const POINTER_ID&, const CAtlArray<ANNOTATION_ID>&) \
    EVENT(PAGE_ID, ANNOTATION_ID, const float, const float) \
    EVENT(PAGE_ID, ANNOTATION_ID, const float) \
    EVENT(PAGE_ID, const float, const float, const CAtlString&) \
    EVENT(PAGE_RECORDING_ACTION) \
    EVENT(const CAtlString&)

// Members with equal argument types share an entry: DndAddonDrop and DndAddonDragEnter both use
// the first one, while CurrentPageChanging needs its own beside CurrentPageChanged for the extra
// bool.
#define FOLIOSET_NOTIFIER_EVENTS_4(EVENT) \
    EVENT(const CPoint&, const CAtlStringA&, const CAtlArray<COrvelFilePath>&, const CAtlStringA&) \
    EVENT(const CPoint&) \
    EVENT(PAGE_ID, PAGE_ID, bool) \
    EVENT(PAGE_ID, PAGE_ID) \
    EVENT(PAGE_ID, unsigned int) \
    EVENT(tagGROUPID, PAGE_ID, unsigned int) \
    EVENT(PAGE_ID, tagGROUPID, unsigned int, tagGROUPID, unsigned int) \
    EVENT(PAGE_ID, const CAtlString&, const CAtlString&) \
    EVENT(PAGE_ID, tagRECT, ULONG, tagRECT, ULONG) \
    EVENT(PAGE_ID, ULONG, ULONG) \
    EVENT(PAGE_ID, CAtlString, CAtlString)

// SDBrushConfigure and CUndoRedoThemeInfo are only forward-declared in FoliosetNotifier.h, so they
// are taken by reference; by value, firing the event would need their full definitions.
#define FOLIOSET_NOTIFIER_EVENTS_5(EVENT) \
    EVENT(PAGE_ID, const CAtlArray<int>&) \
    EVENT(tagUNDOREDOTYPE) \
    EVENT(ITallixFSManager*, const CAtlStringA&, const PAGE_ID&) \
    EVENT(const CAtlString&, const CAtlString&) \
    EVENT(int, const unsigned short* const&, const Tallix::StringList&, const Tallix::StringList&) \
    EVENT(PAGE_ID, ANNOTATION_ID, const CAtlString&, const CAtlString&, const CAtlString&) \
    EVENT(PAGE_ID, ANNOTATION_ID, const boost::shared_ptr<const CQuestionAttributes>&, const boost::shared_ptr<const CQuestionAttributes>&) \
    EVENT(PAGE_ID, const SDBrushConfigure&, const SDBrushConfigure&, const POINTER_ID&) \
    EVENT(PAGE_ID, CComPtr<IAnnotation4Base>, CComPtr<IAnnotation4Base>) \
    EVENT(CUndoRedoThemeInfo&) \
    EVENT(CMD_CANCEL_REASON)

// A non-const reference or pointer, such as the CRect* here, lets a listener change the firing
// code's own object. It is meant for the duration of the call, so a listener that needs the value
// later must copy it.
#define FOLIOSET_NOTIFIER_EVENTS_6(EVENT) \
    EVENT(PAGE_ID, CComPtr<IAnnotation4Base>&) \
    EVENT(tagGROUPID, int, int) \
    EVENT(const CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>&) \
    EVENT(const CAtlArray<boost::shared_ptr<PageDeleteRecord>>&) \
    EVENT(PAGE_ID, ANNOTATION_ID, ANNOTATION_ID, ANNOTATION_ID) \
    EVENT(RectF, unsigned long) \
    EVENT(long, void*) \
    EVENT(long, int) \
    EVENT(PAGE_ID, CRect*) \
    EVENT(const CAtlString&, int) \
    EVENT(const POINTER_ID, int)
