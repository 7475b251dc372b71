#include "OBSDK3.h"

COBSDK3EventHandler::~COBSDK3EventHandler() = default;

void COBSDK3EventHandler::OnXYDown(COBSDKWnd&, int, int, int, int) {}

void COBSDK3EventHandler::OnXYMove(COBSDKWnd&, int, int, int, int) {}

void COBSDK3EventHandler::OnXYUp(COBSDKWnd&, int, int, int, int) {}

void COBSDK3EventHandler::OnXYHover(COBSDKWnd&, int, int, int, int) {}

void COBSDK3EventHandler::OnXYNonProjectedDown(int, int, int, int) {}

void COBSDK3EventHandler::OnXYNonProjectedMove(int, int, int, int) {}

void COBSDK3EventHandler::OnXYNonProjectedUp(int, int, int, int) {}

void COBSDK3EventHandler::OnXMLToolChangeW(int, wchar_t*) {}

void COBSDK3EventHandler::OnOBSDKBoardStatusChange() {}

COBSDK3MessageReceivedEventHandler::~COBSDK3MessageReceivedEventHandler() = default;

void COBSDK3MessageReceivedEventHandler::OnMessageReceived() {}
