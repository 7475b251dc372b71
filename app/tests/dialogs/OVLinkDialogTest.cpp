/*
 * Drives the link dialog and its web, file, page and attachment tabs through their widgets and
 * then reads the answers. The link given to make() decides which tab opens; OK, Cancel or Remove
 * Link ends the dialog, and its getters are read after that. The helpers ok(), okEnabled() and
 * button() name no dialog and work on the one made last, so each dialog is dealt with before the
 * next is made. The web and file tabs are also tried alone, without a dialog. The last test runs
 * the dialog modally through the view services, so a timer has to operate it from inside its event
 * loop.
 */
#include "LinkDialogTestSupport.h"

#include "OVAttachmentTab.h"
#include "OVFileBrowseTab.h"
#include "OVPageTab.h"
#include "OVWebTab.h"
#include "orvelfileutils.h"

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QApplication>
#include <QSettings>
#include <QTimer>

#include <functional>

#include "WhiteBoardViewServices.h"

namespace {

// The web and file tabs both name their field "lineEdit", so the search has to start at the tab
// and not at the dialog. The tab must have such a field.
QString lineOf(QWidget* tab)
{
    return tab->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->text();
}

// Each link form opens its own tab, which shows it and gives it back on an
// unchanged OK.
TEST_F(LinkDialogTest, EachLinkFormOpensItsTabAndComesBackUnchanged)
{
    // The second page and not the first, so that falling back to "First Page" could not pass for
    // finding it.
    const CAtlString second = pages()[1];
    // The values index the tabs array in the loop below, so the two must keep the same order.
    enum Tab { Web, File, Page, Attachment };
    const struct {
        CAtlString link;
        Tab tab;
        CAtlString back; // after an unchanged OK
    } cases[] = {
        {L"http://example.org/a", Web, L"http://example.org/a"},
        {L"HTTPS://EXAMPLE.ORG", Web, L"HTTPS://EXAMPLE.ORG"},
        {L"mailto:teacher@example.org", Web, L"mailto:teacher@example.org"},
        {L"news:comp.lang", Web, L"news:comp.lang"},
        {L"file:///home/teacher/plan.pdf", File, L"file:///home/teacher/plan.pdf"},
        {L"FILE:///home/teacher/Plan.PDF", File, L"file:///home/teacher/Plan.PDF"},
        {CAtlString(L"page://") + second, Page, CAtlString(L"page://") + second},
        {L"firstPage();", Page, L"firstPage();"},
        {L"lastPage();", Page, L"lastPage();"},
        {L"nextPage(); and more", Page, L"nextPage();"},
        {L"previousPage();", Page, L"previousPage();"},
        // A page that is gone: "First Page" is chosen when the tab is shown.
        {L"page://no-such-page", Page, L"firstPage();"},
    };
    for (const auto& c : cases) {
        const std::string name = QString(c.link).toStdString();
        OVLinkDialog& d = make(c.link);
        Panel* const tabs[] = {d.webTab(), d.fileTab(), d.pageTab(), d.attachmentTab()};
        EXPECT_EQ(tabs[c.tab], d.currentPanel()) << name;
        EXPECT_TRUE(tabs[c.tab]->isVisible()) << name;
        if (c.tab == Web) {
            EXPECT_EQ(QString(c.link), lineOf(d.webTab())) << name;
        }
        if (c.tab == File) {
            EXPECT_EQ(QString(c.link).mid(7), lineOf(d.fileTab())) << name;
        }
        // Stops here if OK is disabled, because the result and link checked below depend on it
        // being pressed.
        ASSERT_TRUE(okEnabled()) << name;
        EXPECT_TRUE(button("pushButton_RemoveLink")->isEnabled()) << name;
        ok();
        EXPECT_EQ(QDialog::Accepted, d.result()) << name;
        EXPECT_EQ(c.back, d.GetLink()) << name;
    }
}

TEST_F(LinkDialogTest, AttachmentLinksOpenTheAttachmentTabInAnyCase)
{
    // The folder name matches in any case, and on its own too, with no slash or file after it.
    for (const wchar_t* link : {L"file://attachments/plan.pdf", L"FILE://Attachments/plan.pdf", L"file://attachments"}) {
        OVLinkDialog& d = make(link);
        EXPECT_EQ(static_cast<Panel*>(d.attachmentTab()), d.currentPanel()) << QString::fromWCharArray(link).toStdString();
    }
    // One character short of the folder name is an ordinary file link.
    OVLinkDialog& d = make(L"file://attachment");
    EXPECT_EQ(static_cast<Panel*>(d.fileTab()), d.currentPanel());
}

TEST_F(LinkDialogTest, UnrecognisedLinksOpenAnEmptyWebTabWithRemoveLinkEnabled)
{
    for (const wchar_t* link : {L"Page://x", L"example.org", L"FIRSTPAGE();", L"javascript:alert(1)"}) {
        const std::string name = QString::fromWCharArray(link).toStdString();
        OVLinkDialog& d = make(link);
        EXPECT_EQ(static_cast<Panel*>(d.webTab()), d.currentPanel()) << name;
        EXPECT_TRUE(lineOf(d.webTab()).isEmpty()) << name;
        // There is a link to remove even though the dialog can't show it. OK stays off because the
        // web tab's field is empty.
        EXPECT_TRUE(button("pushButton_RemoveLink")->isEnabled()) << name;
        EXPECT_FALSE(okEnabled()) << name;
    }
}

TEST_F(LinkDialogTest, AnEmptyLinkWaitsForAnAddress)
{
    OVLinkDialog& d = make(CAtlString());
    EXPECT_EQ(static_cast<Panel*>(d.webTab()), d.currentPanel());
    // With no link given there is nothing to remove.
    EXPECT_FALSE(button("pushButton_RemoveLink")->isEnabled());
    EXPECT_FALSE(okEnabled());
    d.webTab()->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(QStringLiteral("www.example.org"));
    EXPECT_TRUE(okEnabled());
    ok();
    EXPECT_EQ(QDialog::Accepted, d.result());
    EXPECT_EQ(CAtlString(L"http://www.example.org"), d.GetLink());
    EXPECT_EQ(CAtlString(L"http://www.example.org"), d.GetTextToDisplay());
}

TEST_F(LinkDialogTest, AnUnusableAddressIsRefusedWithAWarningAndTheDialogStaysOpen)
{
    OVLinkDialog& d = make(L"http://example.org/");
    d.webTab()->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(QStringLiteral("word"));
    // An address is judged when OK is pressed, not while it is typed: "word" gets as far as the
    // warning.
    ok();
    ASSERT_EQ(1, prompts.warnings.size());
    EXPECT_EQ(QStringLiteral("Please enter a valid URL.  URLs should have the format http://address."),
              prompts.warnings.first());
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(static_cast<Panel*>(d.webTab()), d.currentPanel());
    // A refused address does not block Cancel.
    button("pushButton_Cancel")->click();
    EXPECT_EQ(QDialog::Rejected, d.result());
    EXPECT_FALSE(d.isVisible());
}

TEST_F(LinkDialogTest, TheLaunchChoiceFollowsTheRadioButtons)
{
    // 0 stands for the corner button and 1 for the object button. Another value such as 7 is shown
    // as the object choice and comes back as 1.
    const struct {
        int given;
        const char* choose; // null: as given
        int launch;
    } cases[] = {{0, nullptr, 0}, {1, nullptr, 1}, {7, nullptr, 1}, {1, "radioButton_Corner", 0},
                 {0, "radioButton_Object", 1}};
    for (const auto& c : cases) {
        OVLinkDialog& d = make(L"http://example.org/", c.given);
        if (c.choose)
            d.findChild<QRadioButton*>(QString::fromLatin1(c.choose))->setChecked(true);
        ok();
        EXPECT_EQ(c.launch, d.GetLaunchArea()) << c.given << " " << (c.choose ? c.choose : "");
    }
}

TEST_F(LinkDialogTest, RemoveLinkEmptiesEverything)
{
    // The link starts with launch choice 1 and Copy is selected next, so the 0 and the refused
    // attachment below can only come from Remove Link.
    OVLinkDialog& d = make(L"file:///home/teacher/plan.pdf", 1);
    d.fileTab()->findChild<QRadioButton*>(QStringLiteral("radioButton_Copy"))->setChecked(true);
    button("pushButton_RemoveLink")->click();
    EXPECT_EQ(QDialog::Accepted, d.result());
    EXPECT_TRUE(d.IsRemoveLink());
    EXPECT_TRUE(d.GetLink().IsEmpty());
    EXPECT_TRUE(d.GetTextToDisplay().IsEmpty());
    EXPECT_EQ(0, d.GetLaunchArea());
    // The path is filled beforehand to show that the call leaves it alone when it returns false.
    COrvelFilePath path(L"/untouched");
    EXPECT_FALSE(d.NeedToAddFileToAttachments(path));
    EXPECT_EQ(CAtlString(L"untouched"), path.GetFileName());
}

TEST_F(LinkDialogTest, OnlyACopyChosenOnTheFileTabMustBecomeAnAttachment)
{
    OVLinkDialog& d = make(L"file:///home/teacher/plan.pdf");
    EXPECT_FALSE(d.fileTab()->IsAttachment()); // a shown link is a shortcut
    COrvelFilePath path;
    ok();
    EXPECT_FALSE(d.NeedToAddFileToAttachments(path));

    OVLinkDialog& again = make(L"file:///home/teacher/plan.pdf");
    again.fileTab()->findChild<QRadioButton*>(QStringLiteral("radioButton_Copy"))->setChecked(true);
    EXPECT_TRUE(again.fileTab()->IsAttachment());
    ok();
    // The path is filled in when the call returns true, so it is read only after this check.
    ASSERT_TRUE(again.NeedToAddFileToAttachments(path));
    EXPECT_EQ(CAtlString(L"plan.pdf"), path.GetFileName());
    EXPECT_EQ(CAtlString(L"plan.pdf"), again.GetTextToDisplay());

    // The same choice on another tab adds nothing.
    OVLinkDialog& web = make(L"http://example.org/");
    ok();
    EXPECT_FALSE(web.NeedToAddFileToAttachments(path));
}

TEST_F(LinkDialogTest, SwitchingTabsMovesTheOkButtonWithTheShownTab)
{
    OVLinkDialog& d = make(L"http://example.org/");
    EXPECT_TRUE(okEnabled());
    // The tab buttons have only numbered names: pushButton_15 opens the file tab, 14 the page tab
    // and 16 the attachment tab. OK is judged afresh for the tab now shown, so the valid web
    // address no longer counts.
    d.findChild<QAbstractButton*>(QStringLiteral("pushButton_15"))->click();
    EXPECT_EQ(static_cast<Panel*>(d.fileTab()), d.currentPanel());
    EXPECT_FALSE(okEnabled()); // the file tab holds no path
    d.findChild<QAbstractButton*>(QStringLiteral("pushButton_14"))->click();
    EXPECT_EQ(static_cast<Panel*>(d.pageTab()), d.currentPanel());
    EXPECT_TRUE(okEnabled()); // "First Page" chosen on show
    d.findChild<QAbstractButton*>(QStringLiteral("pushButton_16"))->click();
    EXPECT_EQ(static_cast<Panel*>(d.attachmentTab()), d.currentPanel());
    EXPECT_FALSE(okEnabled()); // no attachments
    // OK is disabled and must not end the dialog with Accepted. An unfinished QDialog has the
    // result 0, the same as Rejected, so the check is for "not Accepted".
    ok();
    EXPECT_NE(QDialog::Accepted, d.result());
}

// --- The web tab ------------------------------------------------------------------

TEST_F(LinkDialogTest, WebAddressesAreMadeUsableOrRefused)
{
    const struct {
        const char* typed;
        const char* link; // null: unusable
    } cases[] = {{"www.example.org", "http://www.example.org"},
                 {"example.org/lesson", "http://example.org/lesson"},
                 {"  HTTP://EXAMPLE.ORG  ", "HTTP://EXAMPLE.ORG"},
                 {"ftp:\\\\host\\file.txt", "ftp://host/file.txt"},
                 {"http://", nullptr},
                 {"example", nullptr},
                 {"abc://example.org", nullptr},
                 {"", nullptr}};
    // One tab serves all the cases, so each address must fully replace the one before, the refused
    // ones included.
    OVWebTab tab(nullptr);
    for (const auto& c : cases) {
        tab.setInitialHREF(CAtlString(QString::fromLatin1(c.typed)));
        const CAtlString link = tab.getFinalHREF();
        EXPECT_EQ(c.link == nullptr, tab.InvalidURL()) << c.typed;
        if (c.link) {
            EXPECT_EQ(QString::fromLatin1(c.link), QString(link)) << c.typed;
        }
    }
}

// --- The file tab -----------------------------------------------------------------

TEST_F(LinkDialogTest, FileTabTakesAnyPathAndNamesTheFile)
{
    OVFileBrowseTab tab(nullptr);
    // A new tab starts with Copy chosen. Showing an existing file link is what switches it to a
    // shortcut.
    EXPECT_TRUE(tab.IsAttachment());
    EXPECT_TRUE(tab.getTextToDisplay().IsEmpty());
    // The text to display is what follows the last slash or backslash, or the whole path if it has
    // neither.
    const struct {
        const char* path;
        const char* text;
    } cases[] = {{"/home/teacher/plan.pdf", "plan.pdf"}, {"C:\\lessons\\maths.doc", "maths.doc"}, {"notes", "notes"}};
    for (const auto& c : cases) {
        tab.findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(QString::fromLatin1(c.path));
        EXPECT_EQ(QStringLiteral("file://") + QString::fromLatin1(c.path), QString(tab.getFinalHREF())) << c.path;
        EXPECT_EQ(QString::fromLatin1(c.text), QString(tab.getTextToDisplay())) << c.path;
        EXPECT_EQ(QString::fromLatin1(c.path), QString(tab.GetPathToAttachmentWeMustAdd())) << c.path;
    }
}

TEST_F(LinkDialogTest, BrowsingRemembersTheFiveNewestFoldersNewestFirst)
{
    OVFileBrowseTab tab(nullptr);
    // The list is kept in the application's settings and outlives the tab, so it is emptied before
    // the first browse.
    QSettings().setValue(QStringLiteral("MainWindow/RecentDirectoryList"), QStringList());
    // After six files the list is /f6 /f5 /f4 /f3 /f2, with /f1 pushed out. The seventh comes from
    // /f4, which moves to the front instead of being listed twice, so nothing else drops out.
    prompts.answers << "/f1/a.pdf" << "/f2/b.pdf" << "/f3/c.pdf" << "/f4/d.pdf" << "/f5/e.pdf" << "/f6/f.pdf"
                    << "/f4/g.pdf";
    for (int i = 0; i < 7; ++i)
        tab.onBrowseClicked();
    EXPECT_EQ(QDir::homePath(), prompts.folders.first()); // empty list: home
    EXPECT_EQ(QStringLiteral("Insert File"), prompts.captions.first());
    // Each browse starts in the newest folder so far. The seventh began in /f6, as /f4 moved up
    // only after its file was chosen.
    EXPECT_EQ(QStringLiteral("/f6"), prompts.folders.last());
    EXPECT_EQ(QStringList({"/f4", "/f6", "/f5", "/f3", "/f2"}),
              QSettings().value(QStringLiteral("MainWindow/RecentDirectoryList")).toStringList());
    EXPECT_EQ(QStringLiteral("/f4"), QSettings().value(QStringLiteral("MainWindow/LastBrowsedDirectory")).toString());
    EXPECT_EQ(QStringLiteral("/f4/g.pdf"), tab.findChild<QLineEdit*>(QStringLiteral("lineEdit"))->text());

    // A cancelled browse changes nothing.
    tab.onBrowseClicked();
    // The prepared answers are used up, so this browse returned no file.
    EXPECT_EQ(QStringLiteral("/f4/g.pdf"), tab.findChild<QLineEdit*>(QStringLiteral("lineEdit"))->text());
    EXPECT_EQ(5, QSettings().value(QStringLiteral("MainWindow/RecentDirectoryList")).toStringList().size());
}

// --- The running program's link command -------------------------------------------

// Acts on the link dialog once it runs modally; a bounded wait.
void whenModal(const std::function<void(OVLinkDialog&)>& act)
{
    auto* timer = new QTimer();
    // The count is shared because the lambda's own copies are const and a plain int could not be
    // increased.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        auto* dialog = qobject_cast<OVLinkDialog*>(QApplication::activeModalWidget());
        // Gives up after 500 ticks of 10 milliseconds, about five seconds. In that case act is not
        // called.
        if (!dialog && ++*tries < 500)
            return;
        // Stopped before act runs: if act let events through, another tick would find the same
        // dialog and act on it again. The timer has no parent, and deleteLater is needed because
        // this code runs inside its own signal.
        timer->stop();
        timer->deleteLater();
        if (dialog)
            act(*dialog);
    });
    timer->start(10);
}

