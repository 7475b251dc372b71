// Online help and context help: the help address, the opener started for
// it, and the pages of the help topics. A fake xdg-open first on PATH logs
// what it is given; the help host is a loopback setting.
#include "AppTestEnvironment.h"
#include "FoliosetSettings.h"
#include "MainWindow.h"
#include "OVContextHelp.h"
#include "OVSoundDialog.h"
#include "OVCommandArgs.h"
#include "OnlineHelp.h"
#include "UnixWinEmul.h"
#include "WhiteBoardViewServices.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <memory>

namespace {

const char kHost[] = "127.0.0.1:9";

class OnlineHelpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::clearSettings();
        QSettings().setValue(FoliosetSettings::OnlineHelpHostKey, QString::fromLatin1(kHost));
        log = bin.path() + "/opened.log";
        QFile opener(bin.path() + "/xdg-open");
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write(QStringLiteral("#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '%1'\n").arg(log).toUtf8());
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ":" + oldPath);
    }

    void TearDown() override
    {
        qputenv("PATH", oldPath);
        AppTestEnvironment::clearSettings();
    }

    // The opener's log once it holds that many lines; the opener runs on
    // its own, so the test waits for it (bounded, not timed).
    QStringList opened(int lines)
    {
        QDeadlineTimer deadline(20000);
        QStringList entries;
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QFile file(log);
            if (file.open(QIODevice::ReadOnly))
                entries = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
            if (entries.size() >= lines)
                break;
            QThread::msleep(10);
        }
        return entries;
    }

    static QString base(const QString& language)
    {
        return QStringLiteral("http://%1/redirect/?lang=%2&project=folioset&version=11_0_0&system=linux")
            .arg(QString::fromLatin1(kHost), language);
    }

    QTemporaryDir bin;
    QString log;
    QByteArray oldPath;
};

} // namespace

