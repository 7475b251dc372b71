// The plug-in as the main program uses it, with the real renderer: the
// library loaded from supportlibs/ beside this program, a web page served
// on loopback shown, clicked and navigated, a script dialog answered, and
// the error screen and relaunch after the renderer has been killed.
#include "IAnnotationBrowserDelegate.h"
#include "IBrowserManager.h"
#include "IOVRequestRedraw.h"

#include "ChannelTesting.h"
#include "LoopbackPageServer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <dlfcn.h>
#include <signal.h>

#include <cstdlib>
#include <memory>

using ChannelTesting::waitFor;

namespace {

class Environment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "webhostplugin_e2e_tests";
        static char* argv[] = {name, nullptr};
        m_folder = new QTemporaryDir;
        setenv("TMPDIR", m_folder->path().toLocal8Bit().constData(), 1);
        if (!QCoreApplication::instance())
            new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_folder;
        m_folder = nullptr;
    }

private:
    QTemporaryDir* m_folder = nullptr;
};

::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new Environment);

QByteArray ColourPage(const char* colour, const char* target)
{
    return QByteArray("<html><body style='margin:0;background:") + colour +
           "'><a href='" + target + "' style='display:block;width:100%;height:400px'></a></body></html>";
}

// Two pages, each one colour with a link over all of it to the other, and
// a page that asks a question.
QByteArray TestPage(const QByteArray& request)
{
    if (request.startsWith("GET /first "))
        return ColourPage("#2080c0", "/second");
    if (request.startsWith("GET /second "))
        return ColourPage("#c02080", "/first");
    if (request.startsWith("GET /ask "))
        return "<html><body><script>document.title = confirm('Go on?') ? 'yes' : 'no';</script></body></html>";
    return "<html><body>none</body></html>";
}

class CountingRedraw : public IOVRequestRedraw
{
public:
    void RequestRedraw() override { ++count; }
    void RequestRedraw(RectF const&) override { ++count; }
    int count = 0;
};

// The renderer processes this program started.
std::vector<pid_t> rendererChildren()
{
    std::vector<pid_t> children;
    const QDir tasks("/proc/self/task");
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task + "/children"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& pid : file.readAll().split(' ')) {
            if (pid.trimmed().isEmpty())
                continue;
            QFile command(QString("/proc/%1/comm").arg(QString::fromLatin1(pid.trimmed())));
            if (command.open(QIODevice::ReadOnly) && command.readAll().trimmed() == "PageRenderer")
                children.push_back(pid_t(pid.trimmed().toInt()));
        }
    }
    return children;
}

class WebHostPluginEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QByteArray path = (QCoreApplication::applicationDirPath() + "/supportlibs/libWebHostPlugin.so").toUtf8();
        m_library = dlopen(path.constData(), RTLD_LAZY);
        ASSERT_NE(nullptr, m_library) << dlerror();
        auto create = reinterpret_cast<CreatePluginInstanceFunction>(dlsym(m_library, "create_plugin_instance"));
        ASSERT_NE(nullptr, create);
        m_manager = create();
        ASSERT_NE(nullptr, m_manager);
        m_manager->InitializePlugin();
        delegate = m_manager->CreateBrowserDelegate();
        ASSERT_TRUE(delegate);
        ASSERT_TRUE(delegate->Initialize());
        delegate->RegisterAppRequest(&redraw);
        delegate->OnNavigateComplete().connect([this](bool ok) { completed += ok ? 1 : 0; });
        delegate->SetPosition(RectF(50, 40, 200, 150));
    }

    void TearDown() override
    {
        delegate.reset();
        // The renderer's process object goes through the event loop.
        waitFor([] { return rendererChildren().empty(); }, 5000);
        delete m_manager;
    }

    // The page's colour in its picture, once it is that colour.
    bool showsColour(QRgb colour)
    {
        return waitFor(
            [&] {
                const boost::shared_ptr<QPixmap> picture = delegate->Render(RectF(), false, 1, false);
                return picture && picture->width() == 200 &&
                       picture->toImage().pixel(100, 75) == colour;
            },
            20000);
    }

    boost::shared_ptr<IAnnotationBrowserDelegate> delegate;
    CountingRedraw redraw;
    int completed = 0;
    ChannelTesting::LoopbackPageServer server{TestPage};

private:
    void* m_library = nullptr;
    IBrowserManager* m_manager = nullptr;
};

} // namespace

TEST_F(WebHostPluginEndToEndTest, APageIsShownClickedThroughAndBackAfterTheRendererIsKilled)
{
    ASSERT_TRUE(server.isListening());
    delegate->NavigateTo(server.address("/first").toStdString());
    ASSERT_TRUE(showsColour(qRgb(0x20, 0x80, 0xc0)));
    EXPECT_GT(redraw.count, 0);
    EXPECT_GE(completed, 1);
    EXPECT_FALSE(delegate->ShouldShowOopsScreen());

    // A click on the link, in the object's document coordinates.
    delegate->OnMouseMove(PointF(150, 115), 0);
    delegate->OnMouseDown(PointF(150, 115), 0);
    delegate->OnMouseUp(PointF(150, 115), 0);
    ASSERT_TRUE(showsColour(qRgb(0xc0, 0x20, 0x80)));
    EXPECT_TRUE(waitFor([&] { return QString::fromStdString(delegate->CurrentUrl()).endsWith("/second"); }));

    const std::vector<pid_t> renderers = rendererChildren();
    ASSERT_EQ(1u, renderers.size());
    kill(renderers[0], SIGKILL);
    ASSERT_TRUE(waitFor([&] { return delegate->ShouldShowOopsScreen(); }));

    // The page's refresh starts a new renderer, which gets the page again.
    delegate->Action("refresh");
    EXPECT_FALSE(delegate->ShouldShowOopsScreen());
    const int before = completed;
    EXPECT_TRUE(waitFor([&] { return completed > before; }, 20000));
    EXPECT_TRUE(showsColour(qRgb(0xc0, 0x20, 0x80)));
    EXPECT_NE(renderers, rendererChildren());
}

TEST_F(WebHostPluginEndToEndTest, APagesConfirmIsAnsweredInTheProgram)
{
    QString question;
    QTimer answerer;
    answerer.setInterval(20);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        answerer.stop();
        question = box->text();
        box->button(QMessageBox::No)->click();
    });
    answerer.start();
    delegate->NavigateTo(server.address("/ask").toStdString());
    ASSERT_TRUE(waitFor([&] { return !question.isEmpty(); }, 20000));
    EXPECT_EQ("Go on?", question);
    // The page went on with the answer and finished loading.
    EXPECT_TRUE(waitFor([&] { return completed >= 1; }, 20000));
}
