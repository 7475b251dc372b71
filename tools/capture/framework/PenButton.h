// The button of a pen tool (an annotation tool with a pen face to come).
#pragma once

#include "AnnotToolButton.h"

class CPenButton : public CAnnotToolButton
{
    Q_OBJECT

public:
    using CAnnotToolButton::CAnnotToolButton;
};
