// Copy, paste and drop of page content through a main window's current
// document, with the document services' provider and converter faked.
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "AnnotationText.h"
#include "AppTestEnvironment.h"
#include "FakeExternalData.h"
#include "IDocumentUIState.h"
#include "IPageListModel.h"
#include "UndoRedoManager.h"
#include "MainWindow.h"
#include "OVAppInfo.h"
#include "QMimeDataAdaptor.h"
#include "QMimeDataUtils.h"
#include "SDImage.h"
#include "TextSpansLinux.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// The formats are spelled out here, so a changed name in the program makes these tests fail.
const char kAnno[] = "text/x-orveltech-folioset-anno-xml";
const char kPage[] = "text/x-orveltech-folioset-pagemodel-xml";
const char kGalleryItem[] = "application/x-orveltech-galleryitem";

QString fromAtl(const CAtlString& text)
{
    return QString(text);
}

// The property object serves as both question and answer: it goes in with id 27 and an empty text,
// and GetProperty() writes the object's text into it. The returned status is not looked at.
QString plainTextOf(IAnnotation4Base* object)
{
    CStringProp text(27, CAtlString());
    object->GetProperty(&text);
    return fromAtl(text.m_value);
}

// Every file and folder below the folder, as relative paths.
QStringList tree(const QString& folder)
{
    QStringList entries;
    // Hidden entries count too, so a stray dot file is noticed.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    // QDirIterator promises no order; sorting lets two snapshots be compared with ==.
    entries.sort();
    return entries;
}

// The fakes report into log, and the tests read it back. window is declared last and so destroyed
// before args and log.
class ContentTransferTest : public ::testing::Test
{
protected:
    // The folder is removed before it is made, so files left by an aborted run cannot count. The
    // fake factory is set anew for each test, which also undoes InstallDocumentServices() from an
    // earlier one.
    void SetUp() override
    {
        AppTestEnvironment::resetForNewWindow();
        CoAnnotationText::RegisterWithFactory();
        log.folder = AppTestEnvironment::root() + "/transfer";
        QDir(log.folder).removeRecursively();
        QDir().mkpath(log.folder);
        ExternalDataFactory::Set(boost::make_shared<CFakeExternalDataFactory>(log));
        QApplication::clipboard()->clear();
    }

    // The current provider outlives a single copy, so it is released by hand, and before the
    // window whose document its objects came from. The theme flag and the clipboard belong to the
    // whole program and would otherwise carry over into the next test.
    void TearDown() override
    {
        releaseCurrentProvider();
        window.reset();
        OVAppInfo::applicationInfo()->inThemeMode = false;
        QApplication::clipboard()->clear();
        QDir(log.folder).removeRecursively();
    }

    void makeWindow() { window.reset(new CMainWindow(nullptr, args)); }
    // Needs makeWindow() first: neither the window nor its document is checked for null.
    IFoliosetDocument& document() { return *window->currentDocument(); }

    // Uses the current document's temporary files, so it too needs a window.
    CComPtr<IAnnotation4Base> textObject(const QString& text)
    {
        const CFontInfo font(CAtlString(L"Arial"), 0, 20.0f, false, false, false, 0);
        return CTextHelper::CreateTextAnnotation(CAtlString(text), &font, document().GetTempFileManager(), 800, 400,
                                                 true);
    }

    int count(const std::string& call) const
    {
        int n = 0;
        // The comparison binds tighter than +=, so each equal entry adds 1 and each other entry 0.
        for (const std::string& made : log.calls)
            n += made == call;
        return n;
    }

    ExternalDataLog log;
    OVCommandArgs args = AppTestEnvironment::quietStartArguments();
    std::unique_ptr<CMainWindow> window;
};

