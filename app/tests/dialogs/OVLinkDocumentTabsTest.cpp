/*
 * Drives the page and attachment tabs of the link dialog against a real document and checks the
 * link, the display text and the state of OK for each choice. A test first prepares the document
 * (pages, titles, current page, attachments), then calls make() with the link to start from, and
 * only then reads the widgets through tree() and list(). That order matters, because the expected
 * entries reflect the document as it stood at make(). Where the dialog would get in the way, a
 * test builds an OVPageTab alone and hands it the document through InitWithDocument(). Attachment
 * rows are chosen through click(), which imitates the signals of a mouse click.
 */
#include "LinkDialogTestSupport.h"

#include "AttachmentsModel.h"
#include "IAttachmentsController.h"
#include "IAttachmentsModel.h"
#include "IDocumentUIState.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "IPublicAttachmentInfo.h"
#include "OVAttachmentTab.h"
#include "OVFileBrowseTab.h"
#include "OVWebTab.h"
#include "OVPageTab.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// The widgets are looked up again through dialog at each call, so tree() and list() stay right
// after a test has called make() a second time.
class LinkDocumentTabsTest : public LinkDialogTest
{
protected:
    // The object name ties this to the form: findChild() gives null when no child bears it, so
    // renaming the widget there means changing it here too.
    QTreeWidget* tree() { return dialog->pageTab()->findChild<QTreeWidget*>(QStringLiteral("treeWidget")); }
    QTreeView* list() { return dialog->attachmentTab()->findChild<QTreeView*>(QStringLiteral("treeView")); }

    // Here and in name(), page is a zero-based index into pages(), not a page number, and must be
    // below the page count.
    void show(int page) { document->GetDocUIState()->SetCurrentPage(pages()[page], true, false); }
    void name(int page, const wchar_t* title)
    {
        EXPECT_EQ(document->GetPageListController()->GetPageController(pages()[page])->SetPageName(CAtlString(title)), S_OK);
    }

