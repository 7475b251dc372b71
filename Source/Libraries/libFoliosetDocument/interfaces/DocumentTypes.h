// Identifiers and small records shared by the document, its pages, its
// events and the undo system.
#pragma once

#include <cstdint>

#include "AnnotationTypes.h"
#include "AtlString.h"
#include "ToolTypes.h"
#include "WinTypes.h"

// A page's identifier: the file name of its page file, "page%i.svg".
typedef CAtlString PAGE_ID;
// A page group's identifier, "group%i".
typedef CAtlString tagGROUPID;
// An attachment's identifier: "attachments/" and the attachment's file name.
typedef CAtlString tagATTACHMENT_ID;
// One selection set of a page; -1 means the set of all users.
typedef int32_t SELECTION_ID;

// The type of an undoable command.
enum tagUNDOREDOTYPE : int32_t {};
// Why a command marked for cancelling was undone instead of kept.
enum CMD_CANCEL_REASON : int32_t {};

// A page recording request of the heads-up controls and page scripts.
enum PAGE_RECORDING_ACTION : int32_t {};

// The eraser's record of one object's geometry, copied as plain data.
struct tagErasedAnnotationInfo {
    float rotation;
    float x;
    float y;
    float width;
    float height;
    ANNOTATION_ID id;
};

// The "no object" identifier.
static const ANNOTATION_ID INVALID_ANNOTATION_ID = -1;
