// The Flash installation notice, the four-button question box and the link
// label that opens its address with the desktop's opener.
#include "AppTestEnvironment.h"
#include "InstallFlashDialogImpl.h"
#include "OVClickableLink.h"
#include "OVFourButtonedMessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

TEST(InstallFlashDialogTest, TheNoticeSaysWhatToInstallAndOkAccepts)
{
    // Declared before the dialog that gets its address, so the toolbar is destroyed after it.
    QToolBar toolbar;
    InstallFlashDialogImpl dialog(nullptr, &toolbar);
    EXPECT_EQ("InstallFlashDialog", dialog.objectName());
    EXPECT_EQ("Orvel Folioset", dialog.windowTitle());
    auto* label = dialog.findChild<QLabel*>("label");
    ASSERT_NE(nullptr, label);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(QRect(10, 20, 371, 81), label->geometry());
    EXPECT_EQ("Adobe Flash Player must be installed to use the Flash features in Folioset software. You must "
              "install this player and restart Orvel Folioset software to enable this feature.",
              label->text());
    auto* ok = dialog.findChild<QPushButton*>("pushButton");
    ASSERT_NE(nullptr, ok);
    EXPECT_EQ("OK", ok->text());

    // exec() blocks in its own event loop, so the click and the later close are queued first: a
    // zero-delay timer fires only once that loop runs. Called directly, they would act before the
    // dialog is open and exec() would wait for a user.
    QTimer::singleShot(0, ok, &QPushButton::click);
    EXPECT_EQ(QDialog::Accepted, dialog.exec());
    QTimer::singleShot(0, &dialog, &QDialog::close);
    EXPECT_EQ(QDialog::Rejected, dialog.exec());
}

// Presses a key on the box once its modal loop runs.
void pressKeyOnModal(Qt::Key key)
{
    // Call this before exec(). The timer fires inside the modal loop, where activeModalWidget()
    // finds the box. A failed assertion leaves only the lambda, so no key is sent and the box
    // stays open.
    QTimer::singleShot(0, [key] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(nullptr, box);
        QTest::keyClick(box, key);
    });
}

TEST(FourButtonedMessageBoxTest, EscapeEndsWithZeroAndTheIconIsTheQuestionWhateverTheSecondArgument)
{
    // Four unrelated values, one of them negative, must all lead to the same icon.
    for (int kind : {0, 1, 3, -5}) {
        OVFourButtonedMessageBox box(nullptr, kind, "Title", "Question?");
        const QPixmap icon = box.findChild<QLabel*>("dialogIconLabel")->pixmap(Qt::ReturnByValue);
        ASSERT_FALSE(icon.isNull()) << kind;
        // The expected icon comes from the box's own style and is rendered at the size the label
        // really shows. The two images then have equal dimensions and can be compared pixel by
        // pixel, whatever style the test machine uses.
        const QIcon question = box.style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, &box);
        EXPECT_EQ(question.pixmap(icon.size()).toImage(), icon.toImage()) << kind;
        pressKeyOnModal(Qt::Key_Escape);
        EXPECT_EQ(0, box.exec()) << kind;
    }
}

TEST(FourButtonedMessageBoxTest, TheButtonsSitCentredInTheFormsOrder)
{
    OVFourButtonedMessageBox box(nullptr, 0, "T", "Text");
    EXPECT_EQ(QSize(460, 125), box.size());
    auto* row = box.findChild<QHBoxLayout*>("hboxLayout1");
    ASSERT_NE(nullptr, row);
    // Six items are a spacer, the four buttons and a second spacer. The loop below therefore reads
    // itemAt(i + 1): i = 0 is item 1, the Yes button, and i = 3 is item 4, Cancel.
    ASSERT_EQ(6, row->count());
    // spacerItem() is null for an item that holds a widget, so these two checks prove that the row
    // begins and ends with space, which keeps the buttons centred.
    EXPECT_NE(nullptr, row->itemAt(0)->spacerItem());
    EXPECT_NE(nullptr, row->itemAt(5)->spacerItem());
    const char* names[] = {"yesButton", "yesAllButton", "noButton", "cancelButton"};
    const char* texts[] = {"Yes", "Yes to All", "No", "Cancel"};
    for (int i = 0; i < 4; ++i) {
        auto* button = qobject_cast<QPushButton*>(row->itemAt(i + 1)->widget());
        ASSERT_NE(nullptr, button) << i;
        EXPECT_EQ(names[i], button->objectName());
        EXPECT_EQ(texts[i], button->text());
    }
    EXPECT_EQ(Qt::AlignLeft, box.findChild<QLabel*>("dialogMessage")->alignment());
}

