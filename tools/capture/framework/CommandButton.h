// What the controller needs of a command button: the tool view whose model
// names the command (and, for ToolID 199, the program to run).
#pragma once

#include "ToolView.h"

class CCommandButton : public CToolView
{
};