    // A file in the test's folder.
    COrvelFilePath file(const QString& folder, const char* name)
    {
        // The file is closed, and its text flushed, when out is destroyed on return, so the caller
        // can copy or link the path at once.
        QFile out(QDir(folder).filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // These are 12 bytes, a count that the check of the Size column depends on.
        out.write("lesson notes");
        return COrvelFilePath(CAtlString(out.fileName()));
    }

    // Gives the name under which the file lies on disk, which can differ from the name shown to
    // the user, or an empty string when the model has no information for the id.
    CAtlString storedName(const tagATTACHMENT_ID& id)
    {
        boost::shared_ptr<IPublicAttachmentInfo> info;
        document->GetAttachmentsModel()->GetAttachmentInfo(id, &info);
        return info ? COrvelFilePath(info->GetRawFilePath()).GetFileName() : CAtlString();
    }

    // Chooses a row as a click does.
    void click(int row)
    {
        // Setting the current index does not emit clicked(), so the signal is emitted by hand,
        // after the row is current as with a real click.
        const QModelIndex index = list()->model()->index(row, 0);
        list()->setCurrentIndex(index);
        emit list()->clicked(index);
    }
};

// --- The page tab -----------------------------------------------------------------

TEST_F(LinkDocumentTabsTest, PageTreeListsTheCommandsThenEveryPageByNumberAndName)
{
    open(4);
    name(0, L"");
    name(1, L"Fractions");
    // With the third of four pages current, Next Page is the fourth page, which Last Page points
    // to as well, and Previous Page is the second.
    show(2);
    make(L"");
    const std::vector<PAGE_ID> ids = pages();
    ASSERT_EQ(5, tree()->topLevelItemCount());
    const struct {
        const char* label;
        PAGE_ID page;
    } top[] = {{"First Page", ids[0]},
               {"Last Page", ids[3]},
               {"Next Page", ids[3]},
               {"Previous Page", ids[1]},
               {"Page Titles", ids[0]}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(QString::fromLatin1(top[i].label), tree()->topLevelItem(i)->text(0));
        // The page id travels in the item's UserRole data; ids repeat among the top entries, so
        // only the label tells those apart.
        EXPECT_EQ(QString(top[i].page), tree()->topLevelItem(i)->data(0, Qt::UserRole).toString()) << top[i].label;
    }
    QTreeWidgetItem* titles = tree()->topLevelItem(4);
    EXPECT_TRUE(titles->isExpanded());
    ASSERT_EQ(4, titles->childCount());
    // Page numbers count from 1, and a page without a title keeps the colon and the space after
    // its number.
    EXPECT_EQ(QStringLiteral("1: "), titles->child(0)->text(0));
    EXPECT_EQ(QStringLiteral("2: Fractions"), titles->child(1)->text(0));

    // Each entry's link and text to display.
    const struct {
        QTreeWidgetItem* entry;
        CAtlString link;
        const char* text;
    } chosen[] = {{tree()->topLevelItem(0), L"firstPage();", "First Page"},
                  {tree()->topLevelItem(1), L"lastPage();", "Last Page"},
                  {tree()->topLevelItem(2), L"nextPage();", "Next Page"},
                  {tree()->topLevelItem(3), L"previousPage();", "Previous Page"},
                  {titles, CAtlString(L"page://") + ids[0], "Page Titles"},
                  {titles->child(1), CAtlString(L"page://") + ids[1], "Fractions"},
                  {titles->child(0), CAtlString(L"page://") + ids[0], "1: "}};
    // Last Page and Next Page both hold ids[3] here yet give different links, so a command's link
    // comes from the entry and not from its page id. A titled page offers its title without the
    // number, while an untitled one falls back to the whole label "1: ".
    for (const auto& c : chosen) {
        tree()->setCurrentItem(c.entry);
        EXPECT_EQ(c.link, dialog->pageTab()->getFinalHREF()) << c.text;
        EXPECT_EQ(QString::fromLatin1(c.text), QString(dialog->pageTab()->getTextToDisplay())) << c.text;
    }
}

TEST_F(LinkDocumentTabsTest, NextAndPreviousStopAtTheEnds)
{
    open(3);
    const std::vector<PAGE_ID> ids = pages();
    const struct {
        // All three are zero-based indexes into three pages: from page 0 the previous page is
        // still 0, and from page 2 the next is still 2, so neither wraps round.
        int current, next, previous;
    } cases[] = {{0, 1, 0}, {1, 2, 0}, {2, 2, 1}};
    for (const auto& c : cases) {
        show(c.current);
        // A new tab is made after show() in each round, so that it is initialised with the current
        // page just set.
        OVPageTab tab(nullptr);
        tab.InitWithDocument(document);
        EXPECT_EQ(ids[c.next], tab.GetNextPage()) << c.current;
        EXPECT_EQ(ids[c.previous], tab.GetPreviousPage()) << c.current;
    }
    // In a one-page document every entry is that page.
    open(1);
    OVPageTab tab(nullptr);
    tab.InitWithDocument(document);
    QTreeWidget* one = tab.findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    // The ids vector was taken before open(1), so the expected page is asked for again through
    // pages().
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(QString(pages()[0]), one->topLevelItem(i)->data(0, Qt::UserRole).toString()) << i;
}

TEST_F(LinkDocumentTabsTest, AnExistingPageLinkChoosesItsEntryAndShowsItsPage)
{
    open(4);
    const std::vector<PAGE_ID> ids = pages();
    make(CAtlString(L"page://") + ids[3]);
    QTreeWidgetItem* fourth = tree()->topLevelItem(4)->child(3);
    EXPECT_EQ(fourth, tree()->currentItem());
    // ReturnByValue gives a null pixmap when the label has none, so isNull() tells whether a
    // preview was set.
    const QPixmap preview = dialog->pageTab()->findChild<QLabel*>(QStringLiteral("label_3"))->pixmap(Qt::ReturnByValue);
    EXPECT_FALSE(preview.isNull());

    // The first page's own entry wins over the special entries before it.
    make(CAtlString(L"page://") + ids[0]);
    EXPECT_EQ(tree()->topLevelItem(4)->child(0), tree()->currentItem());
    // Command links select the top-level entry itself, whatever page it currently stands for.
    make(L"lastPage();");
    EXPECT_EQ(tree()->topLevelItem(1), tree()->currentItem());
    make(L"previousPage();");
    EXPECT_EQ(tree()->topLevelItem(3), tree()->currentItem());
}

TEST_F(LinkDocumentTabsTest, WithoutADocumentThePageTreeIsEmptyAndOkStaysOff)
{
    OVPageTab tab(nullptr);
    // Starts as true so that the later check for false proves that the signal was emitted; the
    // connection precedes both InitWithDocument() and show() to catch it from either.
    bool enabled = true;
    QObject::connect(&tab, &Panel::enableOK, [&](bool on) { enabled = on; });
    tab.InitWithDocument(IFoliosetDocumentPtr());
    tab.show();
    EXPECT_EQ(0, tab.findChild<QTreeWidget*>(QStringLiteral("treeWidget"))->topLevelItemCount());
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(tab.getFinalHREF().IsEmpty());
    // A valid command link is not simply echoed back: with no entry to select, the final link
    // stays empty.
    tab.setInitialHREF(L"lastPage();");
    EXPECT_TRUE(tab.getFinalHREF().IsEmpty());
}

TEST_F(LinkDocumentTabsTest, ADocumentWithoutPagesGivesAnEmptyTreeAndNoLink)
{
    // The page sorter keeps a page in every document; one not yet filled has none.
    static CViewStateParent parent;
    boost::shared_ptr<CFoliosetDocument> empty = CreateFoliosetDocument(
        CAtlString(L"Empty"), &parent, COrvelDirectoryPath(), COrvelFilePath(L""), COrvelFilePath(L""), -1);
    ASSERT_TRUE(empty);
    // The parent gets a plain pointer. It is static and so outlives this function, as does the
    // document, which the fixture's shared pointer holds from the next line on.
    parent.document = empty.get();
    document = empty;
    ASSERT_TRUE(document->GetPageListModel());
    ASSERT_TRUE(document->GetGroupListModel());
    ASSERT_EQ(0u, document->GetPageListModel()->GetNumberOfPages());
    make(L"firstPage();");
    // The form of the link alone picks the page tab, even though the tree has no entry that could
    // match it.
    EXPECT_EQ(static_cast<Panel*>(dialog->pageTab()), dialog->currentPanel());
    EXPECT_EQ(0, tree()->topLevelItemCount());
    EXPECT_FALSE(okEnabled());
    EXPECT_TRUE(dialog->pageTab()->getFinalHREF().IsEmpty());
    EXPECT_TRUE(dialog->pageTab()->getTextToDisplay().IsEmpty());
}

// --- The attachment tab -----------------------------------------------------------

TEST_F(LinkDocumentTabsTest, EachAttachmentKindLinksByItsOwnForm)
{
    // The folder is deleted with this object, so it has to stay in scope as long as the
    // attachments refer to files in it.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const COrvelFilePath plan = file(folder.path(), "plan.pdf");
    boost::shared_ptr<IAttachmentsController> controller = document->GetAttachmentsController();
    const tagATTACHMENT_ID copy = controller->AddThisPath(plan, true);
    ASSERT_FALSE(copy.IsEmpty());
    CAtlArray<COrvelFilePath> shortcuts;
    shortcuts.Add(file(folder.path(), "notes.txt"));
    // Added through AddThesePaths(), the file becomes a shortcut, while AddThisPath() above made a
    // copy.
    controller->AddThesePaths(shortcuts, true);
    controller->AddURL(CAtlString(L"Museum"), CAtlString(L"http://museum.example/"));

    make(L"");
    QAbstractItemModel* rows = list()->model();
    ASSERT_EQ(3, rows->rowCount());
    EXPECT_EQ(QStringLiteral("File Name"), rows->headerData(0, Qt::Horizontal).toString());
    EXPECT_EQ(QStringLiteral("Size"), rows->headerData(1, Qt::Horizontal).toString());
    // Rows follow the order of adding. The second column gives the size in bytes for a copied file
    // and a word for the kind for the other two.
    EXPECT_EQ(QStringLiteral("12"), rows->index(0, 1).data().toString());
    EXPECT_EQ(QStringLiteral("Shortcut"), rows->index(1, 1).data().toString());
    EXPECT_EQ(QStringLiteral("URL"), rows->index(2, 1).data().toString());

    OVAttachmentTab* tab = dialog->attachmentTab();
    click(0);
    // A copy is linked by its stored name but displayed by its original one.
    EXPECT_EQ(CAtlString(L"file://attachments/") + storedName(copy), tab->getFinalHREF());
    EXPECT_EQ(CAtlString(L"plan.pdf"), tab->getTextToDisplay());
    click(1);
    // Only the two ends of the shortcut's link are checked, since the temporary folder between
    // them differs from run to run.
    EXPECT_TRUE(QString(tab->getFinalHREF()).startsWith(QStringLiteral("file:///")));
    EXPECT_TRUE(QString(tab->getFinalHREF()).endsWith(QStringLiteral("/notes.txt")));
    click(2);
    EXPECT_EQ(CAtlString(L"http://museum.example/"), tab->getFinalHREF());
    EXPECT_EQ(CAtlString(L"Museum"), tab->getTextToDisplay());

    // Reopened on the shortcut's and the address's links, other tabs open.
    click(1);
    // Read before make() sets the dialog up again; tab is not used after that.
    const CAtlString shortcut = tab->getFinalHREF();
    make(shortcut);
    EXPECT_EQ(static_cast<Panel*>(dialog->fileTab()), dialog->currentPanel());
    EXPECT_FALSE(dialog->fileTab()->IsAttachment());
    make(L"http://museum.example/");
    EXPECT_EQ(static_cast<Panel*>(dialog->webTab()), dialog->currentPanel());
}

TEST_F(LinkDocumentTabsTest, ReopeningOnACopiedAttachmentsLinkFindsItsRowEvenWhenNumbered)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    boost::shared_ptr<IAttachmentsController> controller = document->GetAttachmentsController();
    const tagATTACHMENT_ID notes = controller->AddThisPath(file(folder.path(), "notes.txt"), true);
    ASSERT_FALSE(notes.IsEmpty());
    // A file already stored under the name: the new copy's stored name is numbered.
    const QString stored = QString(document->GetAttachmentsModel()->GetAttachmentsFolder());
    QDir().mkpath(stored);
    // This puts a file into the store without telling the model, so the name is taken although no
    // attachment has it and plan still becomes row 1.
    file(stored, "plan.pdf");
    const tagATTACHMENT_ID plan = controller->AddThisPath(file(folder.path(), "plan.pdf"), true);
    ASSERT_FALSE(plan.IsEmpty());
    // If both names were equal, the cases below could not tell a match by stored name from one by
    // display name.
    ASSERT_NE(QStringLiteral("plan.pdf"), QString(storedName(plan)));