// A fake opener on PATH that writes one line per start with its arguments.
class ClickableLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = AppTestEnvironment::root() + "/clickablelink";
        // Lines recorded by an earlier test would be counted as starts of this one, so the whole
        // directory goes and each test begins without an "opened" file.
        QDir(root).removeRecursively();
        QDir().mkpath(root + "/bin");
        QFile opener(root + "/bin/xdg-open");
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write(QString("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done >> '%1/opened'\necho >> "
                             "'%1/opened'\n")
                         .arg(root)
                         .toUtf8());
        opener.close();
        // Without the execute permission a search along PATH would not start this script.
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // PATH belongs to the whole process, so the old value is kept for TearDown. The fake's
        // directory goes in front of it, which makes this xdg-open win over an installed one.
        savedPath = qgetenv("PATH");
        qputenv("PATH", (root + "/bin:").toLocal8Bit() + savedPath);
    }

    void TearDown() override { qputenv("PATH", savedPath); }

    static void press(QWidget* label, Qt::MouseButton button)
    {
        // sendEvent delivers the press synchronously: the label's handler has returned before the
        // caller goes on, so its text can be checked at once. Only the opener's output has to be
        // waited for.
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), button, button, Qt::NoModifier);
        QApplication::sendEvent(label, &event);
    }

    QStringList openedLines() const
    {
        QFile file(root + "/opened");
        // The file does not exist until the opener has started once, so failing to open it means
        // no starts yet and not an error.
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Waits for the opener's lines; the limit only ends a broken run.
    QStringList waitForLines(int count) const
    {
        (void)QTest::qWaitFor([&] { return openedLines().size() >= count; }, 10000);
        // The file is read again and returned as it stands, so after a timeout the caller's
        // comparison shows which lines did arrive, and surplus lines show up too.
        return openedLines();
    }

    QString root;
    QByteArray savedPath;
};

TEST_F(ClickableLinkTest, AClickOpensTheAnchorsAddressAndShowsItVisited)
{
    OVClickableLink link(nullptr);
    EXPECT_TRUE(link.hasMouseTracking());
    // Three colours are set here: two in lower case, one of them outside the anchor, and one in
    // upper case.
    const QString text =
        "<html><body><a href=\"http://support.example.org/a?b=1&c=2\"><span style=\" color:#0000ff;\">Support"
        "</span></a> <span style=\" color:#0000ff;\">again</span> <span style=\" color:#0000FF;\">kept</span>"
        "</body></html>";
    link.setText(text);
    press(&link, Qt::LeftButton);
    QString visited = text;
    // QString::replace is case-sensitive by default, so the expected text has both "#0000ff"
    // changed and "#0000FF" untouched.
    visited.replace("#0000ff", "#840084");
    EXPECT_EQ(visited, link.text()) << "every lower-case blue, and only that";
    EXPECT_EQ(QStringList{"[http://support.example.org/a?b=1&c=2]"}, waitForLines(1));

    // A visited link still works: the second press finds no lower-case blue to change, so the text
    // stays equal, but the address is opened again and a second line appears.
    press(&link, Qt::LeftButton);
    EXPECT_EQ(visited, link.text());
    EXPECT_EQ((QStringList{"[http://support.example.org/a?b=1&c=2]", "[http://support.example.org/a?b=1&c=2]"}),
              waitForLines(2));
}

TEST_F(ClickableLinkTest, AnAddressWithAnAtSignIsMailedAndOtherButtonsDoNothing)
{
    OVClickableLink link(nullptr);
    link.setText("<a href=\"help@orvel.example\"><font color=\"#0000ff\">Mail us</font></a>");
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        // Built here and not through press(), because the accepted flag has to be read from the
        // event after delivery.
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), button, button, Qt::NoModifier);
        QApplication::sendEvent(&link, &event);
        EXPECT_TRUE(event.isAccepted()) << "not passed on";
    }
    // The colour is the sign of a visit, so blue text after both presses shows that neither was
    // treated as a click.
    EXPECT_TRUE(link.text().contains("#0000ff"));

    press(&link, Qt::LeftButton);
    EXPECT_EQ(QStringList{"[mailto:help@orvel.example]"}, waitForLines(1));
}

TEST_F(ClickableLinkTest, AnAddressThatLooksLikeAnOptionIsNotHandedToTheOpener)
{
    OVClickableLink dash(nullptr);
    dash.setText("<a href=\"--help\">help</a>");
    press(&dash, Qt::LeftButton);
    // The second link gives the test something to wait for. A missing start cannot be awaited, but
    // a recorded [--help] would make the list differ from the single expected line.
    OVClickableLink plain(nullptr);
    plain.setText("<a href=\"file:///tmp/a b\">file</a>");
    press(&plain, Qt::LeftButton);
    EXPECT_EQ(QStringList{"[file:///tmp/a b]"}, waitForLines(1));
}

TEST(ClickableLinkAddressTest, TheLastHrefUpToItsClosingQuote)
{
    // With two anchors the second address is taken. Without a closing quote the address runs to
    // the end of the text, and one containing an at sign gains the mailto: prefix.
    const struct {
        const char* text;
        const char* link;
    } cases[] = {
        {"<a href=\"http://a.example/\">A</a>", "http://a.example/"},
        {"<a href=\"http://one.example\">1</a> <a href=\"http://two.example\">2</a>", "http://two.example"},
        // A quote not followed by '>' belongs to the address.
        {"<a href=\"http://a.example/x\" title=\"t\">A</a>", "http://a.example/x\" title=\"t"},
        {"<a href=\"http://unclosed.example", "http://unclosed.example"},
        {"<a href=\"a@b.example\">mail</a>", "mailto:a@b.example"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString(c.link), OVClickableLink::linkOf(c.text)) << c.text;
}

TEST(ClickableLinkCursorTest, EnteringShowsTheHandAndLeavingDropsIt)
{
    // A window keeps its cursor attribute; a child label drops it.
    QWidget window;
    OVClickableLink link(&window);
    // Enter and Leave are sent by hand, so the test does not depend on where the real pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&link, &enter);
    EXPECT_TRUE(link.testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(Qt::PointingHandCursor, link.cursor().shape());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    // The attribute is checked and not the shape, because a widget without a cursor of its own
    // reports the one inherited from its parent.
    EXPECT_FALSE(link.testAttribute(Qt::WA_SetCursor));
}

} // namespace
