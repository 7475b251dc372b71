#include "GestureModel.h"

std::shared_ptr<const void> IGestureModel::HoldForCall()
{
    static const std::shared_ptr<const void> always = std::make_shared<int>(0);
    return always;
}
