// What the selected-object layer tells the main window about a selection
// when it asks for the selection's context menu.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "ContextMenuTableShow.h"

#include <cstdint>

// What the selection allows, in the order the layer fills it in. The main
// window's menu reads the grouping, recognition and table fields; the rest
// describe the selection to any host that builds its menu from them.
struct tagCONTEXT_MENU_SETTINGS {
    uint8_t generalEnabled = 0;
    uint8_t groupAllowed = 0;
    uint8_t ungroupAllowed = 0;
    uint8_t hasText = 0;
    uint8_t singleStillPicture = 0;
    uint8_t canBringToFront = 0;
    uint8_t canSendToBack = 0;
    uint8_t singlePlainObject = 0;
    uint8_t singlePlainObjectWithoutMedia = 0;
    uint8_t ordinaryContent = 0;
    uint8_t flashOnly = 0;
    uint8_t flashHasHelp = 0;
    uint8_t flashHasAbout = 0;
    uint8_t flashPlaying = 0;
    uint8_t flashLooping = 0;
    uint8_t videoOnly = 0;
    uint8_t propertiesAvailable = 0;
    uint8_t recognizerExists = 0;
    uint8_t recognitionEnabled = 0;
    uint8_t canRecognize = 0;
    uint8_t canRecognizeTable = 0;
    uint8_t editableContent = 0;
    uint8_t questionsSelected = 0;
    uint8_t safeToCopy = 0;
    uint8_t polygonSelected = 0;
    uint8_t vertexDisplayAllowed = 0;
    uint8_t polygonSelectedAgain = 0;
    uint8_t shapeDivisionAllowed = 0;
    // Recognised texts of the selected ink, in order; "???" when nothing is
    // recognisable, "***" for several objects, "!!!" for an object too
    // large to recognise.
    CAtlArray<CAtlString> recognitionCandidates;
    uint8_t canBecomeGraphOrTable = 0;
    int32_t tableShadeState = CONTEXT_MENU_NO_TABLE;
    uint8_t sameHeightAllowed = 0;
    uint8_t sameWidthAllowed = 0;
    uint8_t notDualWrite = 0;
    uint8_t dualWrite = 0;
    uint8_t canDuplicateQuestionParts = 0;
    uint8_t canDeleteQuestionParts = 0;
    uint8_t responseActionA = 0;
    uint8_t responseActionB = 0;
    uint8_t hasStillPicture = 0;
    uint8_t pictureCompressible = 0;
    uint8_t only3D = 0;
    uint8_t onlyAnimatable3D = 0;
    uint8_t disguised = 0;
};
typedef tagCONTEXT_MENU_SETTINGS CONTEXT_MENU_SETTINGS;
