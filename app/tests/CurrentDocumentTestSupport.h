// The fixture of the current-document and saving tests: a main window with
// its message boxes recorded and answered, a recording whiteboard view,
// file-dialog answers, fake converters and a lock check from a child
// process.
#pragma once

#include "AppTestEnvironment.h"
#include "AutoUndoCommand.h"
#include "FSSDKServer.h"
#include "FSSDKSettings.h"
#include "FoliosetSettings.h"
#include "IDocumentCommandsView.h"
#include "OVAppInfo.h"
#include "IFileLock.h"
#include "IPageListModel.h"
#include "MainWindow.h"
#include "OVCommandArgs.h"
#include "UnixWinEmul.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <functional>
#include <memory>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A whole file: empty when it cannot be read.
inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct RecordingView : IDocumentCommandsView
{
    void OnInsertImageFiles(const QStringList& files) override { images += files; }
    void insertFiles(const QStringList& files) override { contents += files; }
    void FinishEditing() override { ++finished; }
    void CommitPendingEditsBeforeSave() override { ++committed; }
    QStringList images;
    QStringList contents;
    int finished = 0;
    int committed = 0;
};

struct ShownBox
{
    QMessageBox::Icon icon;
    QString text;
    // The buttons Return and Escape press; empty when the box sets none.
    QString defaultButton;
    QString escapeButton;
};

inline QString buttonText(QAbstractButton* button)
{
    return button ? button->text().remove('&') : QString();
}

class CurrentDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::resetForNewWindow();
        QDir(work).removeRecursively();
        QDir().mkpath(work);
        QDir(tools).removeRecursively();
        QDir().mkpath(tools);
        SetAfxMessageBoxHook([this](QMessageBox& box) {
            shown.push_back(ShownBox{box.icon(), box.text(), buttonText(box.defaultButton()),
                                     buttonText(box.escapeButton())});
            const QString press = answers.empty() ? QString() : answers.front();
            if (!answers.empty())
                answers.erase(answers.begin());
            for (QAbstractButton* button : box.buttons())
                if (!press.isEmpty() && button->text().remove('&') == press)
                    button->click();
        });
        window.reset(new CMainWindow(nullptr, args));
        window->setDocumentCommandsView(&view);
    }

    void TearDown() override
    {
        window.reset();
        SetAfxMessageBoxHook(AfxMessageBoxHook());
        QDir(tools).removeRecursively();
        QDir().mkpath(tools);
    }

    IFoliosetDocument& document() { return *window->currentDocument(); }

    // A change the user could undo: the document becomes dirty.
    void change()
    {
        tagGROUPID group;
        CAutoUndoCommand command(window->GetCurrentDocument(), tagUNDOREDOTYPE(1), 0);
        document().InsertNewPageAfterCurrent(group);
    }

    unsigned pages() { return document().GetPageListModel()->GetNumberOfPages(); }

    // The next file dialog takes this name (its folder from the name) and
    // filter, or is cancelled for an empty name.
    void answerFileDialog(const QString& name, const QString& filter = QString())
    {
        QTimer::singleShot(0, [name, filter] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(nullptr, dialog);
            if (name.isEmpty()) {
                dialog->reject();
                return;
            }
            if (!filter.isEmpty())
                dialog->selectNameFilter(filter);
            dialog->setDirectory(QFileInfo(name).path());
            dialog->selectFile(QFileInfo(name).fileName());
            static_cast<QDialog*>(dialog)->accept();
        });
    }

    // Saves the current document as a container at that path.
    QString saveFixture(const QString& name)
    {
        const QString path = work + "/" + name;
        EXPECT_TRUE(window->SaveWithProgressDialog(COrvelFilePath(CAtlString(path))));
        return path;
    }

    // A converter that copies the given file to its destination.
    void makeConverter(const QString& name, const QString& body)
    {
        QFile file(tools + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("#!/bin/sh\n" + body + "\n").toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Whether another process could take a write lock on the whole file.
    // The child makes system calls only: other threads of this process may
    // hold locks that it would never see released.
    static bool lockableFromChild(const QString& path)
    {
        const QByteArray file = QFile::encodeName(path);
        const pid_t child = fork();
        if (child == 0) {
            const int fd = ::open(file.constData(), O_RDWR);
            struct flock probe = {};
            probe.l_type = F_WRLCK;
            probe.l_whence = SEEK_SET;
            _exit(fd >= 0 && fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type == F_UNLCK ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // Another program that holds the write lock on a file while it lives;
    // its child makes system calls only, as above.
    class OtherProgramHolding
    {
    public:
        explicit OtherProgramHolding(const QString& path)
        {
            const QByteArray file = QFile::encodeName(path);
            int ready[2], stop[2];
            if (pipe(ready) != 0 || pipe(stop) != 0)
                return;
            m_child = fork();
            if (m_child == 0) {
                ::close(ready[0]);
                ::close(stop[1]);
                const int fd = ::open(file.constData(), O_RDWR);
                struct flock lock = {};
                lock.l_type = F_WRLCK;
                lock.l_whence = SEEK_SET;
                const char taken = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 1 : 0;
                (void)!::write(ready[1], &taken, 1);
                char byte;
                (void)!::read(stop[0], &byte, 1);
                _exit(0);
            }
            ::close(ready[1]);
            ::close(stop[0]);
            m_stop = stop[1];
            char taken = 0;
            m_taken = ::read(ready[0], &taken, 1) == 1 && taken == 1;
            ::close(ready[0]);
        }
        ~OtherProgramHolding() { release(); }
        bool taken() const { return m_taken; }
        void release()
        {
            if (m_child <= 0)
                return;
            ::close(m_stop);
            waitpid(m_child, nullptr, 0);
            m_child = -1;
        }

    private:
        pid_t m_child = -1;
        int m_stop = -1;
        bool m_taken = false;
    };

    QString currentPath() { return QString(document().GetFileName().GetFilePathString()); }
    QStringList recentFiles() { return QSettings().value(FoliosetSettings::RecentFileListKey).toStringList(); }

    const QString work = AppTestEnvironment::root() + "/documents";
    const QString tools = AppTestEnvironment::installFolder() + "/tools";
    std::vector<ShownBox> shown;
    std::vector<QString> answers;
    RecordingView view;
    OVCommandArgs args = AppTestEnvironment::quietStartArguments();
    std::unique_ptr<CMainWindow> window;
};
