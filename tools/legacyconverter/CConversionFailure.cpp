#include "CConversionFailure.h"

std::string CConversionFailure::s_reason;

void CConversionFailure::Note(const std::string& reason)
{
    if (s_reason.empty())
        s_reason = reason;
}

std::string CConversionFailure::Take()
{
    std::string reason;
    reason.swap(s_reason);
    return reason;
}
