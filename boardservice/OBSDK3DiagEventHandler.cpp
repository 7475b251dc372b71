#include "OBSDK3DiagEventHandler.h"

COBSDK3DiagEventHandler::~COBSDK3DiagEventHandler() = default;
