// The attachments tab: rows following the document, inserting, opening
// through a recording opener, and the list's editing commands.
#include "AppTestEnvironment.h"
#include "WhiteBoardViewDocument.h"

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "AttachmentsTableView.h"
#include "AttachmentsWnd.h"
#include "ConvertUtils.h"
#include "IAttachmentsController.h"
#include "IAttachmentsModel.h"
#include "IPageListModel.h"
#include "IPublicAttachmentInfo.h"
#include "NotePageModel.h"
#include "OVAppInfo.h"
#include "QMimeDataUtils.h"
#include "UndoRedoManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRubberBand>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

// Each test starts with a fresh document and a tab attached to it. Changes go in through the
// document's controller or the list's own commands, and most checks read them back through rows().
// Dialogs are replaced by static hooks that record their text and return the answer field, and
// opened files end up in a script that logs its arguments. The hooks outlive the fixture object,
// so whatever a test sets has to be cleared in TearDown.
class AttachmentsTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::clearSettings();
        RegisterBuiltInAnnotationKinds();
        ASSERT_TRUE(folder.isValid());
        // QFile does not create missing directories, so the directory has to exist before the
        // script is opened for writing.
        QDir().mkpath(bin());
        // An opener that writes down what it was given.
        QFile opener(bin() + "/xdg-open");
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        // The script appends one line per argument, so several runs add up in one file.
        // QString::arg replaces only %1 here and leaves the shell's %s alone.
        opener.write(QString("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1/opened'\n").arg(folder.path()).toUtf8());
        opener.close();
        // A PATH lookup only finds files with the execute bit. The file is closed by now, as Linux
        // refuses to run one that is still open for writing.
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        savedPath = qgetenv("PATH");
        // The directory goes in front of the old PATH, so this xdg-open is found before an
        // installed one while other programs stay reachable.
        qputenv("PATH", bin().toLocal8Bit() + ":" + savedPath);
        // The answer is read when the question comes, not when the hook is set, so a test can
        // change it between two commands.
        AttachmentsTableView::setQuestion([this](const QString& text) {
            questions << text;
            return answer;
        });
        // Questions about broken links go to a list of their own, so a test can tell them from the
        // questions about opening.
        AttachmentsTableView::setLinkQuestion([this](const QString& text) {
            warnings << text;
            return answer;
        });
        AttachmentsTableView::setMessage([this](const QString& text) { messages << text; });
        document = NewDocument(1);
        ASSERT_TRUE(document);
        tab.reset(new AttachmentsWnd(nullptr));
        tab->SlotCurrentDocumentChanged(document);
    }

    void TearDown() override
    {
        // The tab goes first, while the document it is attached to still exists.
        tab.reset();
        document.reset();
        qputenv("PATH", savedPath);
        // The lambdas hold this or references to a test's locals, which would dangle in the next
        // test. Drag runner, menu runner and file chooser are cleared here too, so a test that
        // stops early at an ASSERT leaves none behind.
        AttachmentsTableView::setQuestion(AttachmentsTableView::Question());
        AttachmentsTableView::setLinkQuestion(AttachmentsTableView::Question());
        AttachmentsTableView::setMessage(AttachmentsTableView::Message());
        AttachmentsTableView::setDragRunner(AttachmentsTableView::DragRunner());
        AttachmentsTableView::setMenuRunner(std::function<void(QMenu*, const QPoint&)>());
        AttachmentsWnd::setFileChooser(AttachmentsWnd::FileChooser());
    }

    QString bin() const { return folder.path() + "/bin"; }
    // The default text is 12 bytes long, which the list shows as "1 K". The file is flushed and
    // closed when out leaves scope, so callers can use the path at once.
    QString makeFile(const char* name, const QByteArray& text = "lesson notes")
    {
        const QString path = folder.path() + "/" + name;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return path;
    }
    COrvelFilePath filePath(const QString& path) { return COrvelFilePath(CAtlString(path.toStdWString().c_str())); }
    void addCopy(const QString& path)
    {
        CAtlArray<COrvelFilePath> one;
        one.Add(filePath(path));
        // The last argument chooses the kind: false stores a copy in the document, true a shortcut
        // to the path.
        controller()->AddThesePaths(one, false);
    }
    void addShortcut(const QString& path)
    {
        CAtlArray<COrvelFilePath> one;
        one.Add(filePath(path));
        controller()->AddThesePaths(one, true);
    }
    void addLink(const char* name, const char* address)
    {
        controller()->AddURL(CAtlString(name), CAtlString(address));
    }
    boost::shared_ptr<IAttachmentsController> controller() { return document->GetAttachmentsController(); }
    boost::shared_ptr<IPublicAttachmentInfo> info(int row)
    {
        boost::shared_ptr<IPublicAttachmentInfo> out;
        // Goes from row to attachment ID through the list, so the row has to be one the list
        // currently shows. The result stays null if the model fills nothing in.
        document->GetAttachmentsModel()->GetAttachmentInfo(list()->attachmentOfRow(row), &out);
        return out;
    }
    AttachmentsTableView* list() { return tab->list(); }
    QStringList rows()
    {
        QStringList out;
        // Reads the list's own item model rather than the document, so a comparison also shows
        // whether the tab kept up. An entry is name and size column joined by a bar, such as
        // "notes.txt|Shortcut".
        QStandardItemModel* m = list()->attachmentsModel();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString() + "|" + m->index(r, 1).data().toString();
        return out;
    }
    // What the opener was given, waiting a while for it to run.
    QStringList opened(int expected)
    {
        QFile file(folder.path() + "/opened");
        // Whether it came shows in what is read below.
        const bool came = QTest::qWaitFor(
            [&] {
                // Counts finished lines, not bytes, so a half-written line does not end the wait.
                // With expected 0 any output ends it early; otherwise the full 300 ms pass, giving
                // an unwanted opener time to show itself.
                return file.exists() && QFile(file.fileName()).size() > 0 &&
                       QString::fromUtf8([&] {
                           QFile f(file.fileName());
                           f.open(QIODevice::ReadOnly);
                           return f.readAll();
                       }())
                               .count('\n') >= expected;
            },
            expected ? 10000 : 300);
        Q_UNUSED(came);
        // No file means that no opener ran, which gives an empty list. A timeout is no failure
        // here either; the caller sees fewer entries than it expected.
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        // The text ends in a newline, so a plain split of "a\nb\n" would give a third, empty
        // entry.
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // An object on the first page linking to the attachment of that name.
    void linkTo(const char* name)
    {
        CComPtr<IAnnotation4Base> link;
        // Attach takes over the pointer without adding a reference.
        link.Attach(CAnnotationFactory::Make(ANNOTATION_STRAIGHTLINE, document->GetTempFileManager()));
        link->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"file://attachments/") + CAtlString(name)));
        boost::shared_ptr<CNotePageModel> model = boost::dynamic_pointer_cast<CNotePageModel>(
            document->GetPageListModel()->GetPageModel(document->GetPageListModel()->GetIDFromIndex(0)));
        // The object goes into the page's master list first; what that call returns is then placed
        // on top of the foreground.
        EXPECT_EQ(model->AddToForeground(model->AddToMasterList(link, true), CNotePageModel::kOnTop), S_OK);
    }
    void selectRows(std::initializer_list<int> which)
    {
        // The selection is emptied once and the rows are then added one by one, since Select
        // without Clear keeps the earlier ones. The Rows flag extends each to all columns.
        list()->clearSelection();
        for (int r : which)
            list()->selectionModel()->select(list()->attachmentsModel()->index(r, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // The directory and all files in it are deleted with the fixture object, which happens after
    // TearDown.
    QTemporaryDir folder;
    QByteArray savedPath;
    IFoliosetDocumentPtr document;
    std::unique_ptr<AttachmentsWnd> tab;
    QStringList questions, warnings, messages;
    // Questions are declined unless a test says otherwise.
    bool answer = false;
};

TEST_F(AttachmentsTabTest, RowsFollowTheDocumentsAttachments)
{
    // 1500 bytes show as "2 K" and the 12-byte files of other tests as "1 K": a started kilobyte
    // counts as a whole one.
    addCopy(makeFile("plan.pdf", QByteArray(1500, 'x')));
    addShortcut(makeFile("notes.txt"));
    addLink("Museum", "http://museum.example/");
    EXPECT_EQ((QStringList{"plan.pdf|2 K", "notes.txt|Shortcut", "Museum|URL"}), rows());
    EXPECT_EQ(QString("File Name"), list()->attachmentsModel()->headerData(0, Qt::Horizontal).toString());

    // A new tab on the same document shows the same rows in the same order.
    AttachmentsWnd other(nullptr);
    other.SlotCurrentDocumentChanged(document);
    EXPECT_EQ(3, other.list()->attachmentsModel()->rowCount());

    // Deleting through the controller bypasses the tab, so the row can only disappear if the tab
    // hears of it from the document.
    controller()->DeleteAttachment(list()->attachmentOfRow(1));
    EXPECT_EQ((QStringList{"plan.pdf|2 K", "Museum|URL"}), rows());
}

TEST_F(AttachmentsTabTest, AnOldDocumentNoLongerReachesTheTab)
{
    // This reference keeps the first document alive after the switch, so it can still change and
    // send notifications.
    IFoliosetDocumentPtr old = document;
    document = NewDocument(1);
    tab->SlotCurrentDocumentChanged(document);
    CAtlArray<COrvelFilePath> one;
    one.Add(filePath(makeFile("late.txt")));
    old->GetAttachmentsController()->AddThesePaths(one, false);
    EXPECT_TRUE(rows().isEmpty());
    // Gone, the tab leaves nothing behind on the document.
    tab.reset();
    // No expectation follows because the call itself is the check: a callback still registered for
    // the destroyed tab would run here.
    addLink("After", "http://after.example/");
}

TEST_F(AttachmentsTabTest, ACopyOpensAsAPrivateReadOnlyCopy)
{
    addCopy(makeFile("plan.pdf"));
    // The path of the copy held by the document. The opener must be given a different one, so that
    // another program never works on the stored file.
    const QString stored = ConvertUtils::ConvertCAtlStringToQString(info(0)->GetRawFilePath());
    EXPECT_EQ(HRESULT(0), tab->runSpecifiedAttachment(list()->attachmentOfRow(0)));
    const QStringList args = opened(1);
    ASSERT_EQ(1, args.size());
    EXPECT_NE(stored, args[0]);
    EXPECT_TRUE(args[0].endsWith("/plan.pdf"));
    QFileInfo copy(args[0]);
    EXPECT_TRUE(copy.exists());
    // No write bit may be set for owner, group or others.
    EXPECT_EQ(0, int(copy.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)));
    // The write bit comes back before the cleanup. The file has to go before its directory, as
    // rmdir removes only empty ones.
    QFile(args[0]).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(args[0]);
    QDir().rmdir(copy.absolutePath());
}

TEST_F(AttachmentsTabTest, OpeningHandsOnOnlySafeTargetsWithoutAsking)
{
    const QString script = makeFile("run.sh", "#!/bin/sh\n");
    // The execute bit makes this shortcut's target a program, the one row here that leads to a
    // question.
    QFile(script).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    addShortcut(makeFile("notes.txt"));
    addShortcut(script);
    addLink("Museum", "http://museum.example/");
    addLink("Odd", "http://odd.example/");
    // A received document may hold any text in its link files.
    auto rewrite = [this](int row, const QByteArray& text) {
        QFile file(ConvertUtils::ConvertCAtlStringToQString(info(row)->GetRawFilePath()));
        // ASSERT works here because the lambda returns void; a failure leaves only the lambda, not
        // the test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    // Of two URL lines the last one counts, so second.example is expected below and first.example
    // must not appear.
    rewrite(2, "[InternetShortcut]\nURL=http://first.example/\nURL=https://second.example/\n");
    // A value starting with dashes would be read by the opener as an option instead of an address.
    rewrite(3, "[InternetShortcut]\nURL=--help\n");

    // With No as the answer, four rows give two opened targets: the text file and the rewritten
    // web link. The script is declined and the option-like address is dropped.
    answer = false;
    for (int row = 0; row < 4; ++row)
        list()->openAttachment(row);
    // The openers run side by side and may write in either order.
    QStringList args = opened(2);
    args.sort();
    QStringList expected{QFileInfo(folder.path() + "/notes.txt").absoluteFilePath(), "https://second.example"};
    expected.sort();
    EXPECT_EQ(expected, args);
    // The program was asked about; the option-like address never reaches the opener.
    EXPECT_EQ(1, questions.size());
    EXPECT_TRUE(questions.value(0).contains("run.sh"));
}

TEST_F(AttachmentsTabTest, AMovedShortcutTargetIsReportedAndNothingStarts)
{
    const QString target = makeFile("gone.txt");
    addShortcut(target);
    QFile::remove(target);
    // 0x80004005 is E_FAIL. The shortcut is still in the document; only the file it points to is
    // gone.
    EXPECT_EQ(HRESULT(0x80004005), tab->runSpecifiedAttachment(list()->attachmentOfRow(0)));
    EXPECT_EQ(QStringList{"The file that this shortcut points to has been moved or no longer exists."}, messages);
    // A default-constructed ID belongs to no attachment and has to fail in the same way.
    EXPECT_EQ(HRESULT(0x80004005), tab->runSpecifiedAttachment(tagATTACHMENT_ID()));
    EXPECT_TRUE(opened(0).isEmpty());
}

TEST_F(AttachmentsTabTest, HyperlinksAreCheckedBeforeTheyGoIn)
{
    struct Case {
        const char* typed;
        bool accepted;
    };
    // An address may come without a scheme, as in example.org/maps, but a lone word or a scheme
    // with nothing after it is refused. Schemes other than http pass too.
    for (const Case& c : {Case{"www.example.org", true}, Case{"example.org/maps", true}, Case{"word", false},
                          Case{"http://", false}, Case{"ftp://files.example", true},
                          Case{"mailto:teacher@example.org", true}}) {
        messages.clear();
        tab->insertHyperlink();
        // Each round has to start with empty fields, with nothing left from the address typed
        // before.
        EXPECT_TRUE(tab->nameField()->text().isEmpty());
        // Names of their own: the document refuses a second of a name.
        tab->nameField()->setText(QString("Link ") + c.typed);
        tab->urlField()->setText(c.typed);
        const size_t before = document->GetAttachmentsModel()->GetNumberOfAttachments();
        tab->insertItem();
        // An accepted address adds one attachment and shows no message; a refused one adds none
        // and shows exactly one.
        EXPECT_EQ(before + (c.accepted ? 1 : 0), document->GetAttachmentsModel()->GetNumberOfAttachments()) << c.typed;
        EXPECT_EQ(c.accepted ? 0 : 1, messages.size()) << c.typed;
        if (!c.accepted) {
            EXPECT_EQ(QString("Please enter a valid URL.  URLs should have the format http://address."),
                      messages.value(0));
            // After a refusal the window is still there, so it is removed by hand and the next
            // round opens a new one.
            delete tab->hyperlinkWindow();
        }
    }
    // An empty address in a fresh window is refused at once.
    tab->insertHyperlink();
    messages.clear();
    tab->insertItem();
    EXPECT_EQ(1, messages.size());
    delete tab->hyperlinkWindow();
}

TEST_F(AttachmentsTabTest, EachChosenFileGoesInOnItsOwn)
{
    QDir().mkpath(folder.path() + "/first");
    // a.txt lies in a directory of its own while b.txt and c.txt share another, so the check of
    // the last browsed directory can tell which file decided it.
    const QString a = folder.path() + "/first/a.txt";
    QFile::copy(makeFile("a0.txt"), a);
    const QStringList chosen{a, makeFile("b.txt"), makeFile("c.txt")};
    AttachmentsWnd::setFileChooser([&](QWidget*, const QString& title, const QString&) {
        // The title is checked inside the hook, since that is the only place where it is visible.
        EXPECT_EQ(QString("Insert File Shortcut"), title);
        return chosen;
    });
    tab->insertShortcutToFile();
    EXPECT_EQ((QStringList{"a.txt|Shortcut", "b.txt|Shortcut", "c.txt|Shortcut"}), rows());
    // The directory of the first chosen file is remembered, not that of the last.
    EXPECT_EQ(QDir(folder.path() + "/first").absolutePath(), QDir(OVAppInfo::getLastBrowsedDirectory()).absolutePath());
    // No progress dialog may be left once the files are in.
    EXPECT_EQ(nullptr, tab->progressDialog());
}

TEST_F(AttachmentsTabTest, DeletingRowsTwoAndFourRemovesBothAsOneUndoStep)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        addCopy(makeFile(name));
    // Rows count from zero, so these are b.txt and d.txt. Once b.txt is gone, d.txt moves from row
    // 3 to row 2; deleting by the old row numbers would miss it.
    selectRows({1, 3});
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_EQ((QStringList{"a.txt|1 K", "c.txt|1 K"}), rows());
    EXPECT_TRUE(warnings.isEmpty());
    // One Undo has to bring back both files, 2 + 2 = 4. With a step per file the count would be 3.
    document->GetUndoRedoManager()->Undo();
    EXPECT_EQ(4u, document->GetAttachmentsModel()->GetNumberOfAttachments());
}

// A right click on one of the selected rows keeps the others selected: the
// menu's Delete acts on all of them.
TEST_F(AttachmentsTabTest, TheContextMenuOfASelectedRowActsOnTheWholeSelection)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        addCopy(makeFile(name));
    selectRows({1, 3});
    QAction* deleting = nullptr;
    // The action is triggered inside the hook, while the menu exists. Afterwards the pointer is
    // only compared with null, never followed.
    AttachmentsTableView::setMenuRunner([&](QMenu* menu, const QPoint&) {
        for (QAction* action : menu->actions())
            if (action->text() == "Delete")
                deleting = action;
        if (deleting)
            deleting->trigger();
    });
    // The click lands on row 3, which is already selected. If it reduced the selection to that
    // row, b.txt would survive.
    list()->popupContextMenu(list()->visualRect(list()->model()->index(3, 0)).center());
    EXPECT_NE(nullptr, deleting);
    EXPECT_EQ((QStringList{"a.txt|1 K", "c.txt|1 K"}).join(", ").toStdString(), rows().join(", ").toStdString());
}