    const struct {
        // In turn: the exact stored name, the prefix in capitals, the display name in another
        // case, and a name that matches nothing.
        CAtlString link;
        int row; // -1: none
    } cases[] = {{CAtlString(L"file://attachments/") + storedName(plan), 1},
                 {CAtlString(L"FILE://ATTACHMENTS/") + storedName(notes), 0},
                 // By display name, as links made by other means name it.
                 {L"file://attachments/PLAN.pdf", 1},
                 {L"file://attachments/missing.pdf", -1}};
    for (const auto& c : cases) {
        make(c.link);
        EXPECT_EQ(static_cast<Panel*>(dialog->attachmentTab()), dialog->currentPanel());
        EXPECT_EQ(c.row, list()->currentIndex().isValid() ? list()->currentIndex().row() : -1)
            << QString(c.link).toStdString();
        EXPECT_EQ(c.row >= 0, okEnabled()) << QString(c.link).toStdString();
        if (c.row >= 0) {
            ok();
            EXPECT_EQ(QDialog::Accepted, dialog->result());
            // OK returns the link in its standard form: starting from PLAN.pdf it gives the
            // numbered stored name, and the prefix in capitals comes back in small letters.
            EXPECT_EQ(CAtlString(L"file://attachments/") + storedName(c.row == 1 ? plan : notes), dialog->GetLink());
        }
    }
}

