// The about box: where its licence and notices come from, the version line,
// the product texts, the support link and the hidden credits.
#include "AppTestEnvironment.h"
#include "MainWindow.h"
#include "OVAboutDialog.h"
#include "OVAppInfo.h"
#include "StarWarsCreditDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>

namespace {

// Makes the parent folders first, because opening a QFile for writing does not create them. The
// file is flushed and closed when it goes out of scope, so a dialog built after the call reads the
// whole text. A failed open is a fatal failure, but it leaves only this helper and the calling
// test runs on.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Gives each test a clean set of places to find a licence. The documentation folder and the
// settings are cleared before and after each test, since either one decides which file a dialog
// shows; the scratch folder is emptied only at the start, so its files outlast the test that wrote
// them.
class OVAboutDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = AppTestEnvironment::root() + "/about";
        QDir(root).removeRecursively();
        documentation = AppTestEnvironment::installFolder() + "/documentation";
        QDir(documentation).removeRecursively();
        locale = OVAppInfo::applicationInfo()->currentLocale();
        AppTestEnvironment::clearSettings();
    }

    void TearDown() override
    {
        QDir(documentation).removeRecursively();
        AppTestEnvironment::clearSettings();
    }

    // The temporary QSettings writes its value out when it is destroyed at the end of the
    // statement, so the setting is in place before the next dialog is built. An empty folder
    // stands for a machine without board drivers.
    static void setBoardFolder(const QString& folder)
    {
        QSettings(OVAppInfo::DefaultOrganizationName, QString())
            .setValue("Software/Orvel Technologies/Orvel Board Drivers/Install Information/Drivers Directory",
                      folder);
    }

    // Returns the characters the page shows: markup loaded as rich text would lose its tags here,
    // which lets a test tell the two apart.
    static QString text(OVAboutDialog& dialog, const char* name)
    {
        return dialog.findChild<QTextEdit*>(name)->toPlainText();
    }

    QString root;
    QString documentation;
    QString locale;
};

