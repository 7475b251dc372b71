// The link dialog's "Web Page" tab: one address, made a usable URL on OK.
#pragma once

#include <memory>

#include "Panel.h"

class QShowEvent;
struct Ui_WebTab;

class OVWebTab : public Panel
{
    Q_OBJECT

public:
    explicit OVWebTab(QWidget* parent);
    ~OVWebTab() override;

    CAtlString getTextToDisplay() override;
    CAtlString getFinalHREF() override;
    void setInitialHREF(CAtlString href) override;

    // Whether the last getFinalHREF found the address unusable.
    bool InvalidURL() const { return m_invalid; }

public slots:
    void onTextChanged(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui_WebTab> ui;
    bool m_invalid = false;
};
