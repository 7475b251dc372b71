#include "IDataController.h"

IDataController::~IDataController() = default;
