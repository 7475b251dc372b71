// The properties window: a dialog that the side dock owns and that knows
// the panel the dock's properties tab shows. It stays without a layout
// until the main window floats the panel in it in full-screen mode.
#pragma once

#include <QDialog>
#include <QPointer>

class OVPropertiesTabWindow : public QDialog
{
    Q_OBJECT
public:
    explicit OVPropertiesTabWindow(QWidget* parent);

    // The panel of the properties tab; none until the dock names it.
    QWidget* propertiesTabView() const { return m_tabView; }
    void setPropertiesTabView(QWidget* view) { m_tabView = view; }

private:
    // The panel belongs to whichever widget holds it at the time.
    QPointer<QWidget> m_tabView;
};
