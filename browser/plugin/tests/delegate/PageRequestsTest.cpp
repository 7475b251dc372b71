// The renderer's questions: drop-down lists at the object's place, the
// page's script dialogs (plain page text under the page's host), and
// translations; and a delegate let go while one of its dialogs waits.
#include "DelegateTestSupport.h"

#include "ChannelTesting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

using ChannelTesting::waitFor;
using PluginTesting::WhenShown;

namespace {

// Chooses a row of the open list as the user would, with the Return key.
void choose(QWidget* popup, int row)
{
    // The popup is the list's container; the rows belong to the item view inside it.
    auto* view = popup->findChild<QAbstractItemView*>();
    ASSERT_NE(nullptr, view);
    view->setCurrentIndex(view->model()->index(row, 0));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The event is delivered before sendEvent returns, and Return both picks the current row and
    // closes the list. Whatever a test wants to read from the list has to be read before this.
    QCoreApplication::sendEvent(view, &press);
}

// Left 10, top 20, width 80, height 24 and current index 1, then the items, parted by bars.
const char kCombo[] = "fake:combo:10,20,80,24,1,one|two|three";

class PageRequestsTest : public DelegateTest
{
};

} // namespace

TEST_F(PageRequestsTest, AChoiceInTheListOpenedAtTheObjectsPlaceIsTheReply)
{
    startConnected();
    // The fractions show that the place is cut, not rounded: 500.7 + 10 * 2 = 520.7 gives 520, and
    // 300.7 + 20 * 2 = 340.7 gives 340. The size stays 80 by 24 despite the zoom.
    window.screenOffset = PointF(500.7f, 300.7f);
    window.zoom = 2;
    delegate->SetWindowInformation(&window);
    QRect geometry;
    QStringList items;
    int current = -1;
    // Set up before the address is sent, because the delegate waits for the choice while the list
    // is open and the test's own code does not get a turn.
    WhenShown chooser(WhenShown::Popup, [&](QWidget* popup) {
        QComboBox* list = delegate->dropDown();
        ASSERT_NE(nullptr, list);
        geometry = list->geometry();
        current = list->currentIndex();
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        choose(popup, 2);
    });
    delegate->NavigateTo(kCombo);
    ASSERT_TRUE(log.waitFor("answer combo 1 2"));
    EXPECT_TRUE(chooser.happened());
    EXPECT_EQ(QRect(520, 340, 80, 24), geometry);
    EXPECT_EQ((QStringList{"one", "two", "three"}), items);
    EXPECT_EQ(1, current);
    // The list exists only for the length of its request.
    EXPECT_EQ(nullptr, delegate->dropDown());
}

TEST_F(PageRequestsTest, WithoutWindowInformationTheListOpensAtTheRequestsOwnPlace)
{
    startConnected();
    QRect geometry;
    WhenShown chooser(WhenShown::Popup, [&](QWidget* popup) {
        // With no offset or zoom to apply, the request's 10, 20 is used as it stands.
        geometry = delegate->dropDown()->geometry();
        choose(popup, 0);
    });
    delegate->NavigateTo(kCombo);
    ASSERT_TRUE(log.waitFor("answer combo 1 0"));
    EXPECT_EQ(QRect(10, 20, 80, 24), geometry);
}

TEST_F(PageRequestsTest, APressOnTheObjectClosesTheListAndRepliesTheIndexThatWasCurrent)
{
    startConnected();
    // The object's corner is at 100, 50, so the press at 110, 60 reaches the renderer as 10, 10.
    // Closing the list does not swallow the press.
    delegate->SetPosition(RectF(100, 50, 300, 200));
    WhenShown presser(WhenShown::Popup, [&](QWidget*) { delegate->OnMouseDown(PointF(110, 60), 0); });
    delegate->NavigateTo(kCombo);
    ASSERT_TRUE(log.waitFor("answer combo 1 1"));
    EXPECT_TRUE(log.waitFor("MouseDown 10 10 0"));
    EXPECT_EQ(nullptr, QApplication::activePopupWidget());
}

TEST_F(PageRequestsTest, AListDismissedElsewhereEndsItsWaitOnceTheProgramsWindowHasTheFocusAgain)
{
    startConnected();
    // The program's window, active with a focused field, takes the focus
    // back when the list closes.
    QWidget program;
    QLineEdit field(&program);
    program.show();
    program.activateWindow();
    field.setFocus();
    // Focus can only return to a window that had it, so the list must not open before this one is
    // active.
    ASSERT_TRUE(waitFor([&] { return program.isActiveWindow(); }));
    // Closes the list without a choice, so the reply is the index it opened with, 1.
    WhenShown dismisser(WhenShown::Popup, [](QWidget* popup) { popup->close(); });
    delegate->NavigateTo(kCombo);
    EXPECT_TRUE(log.waitFor("answer combo 1 1", 5000));
    EXPECT_TRUE(dismisser.happened());
}