TEST_F(AttachmentsTabTest, OnlyALinkedCopyAsksBeforeItGoes)
{
    addCopy(makeFile("a.txt"));
    addShortcut(makeFile("b.txt"));
    // Both attachments get a link, so the only difference left between them is copy against
    // shortcut.
    linkTo("a.txt");
    linkTo("b.txt");
    selectRows({1});
    list()->deleteAttachment();
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ((QStringList{"a.txt|1 K"}), rows());

    answer = false;
    selectRows({0});
    list()->deleteAttachment();
    // Delete and Cut each ask once. Both are declined, so there are two warnings and the row
    // stays.
    list()->cutAttachment();
    EXPECT_EQ(2, warnings.size());
    EXPECT_EQ(QString("There is a link to the selected attachments. Deleting the attachments will break the "
                      "link.\n\n  Would you like to delete the attachment?"),
              warnings.value(0));
    EXPECT_EQ(1, rows().size());
    // The row is not selected again: a declined command has to leave the selection as it was.
    answer = true;
    list()->deleteAttachment();
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(AttachmentsTabTest, ARubberBandFromTheSizeColumnSelectsTheRowsItCovers)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        addCopy(makeFile(name));
    tab->resize(300, 400);
    tab->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
    // The press is in column 1 because a press and move in the name column starts a file drag, as
    // the drag tests below do.
    const QPoint from = list()->visualRect(list()->attachmentsModel()->index(0, 1)).center();
    const QPoint to = list()->visualRect(list()->attachmentsModel()->index(2, 1)).center();
    QTest::mousePress(list()->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    // A move event has no button of its own; the held left button in the next argument is what
    // makes it a drag.
    QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list()->viewport(), &move);
    // Forces a paint while the band is still up, instead of leaving it to the event loop.
    list()->viewport()->repaint();
    CAtlArray<long> selected;
    list()->getSelFileList(selected);
    std::vector<long> sorted(selected.GetData(), selected.GetData() + selected.GetCount());
    // The order in which the selected rows are returned does not matter, so they are sorted first.
    // The band ends on row 2, and row 3 must stay out.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ((std::vector<long>{0, 1, 2}), sorted);
    QTest::mouseRelease(list()->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    // The release has to remove the band widget, not just hide it.
    EXPECT_TRUE(list()->findChildren<QRubberBand*>().isEmpty());
}

TEST_F(AttachmentsTabTest, ACutLeavesFilesOnTheClipboardThatAPasteCanStillUse)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        addCopy(makeFile(name));
    selectRows({0, 1, 2});
    QTest::keyClick(list(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(rows().isEmpty());
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(MimeUtils::isAttachmentsTabFormat(data));
    ASSERT_EQ(3, data->urls().size());
    // The attachments have left the document by now, so the clipboard needs files that do not
    // depend on them.
    for (const QUrl& url : data->urls())
        EXPECT_TRUE(QFileInfo::exists(url.toLocalFile())) << url.toLocalFile().toStdString();
    QTest::keyClick(list(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(3, rows().size());
    // Ctrl+Shift+C is no copy.
    QApplication::clipboard()->clear();
    // The clipboard was emptied just before, so any address found on it now could only come from
    // this key press.
    selectRows({0});
    QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(QApplication::clipboard()->mimeData() && !QApplication::clipboard()->mimeData()->urls().isEmpty());
}

TEST_F(AttachmentsTabTest, DraggingOutOffersCopiesOnly)
{
    addCopy(makeFile("a.txt"));
    tab->resize(300, 300);
    tab->show();
    Qt::DropActions offered;
    QList<QUrl> urls;
    // The hook replaces the drag's own event loop, which would otherwise wait for a real drop. The
    // addresses are copied out because the drag's data may not outlast the call.
    AttachmentsTableView::setDragRunner([&](QDrag* drag, Qt::DropActions actions) {
        offered = actions;
        urls = drag->mimeData()->urls();
    });
    const QPoint at = list()->visualRect(list()->attachmentsModel()->index(0, 0)).center();
    QTest::mousePress(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // 30 pixels is well past Qt's default start distance of 10, so the move counts as a drag and
    // not as a shaky click.
    QMouseEvent move(QEvent::MouseMove, at + QPoint(30, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list()->viewport(), &move);
    QTest::mouseRelease(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Without a move action on offer, the receiving side cannot ask for the original to be
    // removed.
    EXPECT_EQ(Qt::DropActions(Qt::CopyAction), offered);
    EXPECT_EQ(1, urls.size());
}

// Counts the document's warnings about attachments; each is answered No.
class WarningParent : public CViewStateParent
{
public:
    int MessageBoxDuplicateAttachment(const CAtlString&, bool) override { return warn(); }
    int MessageBoxAttachmentFailed() override { return warn(); }
    int MessageBoxAttachBadShortcut() override { return warn(); }
    int warnings = 0;

private:
    // All three overrides end here, so one counter covers every kind of warning.
    int warn()
    {
        ++warnings;
        return 2;
    }
};

TEST_F(AttachmentsTabTest, DroppingTheListsOwnDragOnItAddsNothing)
{
    WarningParent parent;
    parent.document = document.get();
    document->SetDocumentParent(&parent);
    // The document goes before its parent.
    struct Release {
        // Declared after parent and therefore destroyed before it, even when a failed ASSERT
        // leaves the test early. The document holds a plain pointer to parent and must not outlive
        // it. TearDown then finds both pointers already empty.
        std::function<void()> run;
        ~Release() { run(); }
    } release{[this] {
        tab.reset();
        document.reset();
    }};
    addCopy(makeFile("a.txt"));
    addCopy(makeFile("b.txt", "more notes"));
    tab->resize(300, 300);
    tab->show();
    const QStringList before = rows();
    ASSERT_EQ(2, before.size());
    // What the list's own drag carries, kept past the drag.
    QMimeData dragged;
    AttachmentsTableView::setDragRunner([&](QDrag* drag, Qt::DropActions) {
        // The drag owns its data and deletes it, so every format is copied, including the ones by
        // which the list knows its own rows.
        for (const QString& format : drag->mimeData()->formats())
            dragged.setData(format, drag->mimeData()->data(format));
    });
    // Both rows are selected before the press, so a drag begun on row 0 carries two files.
    selectRows({0, 1});
    const QPoint at = list()->visualRect(list()->attachmentsModel()->index(0, 0)).center();
    QTest::mousePress(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent move(QEvent::MouseMove, at + QPoint(30, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list()->viewport(), &move);
    QTest::mouseRelease(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(2, dragged.urls().size());

    QMimeData outside;
    outside.setUrls({QUrl::fromLocalFile(makeFile("c.txt"))});
    const struct {
        const char* what;
        const QMimeData* data;
        int rowsAfter;
    } drops[] = {{"the list's own rows", &dragged, 2}, {"a file from elsewhere", &outside, 3}};
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.what);
        const QPoint target = list()->visualRect(list()->attachmentsModel()->index(1, 0)).center();
        // As in a real drag, an enter event comes before the drop, and both go to the viewport,
        // where item views receive them.
        QDragEnterEvent enter(target, Qt::CopyAction | Qt::MoveAction, drop.data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list()->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent event(target, Qt::CopyAction | Qt::MoveAction, drop.data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list()->viewport(), &event);
        EXPECT_EQ(drop.rowsAfter, rows().size());
        EXPECT_EQ(QStringList(), questions) << "nothing to ask about";
        EXPECT_EQ(QStringList(), messages);
        EXPECT_EQ(0, parent.warnings) << "no warning of files it already holds";
    }
    // The first two rows are unchanged, so the new file was added at the end.
    EXPECT_EQ(before, rows().mid(0, 2)) << "only the outside file went in";
    CAtlArray<tagATTACHMENT_ID> ids;
    // The document is counted as well, so an attachment that the list failed to show would still
    // be noticed.
    document->GetAttachmentsModel()->GetAttachmentIDs(ids);
    EXPECT_EQ(3u, ids.GetCount());
}

TEST_F(AttachmentsTabTest, ContextMenuDisablesWhatHasNothingToActOn)
{
    std::map<std::string, bool> enabled;
    AttachmentsTableView::setMenuRunner([&](QMenu* menu, const QPoint&) {
        // Later lookups use at(), which throws for a missing entry, so a renamed or absent action
        // fails the test instead of reading as disabled.
        for (QAction* action : menu->actions())
            enabled[action->text().toStdString()] = action->isEnabled();
    });
    QApplication::clipboard()->clear();
    list()->popupContextMenu(QPoint(5, 5));
    for (const char* text : {"Cut", "Copy", "Delete", "Select All", "Paste"})
        EXPECT_FALSE(enabled.at(text)) << text;
    // The paste action lives only as long as its menu.
    EXPECT_EQ(nullptr, list()->pasteAction());

    addCopy(makeFile("a.txt"));
    // Allocated with new and not deleted here, because the clipboard takes ownership of it.
    QMimeData* links = new QMimeData;
    links->setUrls({QUrl("http://example.org/")});
    QApplication::clipboard()->setMimeData(links);
    list()->popupContextMenu(QPoint(5, 200));
    // There is an attachment now but none is selected, so Cut stays off while Select All has
    // something to work on. A web address is enough to enable Paste.
    EXPECT_FALSE(enabled.at("Cut"));
    EXPECT_TRUE(enabled.at("Select All"));
    EXPECT_TRUE(enabled.at("Paste"));
}

} // namespace
