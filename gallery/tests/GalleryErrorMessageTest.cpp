// The gallery's error box: its form, and a worker's call carried out on the
// user-interface thread.
#include "GalleryErrorMessage.h"
#include "GalleryTestSupport.h"
#include "UnixWinEmul.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

// Raises the gallery's error box and answers it by program. The fixture installs a hook that
// copies the box's form into ShownBox, notes the thread it ran on and clicks OK. One test calls
// from the test's own thread, the other from a worker while the main thread handles events.
struct ShownBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool onGuiThread = false;
    int count = 0;
};

class GalleryErrorBox : public ::testing::Test
{
protected:
    GalleryErrorBox()
    {
        EnsureGuiApplication();
        // The lambda holds this, so the destructor must take the hook away before shown is gone.
        SetAfxMessageBoxHook([this](QMessageBox& box) {
            shown.title = box.windowTitle();
            shown.text = box.text();
            shown.icon = box.icon();
            shown.buttons = box.standardButtons();
            shown.onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            ++shown.count;
            // The click answers the box; without it a modal box would wait for a person.
            if (QAbstractButton* ok = box.button(QMessageBox::Ok))
                ok->click();
        });
    }
    ~GalleryErrorBox() override { SetAfxMessageBoxHook(nullptr); }

    ShownBox shown;
};

TEST_F(GalleryErrorBox, ACriticalBoxWithOneOkButton)
{
    GalleryErrorMessage(L"The item could not be downloaded.");
    ASSERT_EQ(1, shown.count);
    EXPECT_EQ(QStringLiteral("Error"), shown.title);
    EXPECT_EQ(QStringLiteral("The item could not be downloaded."), shown.text);
    EXPECT_EQ(QMessageBox::Critical, shown.icon);
    EXPECT_EQ(QMessageBox::StandardButtons(QMessageBox::Ok), shown.buttons);
    EXPECT_TRUE(shown.onGuiThread);
}

TEST_F(GalleryErrorBox, AWorkerWaitsForTheBoxOnTheUserInterfaceThread)
{
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        GalleryErrorMessage(L"From a worker");
        returned = true;
    });
    // Events must be handled here, because joining first would block the thread the worker's box
    // has to run on.
    while (!returned)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    ASSERT_EQ(1, shown.count);
    EXPECT_TRUE(shown.onGuiThread);
    EXPECT_EQ(QStringLiteral("From a worker"), shown.text);
}

} // namespace