TEST_F(OnlineHelpTest, AddressKeepsItsParameterOrderAndCutsTheContextBeforeHtm)
{
    const QString language = OnlineHelpLanguage();
    struct Case {
        const wchar_t* context;
        QString tail;
    };
    const Case cases[] = {
        {L"", ""},
        {L"FSEditingText.htm", "&context=FSEditingText"},
        {L"FSAttachingSounds.html", "&context=FSAttachingSounds"},
        {L"Plain", "&context=Plain"},
        // Only a ".htm" after the first character is cut off.
        {L".htmStart", "&context=.htmStart"},
        {L"a.htm.htm", "&context=a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.context).toStdString());
        EXPECT_EQ(base(language) + c.tail, QString(OnlineHelpUrl(CAtlString(c.context))));
    }
    // Every part goes in as given, without escaping.
    EXPECT_EQ(QStringLiteral("http://%1/redirect/?lang=pt BR&x&project=p q&version=v/1&system=linux&context=c d")
                  .arg(QString::fromLatin1(kHost)),
              QString(OnlineHelpUrl(CAtlString(L"c d.htm"), CAtlString(L"p q"), CAtlString(L"v/1"),
                                    CAtlString(L"pt BR&x"))));
}

TEST_F(OnlineHelpTest, EachRequestStartsItsOwnOpenerAndAnswersGeneralFailure)
{
    const QString language = OnlineHelpLanguage();
    EXPECT_EQ(static_cast<HRESULT>(0x80004005), DisplayOnlineHelp());
    EXPECT_EQ(static_cast<HRESULT>(0x80004005), DisplayOnlineHelp(CAtlString(L"FSEditingText.htm")));
    QStringList lines = opened(2);
    lines.sort();
    ASSERT_EQ(2, lines.size());
    // One argument each: the whole address.
    EXPECT_EQ("1|" + base(language), lines[0]);
    EXPECT_EQ("1|" + base(language) + "&context=FSEditingText", lines[1]);
}

// A help request whose opener is missing or fails tells the user why and
// where the help is; one that opens the page says nothing.
TEST_F(OnlineHelpTest, AHelpPageThatCannotBeOpenedIsReportedWithItsAddress)
{
    struct Case {
        const char* name;
        const char* opener; // null: no opener on the path at all
        const char* reason; // null: nothing reported
    };
    const Case cases[] = {{"opened", "exit 0", nullptr},
                          {"no browser", "exit 3", "no web browser was found."},
                          {"browser error", "exit 4", "the web browser reported an error."},
                          {"killed", "kill -9 $$", "the web browser reported an error."},
                          {"no opener", nullptr, "the program that opens web pages (xdg-open) is missing."}};
    QStringList reasons;
    QStringList urls;
    SetOnlineHelpFailureReporter([&](const QString& reason, const QString& url) {
        reasons << reason;
        urls << url;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reasons.clear();
        urls.clear();
        QTemporaryDir only;
        if (c.opener) {
            QFile opener(only.path() + "/xdg-open");
            ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
            opener.write(QStringLiteral("#!/bin/sh\nprintf 'x\\n' >> '%1'\n%2\n").arg(log, c.opener).toUtf8());
            opener.close();
            opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QFile::remove(log);
        qputenv("PATH", QFile::encodeName(only.path()));
        DisplayOnlineHelp(CAtlString(L"FSGallery.htm"));
        qputenv("PATH", oldPath);
        if (c.opener) {
            ASSERT_EQ(1, opened(1).size());
        }
        // The opener's end reaches the program through its event loop.
        QDeadlineTimer deadline(c.reason ? 20000 : 300);
        while (reasons.isEmpty() && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        if (!c.reason) {
            EXPECT_TRUE(reasons.isEmpty());
            continue;
        }
        ASSERT_EQ(1, reasons.size());
        EXPECT_EQ(QString::fromUtf8(c.reason), reasons[0]);
        EXPECT_EQ(base(OnlineHelpLanguage()) + "&context=FSGallery", urls[0]);
    }
    SetOnlineHelpFailureReporter(nullptr);
}

// A web link on a page is opened by the same opener as the help pages and,
// when that opener is missing, told as the help tells it; a link that
// opens says nothing.
TEST_F(OnlineHelpTest, AWebLinkWhoseOpenerIsMissingIsToldAsTheHelpTellsIt)
{
    AppTestEnvironment::resetForNewWindow();
    std::unique_ptr<CMainWindow> window(new CMainWindow(nullptr, AppTestEnvironment::quietStartArguments()));
    QStringList shown;
    SetAfxMessageBoxHook([&shown](QMessageBox& box) {
        if (box.icon() == QMessageBox::Critical)
            shown << box.text();
    });
    const CAtlString link(L"http://example.org/lesson?part=2");
    EXPECT_EQ(S_OK, window->OpenFSFileLink(link));
    EXPECT_EQ("1|http://example.org/lesson?part=2", opened(1).join(" | ").toStdString());

    QFile::remove(log);
    QTemporaryDir empty;
    qputenv("PATH", QFile::encodeName(empty.path()));
    EXPECT_EQ(S_OK, window->OpenFSFileLink(link)) << "the opener is known to be missing only once it fails";
    qputenv("PATH", oldPath);
    // The failed start reaches the window through its event loop.
    QDeadlineTimer deadline(20000);
    while (shown.isEmpty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    SetAfxMessageBoxHook(AfxMessageBoxHook());
    EXPECT_EQ("Unable to open http://example.org/lesson?part=2: the program that opens web pages (xdg-open) is "
              "missing.",
              shown.join(" | ").toStdString());
}

TEST_F(OnlineHelpTest, HelpTopicsOpenTheirPagesAndUnknownTopicsOpenNoContext)
{
    OVContextHelp* first = OVContextHelp::instance();
    EXPECT_EQ(first, OVContextHelp::instance());
    const struct {
        int topic;
        const wchar_t* page;
    } pages[] = {{0, L"FSFoliosetSoftware.htm"},         {1, L"FSChangingObjectProperties.htm"},
                 {2, L""},                                {3, L"FSAddingLinkObject.htm"},
                 {4, L"FSAttachingSounds.htm"},           {5, L"FSChangingObjectProperties.htm"},
                 {6, L"FSChangingObjectProperties.htm"}, {7, L"FSSavingFoliosetFile.htm"},
                 {8, L"FSExportingFiles.htm"},            {9, L"FSGallery.htm"},
                 {10, L"FSGallery.htm"},                  {11, L"FSAttachingCopyFile.htm"},
                 {12, L"FSEditingText.htm"},              {13, L"ScreenSnapperToolbar.htm"}};
    for (const auto& entry : pages)
        EXPECT_EQ(QString::fromWCharArray(entry.page),
                  QString(first->pageName(static_cast<OVContextHelp::HelpTopic>(entry.topic))))
            << entry.topic;

    const QString language = OnlineHelpLanguage();
    OVContextHelp::displayHelpTopic(OVContextHelp::AttachingSounds);
    OVContextHelp::displayHelpTopic(OVContextHelp::NoPage);
    OVContextHelp::displayHelpTopic(static_cast<OVContextHelp::HelpTopic>(99));
    QStringList lines = opened(3);
    lines.sort();
    EXPECT_EQ((QStringList{"1|" + base(language), "1|" + base(language),
                           "1|" + base(language) + "&context=FSAttachingSounds"}),
              lines);
    // The unknown topic now has an empty page of its own.
    EXPECT_EQ(15, first->topicCount());
}

TEST_F(OnlineHelpTest, TheViewsHelpServiceOpensTheTopicsPage)
{
    CWhiteBoardViewServices().DisplayHelpTopic(OVContextHelp::WhiteboardView);
    EXPECT_EQ(QStringList{"1|" + base(OnlineHelpLanguage()) + "&context=FSChangingObjectProperties"}, opened(1));
}

TEST_F(OnlineHelpTest, TheSoundDialogsHelpOpensThePageOnAttachingSounds)
{
    OVSoundDialog dialog(QString(), true, false);
    dialog.findChild<QPushButton*>(QStringLiteral("HelpPushButton"))->click();
    EXPECT_EQ(QStringList{"1|" + base(OnlineHelpLanguage()) + "&context=FSAttachingSounds"}, opened(1));
}