TEST_F(LinkDialogTest, TheViewsLinkCommandRunsTheDialogAndReadsItsAnswer)
{
    CWhiteBoardViewServices services;
    CAtlString shown;
    // Set up before the call below, which does not return until the dialog is finished. The click
    // on Cancel is what lets it return.
    whenModal([&](OVLinkDialog& d) {
        shown = CAtlString(d.webTab()->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->text());
        d.findChild<QPushButton*>(QStringLiteral("pushButton_Cancel"))->click();
    });
    EXPECT_EQ(0, services.ExecLinkDialog(CAtlString(L"http://old.example/"), document, 1, true).answer);
    EXPECT_EQ(CAtlString(L"http://old.example/"), shown);

    // A copy of a file: the command adds it to the attachments first.
    whenModal([](OVLinkDialog& d) {
        // The Copy choice is left at its default, and that is why the file comes back as an
        // attachment.
        d.findChild<QAbstractButton*>(QStringLiteral("pushButton_15"))->click();
        d.fileTab()->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(QStringLiteral("/home/t/sheet.pdf"));
        d.findChild<QRadioButton*>(QStringLiteral("radioButton_Object"))->setChecked(true);
        d.findChild<QPushButton*>(QStringLiteral("pushButton_OK"))->click();
    });
    ViewLinkDialogAnswer answer = services.ExecLinkDialog(CAtlString(), document, 0, false);
    EXPECT_EQ(1, answer.answer);
    // The link still holds the path on disk. The file to be added is handed back separately in
    // attachment.
    EXPECT_EQ(CAtlString(L"file:///home/t/sheet.pdf"), answer.link);
    EXPECT_EQ(CAtlString(L"sheet.pdf"), answer.text);
    // The call passed 0, so the 1 comes from the radio button.
    EXPECT_EQ(1, answer.area);
    EXPECT_EQ(CAtlString(L"sheet.pdf"), answer.attachment.GetFileName());

    // Remove Link: empty answers, launch choice 0, nothing to attach.
    whenModal([](OVLinkDialog& d) { d.findChild<QPushButton*>(QStringLiteral("pushButton_RemoveLink"))->click(); });
    // The answer of the previous call is overwritten, so its link, area and attachment must not
    // show through. The area passed in is 1, which makes the 0 below a result of Remove Link and
    // not the value given.
    answer = services.ExecLinkDialog(CAtlString(L"lastPage();"), document, 1, false);
    EXPECT_EQ(1, answer.answer);
    EXPECT_TRUE(answer.link.IsEmpty());
    EXPECT_EQ(0, answer.area);
    EXPECT_TRUE(answer.attachment.IsEmptyPath());
}

} // namespace
