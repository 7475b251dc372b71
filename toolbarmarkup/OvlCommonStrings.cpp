/*
 * Defines each text once for sender and receiver alike. They are objects built during static
 * initialisation, so static initialisers in other source files must not rely on them being ready.
 */
#include "OvlCommonStrings.h"

const CAtlString OvlCommonStrings::csDialogDone(L"Done");

const CAtlString OvlCommand::csDialogClose(L"close");
const CAtlString OvlCommand::csOpenOverflowMenu(L"open overflow menu");
const CAtlString OvlCommand::csRemoveTool(L"remove tool");
const CAtlString OvlCommand::csSetToolTipRect(L"set tooltip rect");
const CAtlString OvlCommand::csStartDnd(L"start dnd");
const CAtlString OvlCommand::csStopCustomization(L"stop customize toolbar");
const CAtlString OvlCommand::csTooltipCancel(L"tooltip cancel");
const CAtlString OvlCommand::csTooltipStart(L"tooltip start");
const CAtlString OvlCommand::csCloseToolbar(L"close toolbar");