TEST_F(ContentTransferTest, CopyingOneTextObjectFillsEveryFormat)
{
    makeWindow();
    CAnnotationArray objects;
    // The literal is split after \x9f because a hex escape takes in every hex digit that follows,
    // and the "e" would become part of it. The umlaut, the ampersand and the angle brackets test
    // encoding and escaping.
    objects.Add(textObject(QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e & <mehr>")));
    ASSERT_TRUE(objects[0]);

    MimeUtils::addAnnotationDataToClipboard(objects);
    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e & <mehr>"), data->text());
    EXPECT_TRUE(data->hasHtml());
    EXPECT_TRUE(data->html().contains(QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e")));
    EXPECT_TRUE(data->hasImage());
    EXPECT_TRUE(data->hasFormat(kAnno));
    // One object, one file. It must exist already, since the receiver gets just its address.
    ASSERT_EQ(1, data->urls().size());
    EXPECT_TRUE(QFile::exists(data->urls()[0].toLocalFile()));
    // The provider stays current after the copy; the files behind the addresses depend on it, as
    // the next test shows.
    EXPECT_NE(nullptr, MimeUtils::currentExternalDataProvider());

    // The object XML reads back with the same text.
    CAnnotationArray back;
    ASSERT_EQ(S_OK, MimeUtils::getAnnotationsFromMimeData(data, back));
    ASSERT_EQ(1u, back.GetCount());
    EXPECT_EQ(plainTextOf(objects[0]), plainTextOf(back[0]));
}

TEST_F(ContentTransferTest, TwoObjectsGiveNoTextAndALaterDragDeletesTheOlderFiles)
{
    makeWindow();
    CAnnotationArray objects;
    objects.Add(textObject("one"));
    objects.Add(textObject("two"));
    // The data is filled directly, without the clipboard, so that copy and drag can exist side by
    // side.
    QMimeData copy;
    MimeUtils::fillMimeDataWithAnnotationData(&copy, objects);
    EXPECT_FALSE(copy.hasFormat("text/plain"));
    EXPECT_FALSE(copy.hasHtml());
    ASSERT_EQ(2, copy.urls().size());
    EXPECT_TRUE(QFile::exists(copy.urls()[1].toLocalFile()));

    QMimeData drag;
    // Filling new data replaces the current provider. The files of the older one go with it, so
    // the addresses still held by copy lead nowhere afterwards.
    MimeUtils::fillMimeDataWithPageModelData(&drag, document().GetPageListModel()->GetPageModel(0u));
    EXPECT_TRUE(drag.hasFormat(kPage));
    EXPECT_TRUE(drag.hasFormat(kGalleryItem));
    EXPECT_EQ(1, drag.urls().size());
    EXPECT_FALSE(QFile::exists(copy.urls()[0].toLocalFile()));
    EXPECT_FALSE(QFile::exists(copy.urls()[1].toLocalFile()));
    // The fakes count themselves: two providers were made and one is left.
    EXPECT_EQ(1, log.providersAlive);

    // Attachments name their files and leave the provider alone.
    CAtlArray<COrvelFilePath> files;
    // This file is not created: an attachment is passed on as a name.
    files.Add(COrvelFilePath(CAtlString(log.folder + "/notes.pdf")));
    QMimeData attachment;
    MimeUtils::fillMimeDataWithAttachmentData(&attachment, files);
    EXPECT_EQ(QList<QUrl>{QUrl::fromLocalFile(log.folder + "/notes.pdf")}, attachment.urls());
    EXPECT_TRUE(MimeUtils::isAttachmentsTabFormat(&attachment));
    // The drag's file is still there, which shows that its provider was not replaced by the
    // attachment.
    EXPECT_TRUE(QFile::exists(drag.urls()[0].toLocalFile()));
}

TEST_F(ContentTransferTest, PasteIntoThePageIsOneUndoRecordOfItsType)
{
    makeWindow();
    CUndoRedoManager* undo = document().GetUndoRedoManager();
    // Compared as a difference, so records made while the window started do not matter.
    const unsigned before = undo->GetUndoCount();
    // Runs when the fake adds to the page. It inserts two pages, so that several changes fall into
    // one paste and a single record is a real result.
    log.onAddToPage = [](IFoliosetDocument& target) {
        tagGROUPID group;
        target.InsertNewPageAfterCurrent(group);
        target.InsertNewPageAfterCurrent(group);
    };
    QMimeData data;
    data.setText("pasted");
    CAtlArray<ANNOTATION_ID> ids;

    // The two flags arrive as centre and keepInView. They differ here, so swapping them would show
    // in the log.
    ASSERT_EQ(S_OK, MimeUtils::addMimeDataToCurrentPage(&data, QPoint(30, 40), true, false, tagUNDOREDOTYPE(17), ids));
    // The complete list in order: the runner is initialized before anything is added.
    EXPECT_EQ((std::vector<std::string>{"converter", "initialize runner", "add to page"}), log.calls);
    EXPECT_EQ(30.0f, log.point.X);
    EXPECT_EQ(40.0f, log.point.Y);
    EXPECT_TRUE(log.centre);
    EXPECT_FALSE(log.keepInView);
    EXPECT_EQ(0, log.pageIndex);
    EXPECT_EQ(5, log.statusDuringInsert);
    ASSERT_EQ(1u, ids.GetCount());
    // Two insertions, one more record, and it carries the type handed in above.
    EXPECT_EQ(before + 1, undo->GetUndoCount());
    EXPECT_EQ(tagUNDOREDOTYPE(17), undo->GetUndoType());
    // Text that is no own data is staged as a text gallery item.
    ASSERT_EQ(1, log.stagedFiles.size());
    EXPECT_EQ("text.galleryitem", QFileInfo(log.stagedFiles[0]).fileName());
    // The one page at the start plus the two inserted; the single Undo() below takes both away.
    EXPECT_EQ(3u, document().GetPageListModel()->GetNumberOfPages());
    undo->Undo();
    EXPECT_EQ(1u, document().GetPageListModel()->GetNumberOfPages());
}

TEST_F(ContentTransferTest, ThemeModeIgnoresThemesAndDocuments)
{
    makeWindow();
    QFile lesson(log.folder + "/lesson.folioset");
    ASSERT_TRUE(lesson.open(QIODevice::WriteOnly));
    lesson.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(lesson.fileName())});
    CAtlArray<ANNOTATION_ID> ids;

    // The call still reports S_OK in this mode, so the proof that it did nothing is the empty call
    // list: not even a converter was made.
    OVAppInfo::applicationInfo()->inThemeMode = true;
    EXPECT_EQ(S_OK, MimeUtils::addMimeDataToCurrentPage(&data, QPoint(), false, true, tagUNDOREDOTYPE(43), ids));
    EXPECT_TRUE(log.calls.empty());

    // The same data goes in again with just the flag changed, so the flag alone explains the
    // difference.
    OVAppInfo::applicationInfo()->inThemeMode = false;
    EXPECT_EQ(S_OK, MimeUtils::addMimeDataToCurrentPage(&data, QPoint(), false, true, tagUNDOREDOTYPE(43), ids));
    EXPECT_EQ(1, count("add to page"));
    EXPECT_EQ(1, log.stagedFiles.size());
}

TEST_F(ContentTransferTest, AHostileClipboardStaysInsideTheWorkingFolder)
{
    makeWindow();
    // As the program registers them, so the Flash objects are really built;
    // with no plug-in here each one asks for it in a dialog, closed unread.
    RegisterBuiltInAnnotationKinds();
    // A modal dialog runs its own event loop and would hold the test up. The timer still fires
    // inside that loop and rejects whichever dialog is active, every 5 ms.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QDialog* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(5);
    // Lies in the test's own folder, apart from the document's working folder, and holds a real
    // file that the XML names by its absolute path.
    const QString outside = log.folder + "/outside";
    QDir().mkpath(outside);
    QFile movie(outside + "/movie.swf");
    ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
    movie.write("FWS");
    movie.close();
    const QString working = fromAtl(document().GetWorkingDirectory().GetDirectoryPathString());
    const QStringList workingBefore = tree(working);
    // This snapshot starts above the working folder, so a file written beside it shows as well.
    const QStringList parentBefore = tree(QFileInfo(working).path() + "/..");

    // Any X client may own the clipboard: its object XML is outside input.
    const QByteArray xml = "<svg><flash xlink:href=\"../../x\" width=\"10\" height=\"10\"/>"
                           "<flash xlink:href=\"" + QFile::encodeName(movie.fileName()) +
                           "\" width=\"10\" height=\"10\"/>"
                           "<flash xlink:href=\"attachments/../../movie.swf\"/></svg>";
    // The XML is set on two objects: the clipboard takes ownership of the one it gets, while this
    // one stays on the stack for the direct read at the end.
    QMimeData hostile;
    hostile.setData(kAnno, xml);
    CAtlArray<ANNOTATION_ID> ids;
    QMimeData* owned = new QMimeData;
    owned->setData(kAnno, xml);
    QApplication::clipboard()->setMimeData(owned);

    ASSERT_EQ(S_OK, MimeUtils::addClipBoardDataToCurrentPage(QPoint(1, 1), false, true, tagUNDOREDOTYPE(43), ids));
    // Shows that the XML did reach the converter; without this the folder checks below could pass
    // with nothing having been read.
    EXPECT_TRUE(log.sawOwnXml);
    EXPECT_EQ(tree(QFileInfo(working).path() + "/.."), parentBefore);
    // An entry fails if it is new or if it is a movie.swf. One that has disappeared is accepted.
    for (const QString& entry : tree(working))
        EXPECT_TRUE(workingBefore.contains(entry) && !entry.endsWith("movie.swf")) << entry.toStdString();
    EXPECT_FALSE(QFileInfo::exists(working + "/../../x"));

    // The status and the objects read are left open here; what counts is that reading writes
    // nothing outside.
    CAnnotationArray read;
    MimeUtils::getAnnotationsFromMimeData(&hostile, read);
    EXPECT_EQ(tree(QFileInfo(working).path() + "/.."), parentBefore);
}

TEST_F(ContentTransferTest, PageCommands)
{
    // Without a window there is no document.
    QApplication::clipboard()->setText("kept");
    // Both commands fail before they touch the clipboard, so its text is still there.
    EXPECT_EQ(E_FAIL, MimeUtils::copyCurrentPage(0));
    EXPECT_EQ(E_FAIL, MimeUtils::cloneCurrentPage(1));
    EXPECT_EQ("kept", QApplication::clipboard()->text());

    makeWindow();
    ASSERT_EQ(S_OK, MimeUtils::copyCurrentPage(0));
    const QMimeData* copied = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    ASSERT_NE(nullptr, copied);
    EXPECT_TRUE(copied->hasFormat(kPage));
    EXPECT_EQ(1, copied->urls().size());

    // The index reaches the page sorter unchanged, even though the document has a single page.
    ASSERT_EQ(S_OK, MimeUtils::pastePage(3));
    EXPECT_EQ(tagUNDOREDOTYPE(49), log.sorterType);
    EXPECT_EQ(3, log.sorterIndex);
    // A page is no own object data: the converter gets its gallery item.
    ASSERT_EQ(1, log.stagedFiles.size());
    EXPECT_TRUE(log.stagedFiles[0].endsWith(".galleryitem"));

    // Emptied so that the comparison below covers the clone alone.
    log.calls.clear();
    ASSERT_EQ(S_OK, MimeUtils::cloneCurrentPage(1));
    // A clone makes its own provider for the page and then goes through a converter, as a copy
    // followed by a paste would.
    EXPECT_EQ((std::vector<std::string>{"provider page", "converter", "initialize runner", "add to page list"}),
              log.calls);
    EXPECT_EQ(1, log.sorterIndex);

    // With nothing on the clipboard both ways of pasting fail instead of reporting an empty
    // success.
    QApplication::clipboard()->clear();
    EXPECT_EQ(E_FAIL, MimeUtils::pastePage(0));
    CAtlArray<ANNOTATION_ID> ids;
    EXPECT_EQ(E_FAIL, MimeUtils::addClipBoardDataToCurrentPage(QPoint(), true, true, tagUNDOREDOTYPE(17), ids));
}

TEST_F(ContentTransferTest, TextObjectsFromWebAddressesTextAndHtml)
{
    makeWindow();
    CAtlArray<CAtlString> addresses;
    addresses.Add(CAtlString(L"http://example.org/one"));
    addresses.Add(CAtlString(L"https://example.org/two"));
    QMimeData withText;
    // Given addresses win over the text: the result is one object per address, and the text makes
    // none.
    withText.setText("ignored beside addresses");
    CAnnotationArray links;
    ASSERT_EQ(S_OK, MimeUtils::createTextAnnotationsFromMimeData(&withText, addresses, links));
    ASSERT_EQ(2u, links.GetCount());
    // The second object is asked, so a link taken from the first address for both would be
    // noticed.
    CStringProp link(PROPID_LINK, CAtlString());
    links[1]->GetProperty(&link);
    EXPECT_EQ(QStringLiteral("https://example.org/two"), fromAtl(link.m_value));

    const CAtlArray<CAtlString> none;
    QMimeData formatted;
    formatted.setText("plain words");
    formatted.setHtml("<b>Bold</b> words");
    CAnnotationArray fromHtml;
    ASSERT_EQ(S_OK, MimeUtils::createTextAnnotationsFromMimeData(&formatted, none, fromHtml));
    // The words come without their tags, so the HTML was interpreted. trimmed() allows for a line
    // end added by the conversion.
    EXPECT_EQ(QStringLiteral("Bold words"), plainTextOf(fromHtml[0]).trimmed());

    // A browser's HTML is left out: the plain text in the application font.
    formatted.setData("text/_moz_htmlinfo", "<html>");
    CAnnotationArray fromBrowser;
    ASSERT_EQ(S_OK, MimeUtils::createTextAnnotationsFromMimeData(&formatted, none, fromBrowser));
    EXPECT_EQ(QStringLiteral("plain words"), plainTextOf(fromBrowser[0]).trimmed());

    QMimeData htmlOnly;
    htmlOnly.setHtml("<i>x</i>");
    CAnnotationArray nothing;
    // HTML by itself is not enough: without plain text beside it no object is made.
    EXPECT_EQ(E_FAIL, MimeUtils::createTextAnnotationsFromMimeData(&htmlOnly, none, nothing));
}

TEST_F(ContentTransferTest, PreviewImages)
{
    // Null data gives an empty pointer, and does so without a window.
    EXPECT_FALSE(MimeUtils::getPreviewImage(nullptr, true));
    makeWindow();
    CAnnotationArray objects;
    objects.Add(textObject("dragged"));
    QMimeData drag;
    MimeUtils::fillMimeDataWithAnnotationData(&drag, objects);
    // Filling the drag has already asked a provider, so the later counts are compared with this
    // number.
    const int providers = count("provider objects");

    const boost::shared_ptr<SDImage> preview = MimeUtils::getPreviewImage(&drag, false);
    ASSERT_TRUE(preview);
    EXPECT_EQ(4u, preview->GetWidth());
    // Without renewing, the current provider answers for any objects.
    QMimeData text;
    text.setText("other");
    EXPECT_TRUE(MimeUtils::getPreviewImage(&text, false));
    EXPECT_EQ(providers, count("provider objects"));
    // With renewal a new provider is made for this data, hence one more call.
    EXPECT_TRUE(MimeUtils::getPreviewImage(&text, true));
    EXPECT_EQ(providers + 1, count("provider objects"));

    // 7 pixels wide, unlike the 4 of the fake's preview, so the width tells which of the two was
    // returned.
    QImage picture(7, 2, QImage::Format_RGB32);
    picture.fill(Qt::green);
    picture.save(log.folder + "/pic.png");
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(log.folder + "/pic.png")});
    const boost::shared_ptr<SDImage> ofFile = MimeUtils::getPreviewImage(&file, true);
    ASSERT_TRUE(ofFile);
    EXPECT_EQ(7u, ofFile->GetWidth());
    // A picture file serves as its own preview only when it is alone; two addresses give none.
    file.setUrls({QUrl::fromLocalFile(log.folder + "/pic.png"), QUrl::fromLocalFile(log.folder + "/pic.png")});
    EXPECT_FALSE(MimeUtils::getPreviewImage(&file, true));
}

