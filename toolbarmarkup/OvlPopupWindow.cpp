/*
 * Shows a hosted view tree in a top-level window of its own. The host is made with the window but
 * joins its layout only at the first CreateOvlWindowFromModel, which from then on also makes it a
 * Qt child. That gives the host two kinds of owner, so the destructor undoes the Qt side first.
 */
#include "OvlPopupWindow.h"

#include "OvlQtWidget.h"
#include "OvlWindowModel.h"

#include <QLayout>
#include <QVBoxLayout>

OvlPopupWindow::OvlPopupWindow() : QWidget(nullptr, Qt::WindowFlags()), m_host(new OvlQtWidget), m_scrollbars(false)
{
}

OvlPopupWindow::~OvlPopupWindow()
{
    // A laid-out host is also a Qt child of this window: unparented, it is
    // left to its shared owners alone.
    if (m_host) {
        if (QLayout* box = layout())
            box->removeWidget(m_host.get());
        m_host->setParent(nullptr);
    }
}

CAtlString OvlPopupWindow::GetTranslatedTitle(const CAtlString& title)
{
    return title;
}

boost::shared_ptr<IOvlNativeWindow> OvlPopupWindow::NativeWindowPtr() const
{
    return m_host;
}

boost::shared_ptr<OvlQtWidget> OvlPopupWindow::Host() const
{
    return m_host;
}

void OvlPopupWindow::EnableScrollbars(bool enable)
{
    m_scrollbars = enable;
}

bool OvlPopupWindow::ScrollbarsEnabled() const
{
    return m_scrollbars;
}

void OvlPopupWindow::CreateOvlWindowFromModel(const boost::shared_ptr<OvlWindowModel>& model, float width,
                                              float height)
{
    if (!model)
        return;
    // A later call finds the layout in place and just moves and resizes the window.
    if (!layout()) {
        QVBoxLayout* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        box->addWidget(m_host.get());
    }
    setGeometry(int(model->GetX()), int(model->GetY()), int(width), int(height));
}

void OvlPopupWindow::OvlShowWindow(float width, float height)
{
    resize(int(width), int(height));
    // The test is on truncated sizes: 0.6 by 0.4 hides the window, while 0 by 20 still shows it.
    if (int(width) == 0 && int(height) == 0)
        hide();
    else
        show();
}

void OvlPopupWindow::OvlCloseWindow()
{
    close();
}
