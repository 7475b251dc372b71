/*
 * Turns a numeric cursor code into a cursor on one widget and remembers the code last asked for.
 */
#include "PlatformSpecificServicesForLibraries.h"

#include <QCursor>
#include <QWidget>

#include "OVAppInfo.h"

HRESULT CPlatformSpecificServicesForLibraries::SetCursor(PFCURSOR cursor)
{
    // Recorded before the widget test, so lastCursor() follows the requests even without a widget.
    m_last = cursor;
    if (!m_widget)
        return S_OK;
    switch (cursor) {
    case 1:
        m_widget->setCursor(OVAppInfo::getResource<QCursor>(QStringLiteral("updownshadecursor.png")));
        break;
    case 4:
        m_widget->setCursor(Qt::PointingHandCursor);
        break;
    case 5:
        m_widget->setCursor(OVAppInfo::getResource<QCursor>(QStringLiteral("leftrightshadecursor.png")));
        break;
    case 6:
        m_widget->setCursor(OVAppInfo::getResource<QCursor>(QStringLiteral("noneshadecursor.png")));
        break;
    case 14:
        m_widget->setCursor(Qt::SizeAllCursor);
        break;
    default:
        // The code is still remembered as given: 9 shows the arrow, but lastCursor() returns 9.
        m_widget->setCursor(Qt::ArrowCursor);
        break;
    }
    return S_OK;
}
