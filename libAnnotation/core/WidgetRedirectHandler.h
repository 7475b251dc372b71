// The process-wide slot of the widget redirect handler. The handler is not
// owned: its registrant keeps it alive and sets null before it goes away.
// The add-on server registers from its own thread while widget objects
// ask on the GUI thread: a handler is withdrawn only once no call into it
// is running. While the slot is empty every widget folder fails verification and no
// redirect address is given.
#pragma once

#include "IWidgetRedirectHandler.h"

#include <mutex>

class CWidgetRedirectHandler
{
public:
    CWidgetRedirectHandler();
    ~CWidgetRedirectHandler();

    // Replaces any earlier handler; null unregisters.
    void SetRedirectHandler(IWidgetRedirectHandler* handler);
    // The registered handler, so that one going away withdraws only itself.
    IWidgetRedirectHandler* GetRedirectHandler() const;
    // Empties the slot only while it still holds this handler.
    void WithdrawRedirectHandler(IWidgetRedirectHandler* handler);
    // False without a handler.
    bool verifyWidget(const COrvelDirectoryPath& folder);
    // Empty without a handler.
    CAtlString GetRedirectUrl(IAnnotation4Base* object, const COrvelFilePath& file);

private:
    IWidgetRedirectHandler* m_pHandler;
    mutable std::recursive_mutex m_lock;
};
