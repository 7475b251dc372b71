// The application's platform services lent to the page and its layers:
// for now the cursor of the widget they are shown in.
#pragma once

#include <QPointer>
#include <QWidget>

#include "IPlatformServices.h"

class CPlatformSpecificServicesForLibraries : public IPlatformServices
{
public:
    // The widget whose cursor the page sets; once it is gone (or when null)
    // nothing is set.
    explicit CPlatformSpecificServicesForLibraries(QWidget* widget = nullptr) : m_widget(widget) {}

    // 0 arrow, 1 up-down curtain, 4 pointing hand, 5 left-right curtain,
    // 6 curtain body, 14 move; any other code shows the arrow.
    HRESULT SetCursor(PFCURSOR cursor) override;
    // The widget's cursor as a code of the above; only for tests.
    PFCURSOR lastCursor() const { return m_last; }

private:
    QPointer<QWidget> m_widget;
    PFCURSOR m_last = 0;
};