TEST_F(LinkDocumentTabsTest, AnAttachmentWithoutInformationIsReportedAndLeftOut)
{
    boost::shared_ptr<IAttachmentsController> controller = document->GetAttachmentsController();
    controller->AddURL(CAtlString(L"Museum"), CAtlString(L"http://museum.example/"));
    // Adds an id with no information behind it. It stands between the two addresses so that the
    // rows after it no longer agree with the positions in the model: Zoo is third there but row 1
    // here.
    boost::dynamic_pointer_cast<CAttachmentsModel>(document->GetAttachmentsModel())
        ->RestoreAttachmentID(tagATTACHMENT_ID(L"lost"));
    controller->AddURL(CAtlString(L"Zoo"), CAtlString(L"http://zoo.example/"));
    make(L"");
    ASSERT_EQ(2, list()->model()->rowCount());
    ASSERT_EQ(1, prompts.criticals.size());
    EXPECT_EQ(QStringLiteral("Orvel Board software encountered an error with an attachment. We recommend that you save "
                             "your file and restart Folioset software."),
              prompts.criticals.first());
    // The rows still link to their own attachments.
    click(1);
    EXPECT_EQ(CAtlString(L"http://zoo.example/"), dialog->attachmentTab()->getFinalHREF());
    click(0);
    EXPECT_EQ(CAtlString(L"http://museum.example/"), dialog->attachmentTab()->getFinalHREF());
}