// With the document services' own provider and converter, as the program
// installs them at start-up: a copied text object travels as object XML,
// a gallery item and a preview, and a paste of that data reads it back as
// the program's own object, at the origin.
TEST_F(ContentTransferTest, TheDocumentServicesCopyAndReadBackTheProgramsOwnObjects)
{
    makeWindow();
    // Replaces the fakes for this test; SetUp() puts them back for the next.
    ExternalDataFactory::InstallDocumentServices();
    CAnnotationArray objects;
    objects.Add(textObject(QStringLiteral("Copied")));
    ASSERT_TRUE(objects[0]);
    // Moved away from the origin, so that finding it at 0, 0 at the end is the work of reading
    // back.
    objects[0]->put_RawPosition(120.0f, 80.0f, 320.0f, 130.0f, true);

    QMimeData data;
    MimeUtils::fillMimeDataWithAnnotationData(&data, objects);
    EXPECT_TRUE(QString::fromUtf8(data.data(kAnno)).startsWith("<svg>"));
    ASSERT_EQ(data.urls().size(), 1);
    EXPECT_TRUE(data.urls()[0].toLocalFile().endsWith(".galleryitem"));
    EXPECT_TRUE(QFile::exists(data.urls()[0].toLocalFile()));
    EXPECT_TRUE(data.hasImage());

    std::unique_ptr<CExternalDataConverter> converter(CExternalDataConverter::Create(false, 0, 0));
    ASSERT_TRUE(converter);
    // The adaptor works on data through a pointer, so data must outlive it.
    QMimeDataAdaptor adaptor(&data, true);
    CAnnotationArray unused, pasted;
    EXPECT_EQ(converter->InitializeToTempFileManager(document().GetTempFileManager(), &adaptor, nullptr, nullptr,
                                                     unused, false),
              S_OK);
    ASSERT_EQ(converter->GetAnnotations(pasted), S_OK);
    ASSERT_EQ(pasted.GetCount(), 1u);
    EXPECT_EQ(plainTextOf(pasted[0]), QStringLiteral("Copied"));
    // Starting values that differ from the expected ones: had get_RawPosition() written nothing,
    // the comparison would fail.
    float left = -1, top = -1, right = 0, bottom = 0;
    pasted[0]->get_RawPosition(&left, &top, &right, &bottom);
    EXPECT_EQ(std::make_pair(left, top), std::make_pair(0.0f, 0.0f));
}