TEST_F(PageRequestsTest, ScriptDialogsAreAnsweredAsTheUserAnswers)
{
    startConnected();
    struct Row
    {
        const char* address;
        std::function<void(QWidget*)> answer;
        const char* reply;
    };
    // For a confirmation the last number is 1 for Yes and 0 for No. A prompt that is cancelled
    // replies 0 with a null text, which the log tells apart from an accepted empty one by null=1.
    const std::vector<Row> table = {
        {"fake:alert:Hello", [](QWidget* box) { PluginTesting::clickButton(box, QMessageBox::Ok); }, "answer alert 1 1"},
        {"fake:confirm:Sure?", [](QWidget* box) { PluginTesting::clickButton(box, QMessageBox::Yes); },
         "answer confirm 1 1"},
        {"fake:confirm:Sure?", [](QWidget* box) { PluginTesting::clickButton(box, QMessageBox::No); },
         "answer confirm 1 0"},
        {"fake:prompt:Name?|Ann", [](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); },
         "answer prompt 1 1 'Ann' null=0"},
        {"fake:prompt:Name?|Ann",
         [](QWidget* dialog) {
             // The text has to be in place before accept, which ends the dialog and fixes its
             // value.
             qobject_cast<QInputDialog*>(dialog)->setTextValue("Bea");
             qobject_cast<QDialog*>(dialog)->accept();
         },
         "answer prompt 1 1 'Bea' null=0"},
        {"fake:prompt:Name?|Ann", [](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); },
         "answer prompt 1 0 '' null=1"},
    };
    for (const Row& row : table) {
        // Compared with the count before the row, so a line already in the log cannot pass for
        // this answer.
        const int before = log.count(row.reply);
        // One helper acts on one dialog only, so each row makes its own.
        WhenShown answerer(WhenShown::ModalDialog, row.answer);
        delegate->NavigateTo(row.address);
        EXPECT_TRUE(waitFor([&] { return log.count(row.reply) == before + 1; })) << row.reply;
    }
}

TEST_F(PageRequestsTest, APagesDialogShowsItsTextAsPlainTextUnderThePagesHost)
{
    startConnected();
    QString title;
    QString text;
    std::vector<Qt::TextFormat> formats;
    WhenShown answerer(WhenShown::ModalDialog, [&](QWidget* dialog) {
        title = dialog->windowTitle();
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            // The dialog may hold other labels; the one with the page's words is found by its
            // text.
            if (label->text().contains("Name"))
                formats.push_back(label->textFormat());
        }
        qobject_cast<QDialog*>(dialog)->reject();
    });
    delegate->NavigateTo("fake:prompt:<b>Name</b><img src=x>|");
    ASSERT_TRUE(log.waitFor("answer prompt 1 0 '' null=1"));
    EXPECT_EQ("pages.example", title);
    // An assertion, since the next line reads the first element.
    ASSERT_EQ(1u, formats.size());
    EXPECT_EQ(Qt::PlainText, formats[0]);

    WhenShown alert(WhenShown::ModalDialog, [&](QWidget* box) {
        title = box->windowTitle();
        text = qobject_cast<QMessageBox*>(box)->text();
        // Added after the prompt's format, so back() below is the alert's.
        formats.push_back(qobject_cast<QMessageBox*>(box)->textFormat());
        PluginTesting::clickButton(box, QMessageBox::Ok);
    });
    delegate->NavigateTo("fake:alert:<i>Hi</i>");
    ASSERT_TRUE(log.waitFor("answer alert 1 1"));
    EXPECT_EQ("pages.example", title);
    // The tags come through as characters, neither interpreted nor stripped.
    EXPECT_EQ("<i>Hi</i>", text);
    EXPECT_EQ(Qt::PlainText, formats.back());
}

TEST_F(PageRequestsTest, TextsAreTranslatedByTheViewInUtf8OrComeBackUnchanged)
{
    startConnected();
    // No window information is set yet, so there is no one to translate and the text returns as it
    // was.
    delegate->NavigateTo("fake:translate:Oops");
    ASSERT_TRUE(log.waitFor("answer translate 1 'Oops'"));

    // The bytes C3 A9 are é in UTF-8. Read in another encoding, either the lookup of Größe or the
    // logged result would differ.
    window.translate = [](const std::string& text) {
        return text == "Größe" ? std::string("Taille – \xC3\xA9t\xC3\xA9") : text;
    };
    delegate->SetWindowInformation(&window);
    delegate->NavigateTo("fake:translate:Größe");
    EXPECT_TRUE(log.waitFor(QString::fromUtf8("answer translate 1 'Taille – été'")));
}

TEST_F(PageRequestsTest, ADelegateLetGoWhileItsDialogWaitsAnswersAndGoesAfterwards)
{
    startConnected();
    delegate->RegisterAppRequest(&redraw);
    bool stillThere = false;
    WhenShown answerer(WhenShown::ModalDialog, [&](QWidget* box) {
        // The object lets go of its web view while the page's dialog is up.
        holder.reset();
        // The delegate's own code is still waiting on this dialog further up the stack. Deleting
        // it at the reset would close the renderer's socket and leave that code without its
        // object.
        stillThere = !log.contains("closed");
        PluginTesting::clickButton(box, QMessageBox::Ok);
    });
    delegate->NavigateTo("fake:alert:Bye");
    ASSERT_TRUE(log.waitFor("answer alert 1 1"));
    EXPECT_TRUE(answerer.happened());
    EXPECT_TRUE(stillThere);
    // Then the delegate goes, and its renderer with it.
    EXPECT_TRUE(log.waitFor("closed"));
}

TEST_F(PageRequestsTest, ADelegateLetGoWhileItsListIsOpenAnswersOnceTheListCloses)
{
    startConnected();
    WhenShown chooser(WhenShown::Popup, [&](QWidget* popup) {
        // The test's hold on the delegate goes first, yet the popup must still work for the choice
        // after it, and index 2 must still be sent.
        holder.reset();
        choose(popup, 2);
    });
    delegate->NavigateTo(kCombo);
    ASSERT_TRUE(log.waitFor("answer combo 1 2"));
    EXPECT_TRUE(log.waitFor("closed"));
}
