#include "OBSDK2DiagEventHandler.h"

COBSDK2DiagEventHandler::~COBSDK2DiagEventHandler() = default;