// A copied table offers HTML of its rows and cells beside its object XML,
// without the byte-offset header that only the Windows clipboard reads.
TEST_F(ContentTransferTest, ACopiedTableOffersItsRowsAndCellsAsHtml)
{
    makeWindow();
    ExternalDataFactory::InstallDocumentServices();
    RegisterBuiltInAnnotationKinds();
    // The document keeps its working folder; the table only borrows it.
    const boost::shared_ptr<ITempFileManager> folder(document().GetTempFileManager(), [](ITempFileManager*) {});
    CAnnotationArray objects;
    objects.Add(CreateTableAnnotation(folder, 2u, 3u));
    ASSERT_TRUE(objects[0]);

    QMimeData data;
    MimeUtils::fillMimeDataWithAnnotationData(&data, objects);
    ASSERT_TRUE(data.hasHtml());
    const QString html = data.html();
    EXPECT_TRUE(html.startsWith("<html>")) << html.toStdString();
    // This is a field of the Windows header that holds a byte offset.
    EXPECT_FALSE(html.contains("StartFragment:"));
    // The bracket is left open so that tags with attributes count, while closing tags, "</TR", do
    // not. Two rows of three cells give 2 and 2 * 3 = 6.
    EXPECT_EQ(html.count("<TR"), 2);
    EXPECT_EQ(html.count("<TD"), 6);
    EXPECT_TRUE(data.hasFormat(kAnno));

    // Two objects are no table: no HTML.
    objects.Add(CreateTableAnnotation(folder, 1u, 1u));
    QMimeData two;
    MimeUtils::fillMimeDataWithAnnotationData(&two, objects);
    EXPECT_FALSE(two.hasHtml());
}

} // namespace
