#include "OBSDK3.h"

COBSDK3EventHandler::~COBSDK3EventHandler() = default;

COBSDK3MessageReceivedEventHandler::~COBSDK3MessageReceivedEventHandler() = default;
