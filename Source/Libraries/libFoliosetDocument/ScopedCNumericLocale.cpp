/*
 * Copies the global locale, replaces its numeric part and installs it for the thread; the
 * destructor undoes this.
 */
#include "ScopedCNumericLocale.h"

CScopedCNumericLocale::CScopedCNumericLocale() : m_cLocale((locale_t)0), m_previous((locale_t)0)
{
    // Everything but the numbers stays as the process has it.
    locale_t base = duplocale(LC_GLOBAL_LOCALE);
    if (base == (locale_t)0)
        return;
    m_cLocale = newlocale(LC_NUMERIC_MASK, "C", base);
    if (m_cLocale == (locale_t)0) {
        // newlocale takes over base only on success, so it must be freed here.
        freelocale(base);
        return;
    }
    m_previous = uselocale(m_cLocale);
}

CScopedCNumericLocale::~CScopedCNumericLocale()
{
    if (m_cLocale == (locale_t)0)
        return;
    // The thread must leave the locale before it is freed.
    uselocale(m_previous);
    freelocale(m_cLocale);
}