// The notices follow the licence that was found, not the language: the file beside it if there is
// one, otherwise the one in the sibling en_US folder. In "board drivers" the program has German
// notices, yet the board's en_US path is expected because the licence came from the board.
TEST_F(OVAboutDialogTest, TheLicenceIsLookedForInTheProgramThenTheBoardDriversThenCanadianEnglish)
{
    const QString doc = root + "/doc";
    const QString board = root + "/board";
    struct Case {
        const char* name;
        QStringList files;
        QString boardFolder;
        QString license;
        QString notices;
    };
    // The files column is what exists on disk, and the last two are the paths expected back. A
    // path comes back even when nothing exists: "nothing at all" still expects the program's en_CA
    // licence and en_US notices.
    const QList<Case> cases = {
        {"own locale", {doc + "/de_DE/License.txt", doc + "/de_DE/IntellectualProperty.txt",
                        board + "/documentation/de_DE/License.txt"},
         board, doc + "/de_DE/License.txt", doc + "/de_DE/IntellectualProperty.txt"},
        {"own locale, notices only in English", {doc + "/de_DE/License.txt", doc + "/en_US/IntellectualProperty.txt"},
         board, doc + "/de_DE/License.txt", doc + "/en_US/IntellectualProperty.txt"},
        {"board drivers", {board + "/documentation/de_DE/License.txt", doc + "/de_DE/IntellectualProperty.txt"},
         board, board + "/documentation/de_DE/License.txt", board + "/documentation/en_US/IntellectualProperty.txt"},
        {"board drivers with notices", {board + "/documentation/de_DE/License.txt",
                                        board + "/documentation/de_DE/IntellectualProperty.txt"},
         board, board + "/documentation/de_DE/License.txt", board + "/documentation/de_DE/IntellectualProperty.txt"},
        {"Canadian", {doc + "/en_CA/License.txt", doc + "/en_CA/IntellectualProperty.txt"}, board,
         doc + "/en_CA/License.txt", doc + "/en_CA/IntellectualProperty.txt"},
        {"nothing at all", {}, board, doc + "/en_CA/License.txt", doc + "/en_US/IntellectualProperty.txt"},
        {"no board drivers", {}, QString(), doc + "/en_CA/License.txt", doc + "/en_US/IntellectualProperty.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left by an earlier case would win: the first case writes doc/de_DE/License.txt,
        // which would hide the board's licence in the third.
        QDir(root).removeRecursively();
        for (const QString& file : c.files)
            writeFile(file, "x");
        const QString license = OVAboutDialog::licenseFilePath(doc, "de_DE", c.boardFolder);
        EXPECT_EQ(c.license, license);
        // Takes the path just returned rather than the expected one, so the two lookups are
        // checked as the chain they form.
        EXPECT_EQ(c.notices, OVAboutDialog::noticesFilePath(license));
    }
}

TEST_F(OVAboutDialogTest, TheTextPagesShowTheFilesReadOnlyAndEmptyWithoutThem)
{
    {
        // Neither the documentation folder nor the board setting exists at this point, so both
        // pages must cope with missing files.
        OVAboutDialog dialog(nullptr);
        for (const char* name : {"LicenseTextEdit", "IntellectualTextEdit"}) {
            EXPECT_TRUE(text(dialog, name).isEmpty()) << name;
            EXPECT_TRUE(dialog.findChild<QTextEdit*>(name)->isReadOnly()) << name;
        }
    }
    // Only the board drivers have the licence of the user's language; the
    // notices come from their English folder.
    ASSERT_FALSE(locale.isEmpty());
    const QString board = root + "/board";
    setBoardFolder(board);
    writeFile(board + "/documentation/" + locale + "/License.txt", "Board licence\nline two\n");
    writeFile(board + "/documentation/en_US/IntellectualProperty.txt", "Board <b>notices</b>\n");
    {
        // Each stage builds a new dialog, because the files and the setting have changed since the
        // last one was filled.
        OVAboutDialog dialog(nullptr);
        EXPECT_EQ("Board licence\nline two\n", text(dialog, "LicenseTextEdit"));
        EXPECT_EQ("Board <b>notices</b>\n", text(dialog, "IntellectualTextEdit")) << "as plain text";
    }
    // Without a licence for the language the program's Canadian one shows,
    // with the English notices unless Canadian ones lie beside it.
    setBoardFolder(QString());
    writeFile(documentation + "/en_CA/License.txt", "Program licence\n");
    writeFile(documentation + "/en_US/IntellectualProperty.txt", "US notices");
    {
        // The board licence still lies on disk in the user's language; only the emptied setting
        // keeps it from being chosen before the Canadian one.
        OVAboutDialog dialog(nullptr);
        EXPECT_EQ("Program licence\n", text(dialog, "LicenseTextEdit"));
        EXPECT_EQ("US notices", text(dialog, "IntellectualTextEdit"));
    }
    // Both the en_CA and the en_US notices exist from here on, so this checks which one is
    // preferred, not merely which one is present.
    writeFile(documentation + "/en_CA/IntellectualProperty.txt", "Canadian notices");
    OVAboutDialog dialog(nullptr);
    EXPECT_EQ("Canadian notices", text(dialog, "IntellectualTextEdit"));
}

TEST_F(OVAboutDialogTest, TheVersionLineNamesTheVersionOnlyWhenTheMakersNameMatchesExactly)
{
    // The markup is compared in full, so a change of font, margin or attribute order fails here
    // too. The pre-wrap style matters to the reader of the label: without it, rich text would
    // collapse the two spaces before a one-digit day.
    const QString start = "<html><head><meta name=\"qrichtext\" content=\"1\" /></head><body style=\" white-space: "
                          "pre-wrap; font-family:Sans Serif; font-weight:400; font-style:normal; "
                          "text-decoration:none;\"><p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; "
                          "margin-right:0px; -qt-block-indent:0; text-indent:0px;\"><span style=\" "
                          "font-size:11pt;\">";
    const QString end = "</span></p></body></html>";
    EXPECT_EQ(start + "Version: 2.1.0.7 - 10:11:12 Mar  4 2026" + end,
              OVAboutDialog::versionText("Orvel Technologies 2.1.0.7", "10:11:12 Mar  4 2026"));
    EXPECT_EQ(start + "orvel technologies 2.1.0.7 - 10:11:12 Mar  4 2026" + end,
              OVAboutDialog::versionText("orvel technologies 2.1.0.7", "10:11:12 Mar  4 2026"));
    // A "%1" in the build identifier is no placeholder of the template.
    EXPECT_EQ(start + "Version: %1 - d" + end, OVAboutDialog::versionText("Orvel Technologies %1", "d"));

    OVAboutDialog dialog(nullptr);
    // Compared with the running program's own build values, so the check holds for every build.
    EXPECT_EQ(OVAboutDialog::versionText(OVAppInfo::buildVersion(), OVAppInfo::buildDate()),
              dialog.findChild<QLabel*>("BuildVersionLabel")->text());
}

TEST_F(OVAboutDialogTest, TheBoxOpensOnSupportWithTheProductTexts)
{
    OVAboutDialog dialog(nullptr);
    EXPECT_EQ("AboutDialog", dialog.objectName());
    auto* tabs = dialog.findChild<QTabWidget*>("tabWidget");
    ASSERT_NE(nullptr, tabs);
    ASSERT_EQ(4, tabs->count());
    EXPECT_EQ(3, tabs->currentIndex());
    // Pages and titles are compared index by index, so the order of the tabs is fixed along with
    // their names; index 3, the one the box opens on, is the support page.
    const QStringList pages{"DescriptionTab", "LicenseTab", "IntellectualPropertyTab", "TechnicalSupportTab"};
    const QStringList titles{"Description", "License", "Intellectual Property", "Technical Support"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pages[i], tabs->widget(i)->objectName());
        EXPECT_EQ(titles[i], tabs->tabText(i));
    }
    // The trademark sign is several bytes in the narrow literal, and fromUtf8 turns them back into
    // one character.
    const QString title = QString::fromUtf8("About Orvel Folioset\u2122");
    EXPECT_EQ(title, dialog.windowTitle());
    for (const char* name : {"DescriptionLabel_AboutNB", "IntellectualLabel_AboutNB", "TechSupportLabel_AboutNB"})
        EXPECT_EQ(title, dialog.findChild<QLabel*>(name)->text()) << name;
    const QString description = dialog.findChild<QLabel*>("Descriptionlabel")->text();
    EXPECT_TRUE(description.endsWith("image file formats.\n\nYou can easily organize your ideas in Folioset "
                                     "software by using the drag and drop capabilities and extensive support for "
                                     "cut and paste."));
    const QString copyright = dialog.findChild<QLabel*>("IntellectualLabel_copyright")->text();
    EXPECT_FALSE(copyright.contains('%')) << "the year is filled in";
    // Only the shape of a year range is checked, so the test does not depend on the year in which
    // it runs.
    EXPECT_TRUE(copyright.contains(QRegularExpression("\\d{4}-\\d{4}")));
    // The icon is the program's own; the support link is a link.
    EXPECT_FALSE(dialog.findChild<QLabel*>("TechnicalIconLabel")->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_TRUE(dialog.findChild<QLabel*>("webpageLink")->text().startsWith("<a href=\"http"));
    EXPECT_TRUE(dialog.findChild<QLabel*>("label_9")->text().isEmpty());
    EXPECT_EQ("Phone:", dialog.findChild<QLabel*>("label_8")->text());
    EXPECT_EQ("Contact Support:", dialog.findChild<QLabel*>("label_12")->text());
}

// A small script named xdg-open takes the place of the desktop's link opener and writes the
// address it is given to a file, so no browser starts. The same dialog object is then run twice
// more, which also shows that it can be reused after it was accepted.
TEST_F(OVAboutDialogTest, OkEscapeAndCloseEndTheBoxAndTheSupportLinkLeavesItOpen)
{
    const QString bin = root + "/bin";
    // QString::arg replaces only numbered markers, so "%1" becomes the scratch folder while the
    // shell's '%s' reaches the script unchanged.
    writeFile(bin + "/xdg-open", QString("#!/bin/sh\nprintf '%s' \"$1\" > '%1/opened'\n").arg(root).toUtf8());
    // A newly written file has no execute permission, and a search along PATH passes over files
    // that cannot be run.
    QFile(bin + "/xdg-open").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // Put in front so that the script is found before any real xdg-open; the old entries stay for
    // whatever else is looked up.
    qputenv("PATH", bin.toLocal8Bit() + ":" + path);

    OVAboutDialog dialog(nullptr);
    auto* link = dialog.findChild<QLabel*>("webpageLink");
    bool stillOpen = false;
    // Queued before exec(), which blocks until the box ends; the zero timer fires once the box's
    // event loop is running.
    QTimer::singleShot(0, [&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(link, &press);
        // The script runs as a process of its own, so its result has to be awaited. The size is
        // tested rather than the existence, because the shell creates the file before printf fills
        // it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile(root + "/opened").size() > 0; }, 10000));
        // Recorded before OK is clicked, since the box is hidden by the time exec() returns.
        stillOpen = dialog.isVisible();
        dialog.findChild<QPushButton*>("okButton")->click();
    });
    EXPECT_EQ(QDialog::Accepted, dialog.exec());
    EXPECT_TRUE(stillOpen);
    qputenv("PATH", path);
    QFile opened(root + "/opened");
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_TRUE(opened.readAll().startsWith("http")) << "the support page";

    QTimer::singleShot(0, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(QDialog::Rejected, dialog.exec());
    // Closing a visible QDialog rejects it, so the window's close button ends the box with the
    // same result as Escape.
    QTimer::singleShot(0, &dialog, &QDialog::close);
    EXPECT_EQ(QDialog::Rejected, dialog.exec());
}

TEST_F(OVAboutDialogTest, TypingTheTriggerWordRunsTheCreditsOverTheBox)
{
    OVAboutDialog dialog(nullptr);
    dialog.show();
    QStringList lines;
    QWidget* creditsParent = nullptr;
    int runs = 0;
    // The assertion leaves only this lambda, so the run is counted after it: a timer that finds no
    // credits window leaves the count unchanged. The lines and the parent are copied out because
    // they are checked once the window has closed.
    auto closeCredits = [&] {
        auto* credits = dynamic_cast<StarWarsCreditDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, credits);
        ++runs;
        lines = credits->state().credits;
        creditsParent = credits->parentWidget();
        credits->reject();
    };
    // Armed before the typing, because the last key of the word does not return until the credits
    // have ended; the timer fires inside their event loop.
    QTimer::singleShot(0, closeCredits);
    QTest::keyClicks(&dialog, "quiltmove");
    EXPECT_EQ(1, runs);
    EXPECT_EQ(&dialog, creditsParent);
    // Four fixed heading lines, the fourth a single space as a gap, and then six lines of which
    // only their not being blank is checked.
    ASSERT_EQ(10, lines.size());
    EXPECT_EQ((QStringList{"Orvel Linux Folioset", "Brought to you", "by", " "}), lines.mid(0, 4));
    for (const QString& name : lines.mid(4))
        EXPECT_FALSE(name.trimmed().isEmpty());
    EXPECT_TRUE(dialog.isVisible()) << "the box stays open beneath";

    // The timer is single-shot, so the second run needs one of its own.
    QTimer::singleShot(0, closeCredits);
    QTest::keyClicks(&dialog, "QUILTMOVE");
    EXPECT_EQ(2, runs) << "every completed word runs them again";
}

} // namespace

namespace {

// Both calls block while their box is open, so the closing step is queued before each. It notes
// the class of the active modal widget and whether its parent is the main window, which puts type,
// parent and order into one comparison.
TEST(AboutAndFlashCommandsTest, TheMainWindowRunsBothBoxesModallyOverItself)
{
    AppTestEnvironment::resetForNewWindow();
    std::unique_ptr<CMainWindow> window(new CMainWindow(nullptr, AppTestEnvironment::quietStartArguments()));
    QStringList shown;
    auto closeModal = [&] {
        // Fires after closeModal has returned; its references stay valid because the list and the
        // window belong to the test body, which is still waiting in the box's call.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(nullptr, modal);
            const bool overWindow = modal->parentWidget() == window.get();
            shown << QString(modal->metaObject()->className()) + (overWindow ? " over window" : "");
            modal->close();
        });
    };
    closeModal();
    window->SlotAboutBox();
    closeModal();
    window->showInstallFlashDialog();
    EXPECT_EQ((QStringList{"OVAboutDialog over window", "InstallFlashDialogImpl over window"}), shown);
    EXPECT_FALSE(window->findChild<OVAboutDialog*>()) << "destroyed after its run";
}

} // namespace
