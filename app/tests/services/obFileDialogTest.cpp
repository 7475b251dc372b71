/*
 * Runs obFileDialog against a fake board service and checks the messages its window causes, the
 * thread on which queued board data is processed, and the file name that the static question
 * returns. In the tests that watch the service, BoardServiceForDialogs comes first, so a client is
 * already connected when the dialog is built. Recorded messages are read by position, so their
 * order matters as much as their ids. The last test needs no board and answers a modal dialog from
 * a timer.
 */
#include "AppTestEnvironment.h"
#include "FakeBoardService.h"
#include "OBSDKInternal.h"
#include "obFileDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using std::chrono::milliseconds;

// A fake board service and the shared board client that the dialogs use,
// made off the GUI thread so that it has connected when it returns.
class BoardServiceForDialogs
{
public:
    BoardServiceForDialogs() { std::thread([this] { shared.reset(new COBSDK2(false)); }).join(); }
    // Declared before shared so that destruction runs the other way round: the client goes first,
    // while the service it connected to still exists.
    FakeBoardService service;
    std::unique_ptr<COBSDK2> shared;
};

} // namespace

TEST(obFileDialog, ShowingAttachesTheWindowForMouseInputAndDestroyingDetachesIt)
{
    BoardServiceForDialogs board;
    auto* dialog = new obFileDialog(nullptr, "Save As", QDir::tempPath(), "All (*)");
    dialog->show();
    const unsigned long window = static_cast<unsigned long>(dialog->winId());
    delete dialog;

    // Registration, the boards asked for, window registration, mouse
    // events, deregistration.
    const auto messages = board.service.WaitForMessages(5, milliseconds(5000));
    ASSERT_EQ(5u, messages.size());
    EXPECT_EQ(16, messages[1].id);
    EXPECT_EQ(14, messages[2].id);
    EXPECT_EQ(21, messages[3].id);
    EXPECT_EQ(int32_t(window), messages[3].Int32At(0));
    EXPECT_EQ(3, messages[3].Int32At(4));
    EXPECT_EQ(-1, messages[3].Int32At(8));
    EXPECT_EQ(26, messages[4].id);
    EXPECT_EQ(int32_t(window), messages[4].Int32At(0));
}

TEST(obFileDialog, ADialogNeverShownDetachesNothing)
{
    BoardServiceForDialogs board;
    COBSDK2 shared(false);
    // A detach message from this dialog would be recorded ahead of the marker's attachment and
    // upset the three ids checked below.
    delete new obFileDialog(nullptr, "Open", QDir::tempPath(), "All (*)");
    // A window attached afterwards comes straight after the registration
    // and the question for the boards.
    COBSDKWnd marker(42);
    shared.OBSDKAttach(marker, false);
    const auto messages = board.service.WaitForMessages(3, milliseconds(5000));
    ASSERT_EQ(3u, messages.size());
    EXPECT_EQ(1, messages[0].id);
    EXPECT_EQ(16, messages[1].id);
    EXPECT_EQ(14, messages[2].id);
}

TEST(obFileDialog, DataNoticedOnAnotherThreadIsProcessedOnTheDialogsThread)
{
    BoardServiceForDialogs board;
    obFileDialog dialog(nullptr, "Open", QDir::tempPath(), "All (*)");
    dialog.show();
    COBSDK2 shared(false);
    ASSERT_TRUE(board.service.WaitForClient(milliseconds(5000)));
    ASSERT_TRUE(board.service.Send(500, {}));
    // The message waits for the window's owner: no handler takes it.
    for (int i = 0; i < 500 && shared.Core()->QueuedMessageCount() == 0; ++i)
        std::this_thread::sleep_for(milliseconds(10));
    ASSERT_EQ(1, shared.Core()->QueuedMessageCount());

    int answer = 0;
    // The call returns 1 while the queue still holds 1 message; processEvents on the dialog's own
    // thread then brings the count to 0.
    std::thread client([&] { answer = dialog.OnOBSDK2MessageReceived(); });
    client.join();
    EXPECT_EQ(1, answer);
    EXPECT_EQ(1, shared.Core()->QueuedMessageCount()) << "nothing is processed on the client's thread";
    QCoreApplication::processEvents();
    EXPECT_EQ(0, shared.Core()->QueuedMessageCount());
}

TEST(obFileDialog, GetOpenFileNameAnswersTheChosenFileOrNothing)
{
    const QString folder = AppTestEnvironment::root() + "/dialog";
    QDir().mkpath(folder);
    QFile(folder + "/pick.folioset").open(QIODevice::WriteOnly);
    auto answer = [folder](bool accept) {
        // The timer is queued before getOpenFileName blocks and fires inside its modal loop. By
        // then answer has returned, so folder and accept are captured by value.
        QTimer::singleShot(0, [folder, accept] {
            auto* dialog = qobject_cast<obFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(nullptr, dialog);
            EXPECT_EQ(QFileDialog::ExistingFile, dialog->fileMode());
            dialog->selectFile(folder + "/pick.folioset");
            // QFileDialog::accept is protected, so the call goes through the public
            // QDialog::accept, which is virtual and still reaches the derived class.
            accept ? static_cast<QDialog*>(dialog)->accept() : dialog->reject();
        });
    };
    answer(false);
    EXPECT_TRUE(obFileDialog::getOpenFileName(nullptr, "Open", folder, "All (*)").isEmpty());
    answer(true);
    EXPECT_EQ(folder + "/pick.folioset", obFileDialog::getOpenFileName(nullptr, "Open", folder, "All (*)"));
}
