// What another program puts on the clipboard or drops onto a page, read by
// the three clipboard readers through a main window's current lesson. The
// first byte chooses the form of the rest: 0 the program's own object XML,
// 1 an attachment entry, 2 the page XML, 3 HTML (with plain text beside
// it), 4 plain text alone, 5 web addresses, one a line. Every object handed
// out is one, a page comes with its form, and nothing outside the
// temporary folder (and the fonts) may be opened, whatever the data names.
#include "FuzzSupport.h"
#include "LessonFuzz.h"

#include "FSSDKServer.h"
#include "FSSDKSettings.h"
#include "MainWindow.h"
#include "OVAppInfo.h"
#include "OVCommandArgs.h"
#include "QMimeDataUtils.h"
#include "ServerDiscovery.h"
#include "TemplateInfo.h"
#include "globals.h"

#include <QDir>
#include <QMimeData>
#include <QNetworkProxy>
#include <QSettings>
#include <QString>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string temporary;
CMainWindow* window = nullptr;

// A main window as the program's tests make it: every settings store, the
// home and install folders inside the temporary folder, servers on
// 127.0.0.1 only.
void MakeWindow()
{
    const QString root = QString::fromStdString(temporary);
    for (const char* folder : {"/home", "/config", "/install/tools", "/usertmp"})
        QDir().mkpath(root + folder);
    setenv("HOME", (root + "/home").toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").toLocal8Bit().constData(), 1);
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, root + "/config");
        QSettings::setPath(format, QSettings::SystemScope, root + "/system");
    }
    setlocale(LC_NUMERIC, "C");
    CServerDiscovery::SetDiscoveryAddress("127.0.0.1", 0);
    // The runtime's globals live as long as the process.
    static Tallix::Globals* globals = new Tallix::Globals;
    (void)globals;
    OVAppInfo::setApplicationPathForTesting(root + "/install");
    CMainWindow::setUserTemporaryFolderForTesting(COrvelDirectoryPath(CAtlString(root + "/usertmp")));
    OVAppInfo::applicationInfo();
    FSSDK::Settings::ClearForTesting();
    FSSDK::Server::ResetForTesting();
    FSSDK::Server::SetFirstPortForTesting(0);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    char name[] = "folioset";
    char welcome[] = "--nowelcomecenter";
    char* argv[] = {name, welcome, nullptr};
    OVCommandArgs args(2, argv);
    window = new CMainWindow(nullptr, args);
}

void CheckObjects(const CAnnotationArray& objects)
{
    for (size_t i = 0; i < objects.GetCount(); ++i)
        FuzzSupport::Check(objects[i] != nullptr, "a clipboard reader handed out an empty object");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    temporary = FuzzSupport::StartLessonHarness("fuzz-mimedata");
    FuzzSupport::EnsureApplication();
    MakeWindow();
    FuzzSupport::Check(window->currentDocument() != nullptr, "the window has no lesson");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (64u << 10))
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
    QMimeData mime;
    CAtlArray<CAtlString> addresses;
    const int form = data[0] % 6;
    switch (form) {
    case 0:
        mime.setData(QStringLiteral("text/x-orveltech-folioset-anno-xml"), rest);
        break;
    case 1:
        mime.setData(QStringLiteral("application/x-orveltech-folioset-attachment"), rest);
        break;
    case 2:
        mime.setData(QStringLiteral("text/x-orveltech-folioset-pagemodel-xml"), rest);
        break;
    case 3:
        mime.setHtml(QString::fromUtf8(rest));
        mime.setText(QStringLiteral("pasted"));
        break;
    case 4:
        mime.setText(QString::fromUtf8(rest));
        break;
    default:
        for (const QByteArray& line : rest.split('\n'))
            if (!line.isEmpty() && addresses.GetCount() < 8)
                addresses.Add(CAtlString(QString::fromUtf8(line)));
        mime.setText(QStringLiteral("links"));
    }
    FuzzSupport::OutsideAccessWatch watch(FuzzSupport::WithSystemFonts({temporary + "/"}));
    if (form <= 1) {
        CAnnotationArray objects;
        if (SUCCEEDED(MimeUtils::getAnnotationsFromMimeData(&mime, objects)))
            CheckObjects(objects);
    } else if (form == 2) {
        CTemplateInfo* page = nullptr;
        const HRESULT read = MimeUtils::getTemplateFromMimeData(&mime, &page);
        FuzzSupport::Check(SUCCEEDED(read) == (page != nullptr), "a page reader's result and its page disagree");
        delete page;
    } else {
        CAnnotationArray objects;
        if (SUCCEEDED(MimeUtils::createTextAnnotationsFromMimeData(&mime, addresses, objects))) {
            FuzzSupport::Check(objects.GetCount() > 0, "a text reader succeeded with no object");
            CheckObjects(objects);
        }
    }
    return 0;
}
