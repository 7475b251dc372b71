// A top-level Qt window that shows one hosted view tree; it owns its host,
// which it lays out to fill the window.
#pragma once

#include "AtlString.h"

#include <QWidget>

#include <boost/shared_ptr.hpp>

class IOvlNativeWindow;
class OvlQtWidget;
class OvlWindowModel;

class OvlPopupWindow : public QWidget
{
public:
    OvlPopupWindow();
    // Takes the host out of the layout first, so that only the shared
    // owners delete it.
    ~OvlPopupWindow() override;

    virtual CAtlString GetTranslatedTitle(const CAtlString& title);

    boost::shared_ptr<IOvlNativeWindow> NativeWindowPtr() const;
    boost::shared_ptr<OvlQtWidget> Host() const;
    // Kept only; the window never shows scroll bars.
    void EnableScrollbars(bool enable);
    bool ScrollbarsEnabled() const;
    // Fills the window with the host and places it at the model's position.
    void CreateOvlWindowFromModel(const boost::shared_ptr<OvlWindowModel>& model, float width, float height);
    // Hidden when both are 0, shown otherwise.
    void OvlShowWindow(float width, float height);
    // Hides the window; it is not deleted.
    void OvlCloseWindow();

private:
    boost::shared_ptr<OvlQtWidget> m_host;
    bool m_scrollbars;
};
