/*
 * Checks how a dialog works with a tab through the Panel base, using a small subclass built around
 * one address field. The test sets addresses through the base pointer, reads them back as link and
 * as display text, and lets the tab's enableOK signal switch an OK button. The signal has to be
 * connected before the first address is set, since the tab sends it only when the text changes.
 */
#include "Panel.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A web-address tab in miniature: OK is allowed while the address is not
// empty, and the link shows itself.
class AddressPanel : public Panel
{
public:
    explicit AddressPanel(QWidget* parent) : Panel(parent), m_edit(new QLineEdit(this))
    {
        connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) { emit enableOK(!text.isEmpty()); });
    }
    CAtlString getTextToDisplay() override { return getFinalHREF(); }
    CAtlString getFinalHREF() override { return CAtlString(m_edit->text()); }
    void setInitialHREF(CAtlString href) override { m_edit->setText(href); }

    QLineEdit* m_edit;
};

} // namespace

TEST(TabPanel, ADialogDrivesItsTabThroughTheBaseAndItsOkFollowsTheTab)
{
    QWidget dialog;
    QPushButton ok(&dialog);
    Panel* tab = new AddressPanel(&dialog);
    EXPECT_EQ(&dialog, tab->parentWidget());
    EXPECT_FALSE(tab->isWindow());
    QObject::connect(tab, &Panel::enableOK, &ok, &QPushButton::setEnabled);

    tab->setInitialHREF(CAtlString(L"http://example.org/a b"));
    EXPECT_TRUE(ok.isEnabled());
    EXPECT_EQ(CAtlString(L"http://example.org/a b"), tab->getFinalHREF());
    EXPECT_EQ(CAtlString(L"http://example.org/a b"), tab->getTextToDisplay());

    // A new button is enabled anyway, so this empty address is the first proof that the signal
    // reaches it.
    tab->setInitialHREF(CAtlString());
    EXPECT_FALSE(ok.isEnabled());
    tab->setInitialHREF(CAtlString(L"file:///tmp/x"));
    EXPECT_TRUE(ok.isEnabled());
}
