// The X11 selection exists only on a real display (run under xvfb-run).
#include "QMimeDataUtils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

// The test relies on a display with its own selection: each mode is filled in turn and read back
// through MimeUtils.
TEST(ClipboardSelectionX11Test, SelectionAndClipboardComeFromTheDisplay)
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must
    // outlast the test body.
    static int argc = 1;
    static char name[] = "app_x11_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    QClipboard* clipboard = QApplication::clipboard();
    ASSERT_TRUE(clipboard->supportsSelection());

    // An empty clipboard leaves the selection as the only source of the text expected below.
    clipboard->clear(QClipboard::Clipboard);
    auto* selected = new QMimeData;
    selected->setText("selected words");
    // The clipboard takes ownership of the data, so the test must not delete it.
    clipboard->setMimeData(selected, QClipboard::Selection);
    const QMimeData* found = MimeUtils::getMimeDataFromSelectionClipboard();
    ASSERT_NE(nullptr, found);
    EXPECT_EQ("selected words", found->text());

    // The clipboard, once it holds something, comes first.
    auto* copied = new QMimeData;
    copied->setText("copied words");
    clipboard->setMimeData(copied, QClipboard::Clipboard);
    found = MimeUtils::getMimeDataFromClipboard();
    ASSERT_NE(nullptr, found);
    EXPECT_EQ("copied words", found->text());
    clipboard->clear(QClipboard::Clipboard);
    clipboard->clear(QClipboard::Selection);
}