TEST_F(LinkDocumentTabsTest, OnlyAClickOrShowingTheTabAgainMovesTheOkButton)
{
    boost::shared_ptr<IAttachmentsController> controller = document->GetAttachmentsController();
    controller->AddURL(CAtlString(L"Museum"), CAtlString(L"http://museum.example/"));
    controller->AddURL(CAtlString(L"Zoo"), CAtlString(L"http://zoo.example/"));
    // The link's form opens the attachment tab, but no row matches, so the test starts with rows
    // present and none current.
    make(L"file://attachments/none.pdf");
    EXPECT_FALSE(list()->currentIndex().isValid());
    EXPECT_FALSE(okEnabled());
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // The key moves the current row without emitting clicked(). The assertion that follows
    // matters, because OK would also be off if no row had become current.
    QCoreApplication::sendEvent(list(), &down);
    ASSERT_TRUE(list()->currentIndex().isValid());
    EXPECT_FALSE(okEnabled());
    // Showing the tab again looks at the current row.
    dialog->findChild<QAbstractButton*>(QStringLiteral("pushButton_13"))->click();
    // The other tab's button is pressed first so that this one really shows the attachment tab
    // anew.
    dialog->findChild<QAbstractButton*>(QStringLiteral("pushButton_16"))->click();
    EXPECT_TRUE(okEnabled());
}

TEST_F(LinkDocumentTabsTest, ADoubleClickAcceptsTheAttachmentAsOkWould)
{
    document->GetAttachmentsController()->AddURL(CAtlString(L"Museum"), CAtlString(L"http://museum.example/"));
    make(L"");
    // Goes to the attachment tab with no row chosen yet, which is why OK is off until the click.
    dialog->findChild<QAbstractButton*>(QStringLiteral("pushButton_16"))->click();
    EXPECT_FALSE(okEnabled());
    click(0);
    EXPECT_TRUE(okEnabled());
    emit list()->doubleClicked(list()->currentIndex());
    EXPECT_EQ(QDialog::Accepted, dialog->result());
    EXPECT_EQ(CAtlString(L"http://museum.example/"), dialog->GetLink());
    EXPECT_EQ(CAtlString(L"Museum"), dialog->GetTextToDisplay());
}

} // namespace
