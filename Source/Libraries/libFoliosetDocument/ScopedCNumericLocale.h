// Makes the calling thread format and read numbers in the C locale while it
// lives. Qt takes LC_NUMERIC from the environment, and a decimal comma would
// corrupt the "%.2f" numbers of tool and object XML in both directions.
#pragma once

#include <locale.h>

class CScopedCNumericLocale
{
public:
    CScopedCNumericLocale();
    ~CScopedCNumericLocale();
    CScopedCNumericLocale(const CScopedCNumericLocale&) = delete;
    CScopedCNumericLocale& operator=(const CScopedCNumericLocale&) = delete;

private:
    locale_t m_cLocale;
    locale_t m_previous;
};
