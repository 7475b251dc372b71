// The style a picture menu installs on itself: a picture entry is as big as
// its picture plus the check column; everything else as the application's
// style has it.
#pragma once

#include "ForwardingStyle.h"

class MenuCustomStyle : public ForwardingStyle
{
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
};
