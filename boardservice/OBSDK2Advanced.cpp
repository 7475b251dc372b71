#include "OBSDK2Advanced.h"

COBSDK2AdvancedEventHandler::~COBSDK2AdvancedEventHandler() = default;

void COBSDK2AdvancedEventHandler::OnKestroTrackerData(int, int, int, int) {}

void COBSDK2AdvancedEventHandler::OnKestroRawWidthHeight(int, int, int) {}

void COBSDK2AdvancedEventHandler::OnKestroAspectRatioAndDeltaAngles(int, float, float, float) {}

void COBSDK2AdvancedEventHandler::OnKestroCameraPositions(int, int, int, int) {}

void COBSDK2AdvancedEventHandler::OnXYDownRaw(int, int, int, int) {}

void COBSDK2AdvancedEventHandler::OnXYMoveRaw(int, int, int, int) {}

void COBSDK2AdvancedEventHandler::OnXYUpRaw(int, int, int, int) {}

void COBSDK2AdvancedEventHandler::OnXYHoverRaw(int, int, int, int) {}

void COBSDK2AdvancedEventHandler::OnRightMouse(int) {}

void COBSDK2AdvancedEventHandler::OnMiddleMouse(int) {}

void COBSDK2AdvancedEventHandler::OnFloatMouse(int) {}

void COBSDK2AdvancedEventHandler::OnKeyboard(int) {}

void COBSDK2AdvancedEventHandler::OnPenTrayButton(int, int, int) {}

void COBSDK2AdvancedEventHandler::OnKestroMultiPointerMode(int, bool) {}

void COBSDK2AdvancedEventHandler::OnMouseStateChange(int, int) {}

void COBSDK2AdvancedEventHandler::OnRawDataFromController(int, const char*, int) {}

void COBSDK2AdvancedEventHandler::OnMultiPointContact(COBSDKContactList&) {}

void COBSDK2AdvancedEventHandler::OnGestureDown(int, int) {}

void COBSDK2AdvancedEventHandler::OnGestureMove(int, int) {}

void COBSDK2AdvancedEventHandler::OnGestureUp(int, int) {}

void COBSDK2AdvancedEventHandler::OnBoardCapabilities(int, int, int) {}
