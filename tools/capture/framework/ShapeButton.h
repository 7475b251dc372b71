// The button of a shape tool (an annotation tool with a shape face to come).
#pragma once

#include "AnnotToolButton.h"

class CShapeButton : public CAnnotToolButton
{
    Q_OBJECT

public:
    using CAnnotToolButton::CAnnotToolButton;
};
