// The insert commands: measurement tools, a browser, a blank page, sounds,
// files and images, and the two placement rules they and the table and link
// inserts share.
#include "WhiteBoardView.h"

#include <optional>

#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AutoUndoCommand.h"
#include "DirectoryManipulator.h"
#include "ExternalDataConverter.h"
#include "GroupHelper.h"
#include "IAnnotation4Base.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IPageListController.h"
#include "ITempFileManager.h"
#include "IWhiteBoardViewServices.h"
#include "IWhiteboardPage3.h"
#include "NotePageSelection.h"
#include "OVAppInfo.h"
#include "OVFileConvertor.h"
#include "QMimeDataAdaptor.h"
#include "WinBase.h"
#include "ToolManager.h"

namespace {

const tagUNDOREDOTYPE kInsertFilesUndo = tagUNDOREDOTYPE(38);
const tagUNDOREDOTYPE kAddFilesUndo = tagUNDOREDOTYPE(43);
const tagUNDOREDOTYPE kBlankPageUndo = tagUNDOREDOTYPE(48);
const tagUNDOREDOTYPE kSoundUndo = tagUNDOREDOTYPE(55);
const tagUNDOREDOTYPE kProtractorUndo = tagUNDOREDOTYPE(101);
const tagUNDOREDOTYPE kRulerUndo = tagUNDOREDOTYPE(102);
const tagUNDOREDOTYPE kCompassUndo = tagUNDOREDOTYPE(103);
const tagUNDOREDOTYPE kBrowserUndo = tagUNDOREDOTYPE(119);
const PROPERTYID kColour = 1;
const PROPERTYID kSoundToken = 12;
const PROPERTYID kSoundLaunch = 13;
const PROPERTYID kBrowserAddress = 157;
const PROPERTYID kBrowserStartAddress = 158;
// Above all foreground objects; on top of the foreground's lower band.
const unsigned kForegroundTop = 0xFFFFFFFEu;
const unsigned kForegroundBand = 0xFFFFFFFFu;
// Horizontal centring measures against this fixed width, while the height of the page is asked of
// the page model.
const float kPageWidth = 800.0f;
const ULONG kNoColour = 0xFFFFFFFEu;

// The document's working folder, lent for the call.
boost::shared_ptr<ITempFileManager> Lent(IFoliosetDocument* document)
{
    // The deleter does nothing, so the count neither owns the manager nor keeps it alive. A holder
    // that kept this pointer past the manager's own life would be left with a dangling one.
    return boost::shared_ptr<ITempFileManager>(document->GetTempFileManager(), [](ITempFileManager*) {});
}

// The files as the data of a drop, so that the converter reads them as it
// reads every other outside data.
void FillWithFiles(QMimeData& data, const QStringList& paths)
{
    // Paths are turned into file URLs in the order given. An empty list still sets an empty URL
    // list, and the converter is left to find nothing in it.
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
}

CExternalDataConverter* NewConverter()
{
    // Without application info the converter is created with zero sound and video capabilities
    // instead of failing. The caller takes over the returned pointer; both insert functions hold
    // it in a unique_ptr.
    OVAppInfo* info = OVAppInfo::applicationInfo();
    return CExternalDataConverter::Create(false, info ? info->GetSoundCapabilities() : 0,
                                          info ? info->GetVideoCapabilities() : 0);
}

} // namespace

// --- Placement ---------------------------------------------------------------------

void CWhiteBoardView::PlaceAnnotationInPageCenter(CComPtr<IAnnotation4Base>& object)
{
    // Without an object, context or page model there is no page height to centre on, and the
    // object keeps its position.
    if (!object || !m_context || !m_context->m_pPageModel)
        return;
    const float pageHeight = float(m_context->m_pPageModel->GetPageHeight());
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    object->get_RawPosition(&x1, &y1, &x2, &y2);
    const float w = x2 - x1;
    const float h = y2 - y1;
    // Half the free space goes to the left: an object 300 wide gets 400 - 150 = 250 and spans 250
    // to 550. One that is 800 or wider starts at 0, so its left edge stays on the page and the
    // excess runs off to the right. The top follows the same rule with the page height.
    const float left = w < kPageWidth ? kPageWidth / 2 - w / 2 : 0.0f;
    const float top = h < pageHeight ? pageHeight / 2 - h / 2 : 0.0f;
    object->put_RawPosition(left, top, left + w, top + h, true);
}

HRESULT CWhiteBoardView::PlaceMathToolsInPage(CComPtr<IAnnotation4Base>& object)
{
    // The insert commands do not look at this result. If placing fails, the tool goes on to
    // AddToPage with the position its factory gave it.
    if (!object || !m_context || !m_context->m_pPageModel)
        return E_FAIL;
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    // The zoom is needed for the hit test below, which is asked at a point; with no current page
    // it counts as 1.
    const float zoom = page ? page->GetRawZoom() : 1.0f;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    object->get_RawPosition(&x1, &y1, &x2, &y2);
    // Each tool of the same kind already at the point pushes the new one
    // down the diagonal, at most fifty steps.
    PointF point(80.0f, 80.0f);
    // With tools of this type found at (80,80) and (90,90), the new one goes to (100,100). Fifty
    // occupied points end the search at (580,580), which is used without being tested, so the step
    // count stops the loop before the 780 limit does. Tools of another type do not push, because
    // the type is part of the lookup.
    for (int step = 0; step < 50 && point.X < 780.0f; ++step) {
        if (!m_context->m_pPageModel->GetForegroundAnnotationByPosition(point, zoom, type))
            break;
        point.X += 10.0f;
        point.Y += 10.0f;
    }
    // The right and bottom edges are rebuilt from the old width and height, so the tool moves
    // without changing size.
    object->put_RawPosition(point.X, point.Y, point.X + (x2 - x1), point.Y + (y2 - y1), true);
    return S_OK;
}

// --- Measurement tools and browser ---------------------------------------------------------

namespace {

// Puts the new object into the page's foreground at the place, under one
// undo command of the type.
void AddToPage(CFoliosetContext& context, CComPtr<IAnnotation4Base>& object, tagUNDOREDOTYPE type, unsigned place)
{
    // Opened before the object enters the master list and closed when the function returns, so
    // that registering the object and showing it on the page fall under the same command.
    CAutoUndoCommand command(context.m_pDocument.get(), type, POINTER_ID(-1), 0);
    // The object is first registered with the document's master list, and the page's foreground
    // then takes it by the id that this returns. The order cannot be turned round.
    const ANNOTATION_ID id = context.m_pPageController->AddToMasterList(object, true);
    // A page that refuses the tool (told) stays as it was; nothing follows.
    static_cast<void>(context.m_pPageController->AddToForeground(id, place, nullptr, POINTER_ID(-1)));
}

} // namespace

void CWhiteBoardView::SlotInsertRuler()
{
    // The ruler needs the UI state as well, since Metric() decides how it is made; the other tools
    // do without it.
    if (!m_context || !m_context->m_pDocument || !m_context->m_pPageController || !uiState())
        return;
    CComPtr<IAnnotation4Base> ruler = CreateRulerAnnotation(Lent(m_context->m_pDocument.get()), uiState()->Metric());
    if (!ruler)
        return;
    // Placing comes before adding. Once on the page, the ruler could be found by its own hit test
    // at (80,80) and be pushed away from itself. The same order holds for the other measurement
    // tools.
    PlaceMathToolsInPage(ruler);
    AddToPage(*m_context, ruler, kRulerUndo, kForegroundTop);
}

void CWhiteBoardView::SlotInsertProtractor()
{
    if (!m_context || !m_context->m_pDocument || !m_context->m_pPageController)
        return;
    CComPtr<IAnnotation4Base> protractor = CreateProtractorAnnotation(Lent(m_context->m_pDocument.get()), true);
    if (!protractor)
        return;
    PlaceMathToolsInPage(protractor);
    AddToPage(*m_context, protractor, kProtractorUndo, kForegroundTop);
}

void CWhiteBoardView::SlotInsertGeodreieck()
{
    if (!m_context || !m_context->m_pDocument || !m_context->m_pPageController)
        return;
    CComPtr<IAnnotation4Base> square = CreateGeodreieckAnnotation(Lent(m_context->m_pDocument.get()), true);
    if (!square)
        return;
    PlaceMathToolsInPage(square);
    // Recorded under the protractor's undo type, so the type alone does not tell these two inserts
    // apart.
    AddToPage(*m_context, square, kProtractorUndo, kForegroundTop);
}

void CWhiteBoardView::SlotInsertCompass()
{
    if (!m_context || !m_context->m_pDocument || !m_context->m_pPageController)
        return;
    CComPtr<IAnnotation4Base> compass = CreateCompassAnnotation(Lent(m_context->m_pDocument.get()));
    if (!compass)
        return;
    // The compass draws with the pen's colour.
    CColorProp colour(kColour, kNoColour);
    // GetToolProperty writes the answer into the property passed to it. Without a tool manager the
    // value stays kNoColour, and that is what the compass is given.
    if (pGlobalToolManager_G)
        pGlobalToolManager_G->GetToolProperty(&colour, TOOL(1));
    compass->PutProperty(CColorProp(kColour, colour.m_value));
    PlaceMathToolsInPage(compass);
    AddToPage(*m_context, compass, kCompassUndo, kForegroundTop);
}

void CWhiteBoardView::SlotInsertBrowser()
{
    if (!m_context || !m_context->m_pDocument || !m_context->m_pPageController)
        return;
    // With no current page the address is empty, and the browser object is still inserted.
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    const CAtlString address = page ? page->GetDefaultBrowserUrl() : CAtlString();
    CComPtr<IAnnotation4Base> browser = CreateUrlAnnotation(Lent(m_context->m_pDocument.get()));
    if (!browser)
        return;
    browser->PutProperty(CStringProp(kBrowserAddress, address));
    browser->PutProperty(CStringProp(kBrowserStartAddress, address));
    // A fixed rectangle, 700 wide and 485 high. The diagonal stepping of the measurement tools is
    // not used here, so a second browser gets the same place as the first.
    browser->put_RawPosition(50.0f, 50.0f, 750.0f, 535.0f, true);
    AddToPage(*m_context, browser, kBrowserUndo, kForegroundBand);
}

// --- Pages ------------------------------------------------------------------------------------

void CWhiteBoardView::SlotInsertBlankPage()
{
    IDocumentUIState* state = uiState();
    if (!state)
        return;
    // Editing is finished before the undo command below is opened, so that what it changes does
    // not become part of the blank page's step.
    FinishEditing();
    IFoliosetDocument* document = m_context->m_pDocument.get();
    // Taken before the page list changes, because both the renaming signal and the insert position
    // depend on it. With the current page at index 2, the signal carries 2 and the new page is
    // added at 3, directly behind it.
    const unsigned index = CGroupHelper::GetPageDisplayIndex(document, tagGROUPID(), state->GetCurrentPage());
    emit finishRenamingPage(int(index));
    CAutoUndoCommand command(document, kBlankPageUndo, POINTER_ID(-1), 0);
    boost::shared_ptr<IPageListController> pages = document->GetPageListController();
    if (!pages)
        return;
    const PAGE_ID page = pages->AddPage(index + 1);
    // Both scroll bars go back to their start, so the new page is shown from its top left corner.
    horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    // An empty id means no page was added, and the current page then stays current.
    if (!page.IsEmpty())
        state->SetCurrentPage(page, true, false);
}

// --- Files and images ---------------------------------------------------------------------------

namespace {

// Prepares the files for the document's working folder; setup tells how
// taking them in went. Null without a converter.
CExternalDataConverter* PreparedConverter(IFoliosetDocument* document, QMimeDataAdaptor& adaptor,
                                          OVFileConvertor& runner, ICommandUiDelegate* delegate, HRESULT& setup)
{
    CExternalDataConverter* converter = NewConverter();
    if (!converter)
        return nullptr;
    CAnnotationArray objects;
    // A failed setup does not discard the converter. The callers still insert what did come in,
    // and pass the result to tellFilesLeftOut afterwards.
    setup = converter->InitializeToTempFileManager(document->GetTempFileManager(), &adaptor, &runner, delegate,
                                                   objects, false);
    return converter;
}

} // namespace

// The answer is true whatever came of the insert. Callers that need the outcome or the new ids use
// insertFilesReportingIds.
bool CWhiteBoardView::insertFiles(const QStringList& paths)
{
    CAtlArray<ANNOTATION_ID> ids;
    insertFilesReportingIds(paths, ids);
    return true;
}

// Returns false when the view is not ready, when there is no converter, or when a download has
// taken over; the insert below is then not reached and adds nothing to ids. True does not mean
// that every file came in, since those left out are told to the user instead.
bool CWhiteBoardView::insertFilesReportingIds(const QStringList& paths, CAtlArray<ANNOTATION_ID>& ids)
{
    if (!m_context || !m_context->m_pDocument || !uiState())
        return false;
    IFoliosetDocument* document = m_context->m_pDocument.get();
    QMimeData data;
    FillWithFiles(data, paths);
    // The adaptor works on data through a pointer, and the converter is handed the adaptor and the
    // runner. Declared in this order, they are destroyed in reverse: converter first, data last.
    // Keep the order when changing this.
    QMimeDataAdaptor adaptor(&data, false);
    OVFileConvertor runner;
    HRESULT setup = S_OK;
    std::unique_ptr<CExternalDataConverter> converter(PreparedConverter(document, adaptor, runner, this, setup));
    if (!converter)
        return false;
    {
        std::optional<CAutoUndoCommand> whole;
        // Held in an optional so that this command can be closed by hand before the block ends.
        whole.emplace(document, kInsertFilesUndo, POINTER_ID(-1), 0);
        const CPoint origin = GetVisibleOrigin();
        // Placeholders stand on the page while the files download: store
        // links, and internet shortcuts that ask for insertion.
        COrvelFilePathArray files;
        for (const QString& path : paths)
            files.Add(COrvelFilePath(CAtlString(path)));
        // The drop data is tried first and the plain path list only if that reports no download.
        // If either does, the function leaves here: nothing is selected and no message about left
        // out files is shown.
        if (converter->HandleFileDownload(m_context->m_pDocument, origin, &adaptor, &runner, this) ||
            converter->HandleFileDownload(m_context->m_pDocument, origin, files, &runner, this))
            return false;
        CAutoUndoCommand adding(document, kAddFilesUndo, POINTER_ID(-1), 0);
        converter->AddExternalDataToPage(PointF(float(origin.x), float(origin.y)), m_context->m_pDocument,
                                         uiState()->GetCurrentPageIndex(), false, false, ids, CAtlString(), false,
                                         false, true, false);
        // The insert's step closes before the new objects are selected, so
        // that its redo gives them back as they came, unselected.
        whole.reset();
        // Without a page controller the pointer is empty and selecting is skipped; the inserted
        // objects stay on the page.
        if (boost::shared_ptr<INotePageSelection> all = m_context->m_pPageController
                                                            ? m_context->m_pPageController->GetAllUsersPageSelection()
                                                            : boost::shared_ptr<INotePageSelection>())
            all->AddSelection(ids, SELECTION_ID(-1), false);
    }
    // Told once the insert's steps are closed: the message waits on the
    // user, and what changes the page meanwhile is no part of the insert.
    tellFilesLeftOut(adaptor, setup);
    return true;
}

// Close to insertFilesReportingIds, with two differences: no download is looked for, and there is
// no enclosing kInsertFilesUndo command. The list is only read here and stays the caller's.
void CWhiteBoardView::OnInsertImageFiles(QStringList* paths)
{
    if (!paths || !m_context || !m_context->m_pDocument || !uiState())
        return;
    IFoliosetDocument* document = m_context->m_pDocument.get();
    QMimeData data;
    FillWithFiles(data, *paths);
    QMimeDataAdaptor adaptor(&data, false);
    OVFileConvertor runner;
    HRESULT setup = S_OK;
    std::unique_ptr<CExternalDataConverter> converter(PreparedConverter(document, adaptor, runner, this, setup));
    if (!converter)
        return;
    {
        // This command stays open while the new objects are selected, so the selection change
        // happens within the step.
        CAutoUndoCommand command(document, kAddFilesUndo, POINTER_ID(-1), 0);
        const CPoint origin = GetVisibleOrigin();
        CAtlArray<ANNOTATION_ID> ids;
        converter->AddExternalDataToPage(PointF(float(origin.x), float(origin.y)), m_context->m_pDocument,
                                         uiState()->GetCurrentPageIndex(), false, false, ids, CAtlString(), false,
                                         false, true, false);
        if (m_context->m_pPageController)
            if (boost::shared_ptr<INotePageSelection> all = m_context->m_pPageController->GetAllUsersPageSelection())
                all->AddSelection(ids, SELECTION_ID(-1), false);
    }
    // After the step closes, as for any insert of files.
    tellFilesLeftOut(adaptor, setup);
}

void CWhiteBoardView::tellFilesLeftOut(const QMimeDataAdaptor& adaptor, HRESULT setup)
{
    // The files that could be copied in are on the page; those that could
    // not are named.
    const QString named = adaptor.FilesLeftOutText();
    // At most one message appears. Named files come first as the most exact answer, then a full
    // disk, then a write fault; other failure codes without named files pass silently.
    if (!named.isEmpty())
        m_services->ShowWarning(this, named, QMessageBox::Ok);
    else if (IsNoRoomResult(setup))
        m_services->ShowWarning(this,
                                tr("A file could not be inserted: there is no room left on the disk that holds the "
                                   "open lesson. \nFree some space, then insert it again."),
                                QMessageBox::Ok);
    else if (setup == STG_E_WRITEFAULT)
        m_services->ShowWarning(this, tr("A file could not be inserted: it could not be copied into the lesson."),
                                QMessageBox::Ok);
}

// --- Sound -------------------------------------------------------------------------------------------

void CWhiteBoardView::insertSound()
{
    if (!m_context || !m_context->m_pDocument)
        return;
    boost::shared_ptr<CNotePageSelection> all = allUsersSelection();
    // With nothing selected the sound becomes an object of its own; otherwise it is attached to
    // the selected objects.
    if (!all || all->GetCount() == 0) {
        insertSoundFile();
        return;
    }
    ITempFileManager* files = m_context->m_pDocument->GetTempFileManager();
    CStringProp tokenProperty(kSoundToken);
    CAtlString token;
    CAtlString shown;
    // If the selection gives no token, both strings stay empty and the dialog opens without a
    // current sound. Otherwise the token is resolved to a path, which the dialog shows and the
    // choice is later compared with.
    if (SUCCEEDED(all->GetSelectedItemsProperty(&tokenProperty)) && !tokenProperty.m_value.IsEmpty()) {
        token = tokenProperty.m_value;
        shown = files->GetPathNameForToken(token).GetFilePathString();
    }
    CLongProp launchProperty(kSoundLaunch, 0);
    // The value is set back to 0 in case the failed call changed it. Zero stands for launching
    // from the corner, so that is what the dialog then starts with.
    if (FAILED(all->GetSelectedItemsProperty(&launchProperty)))
        launchProperty.m_value = 0;
    const bool flag = (all->HasFlashAnnotationsOrPanel() && all->GetCount() != 0) || all->HasLinkAndObjectLaunchAnns();
    const ViewSoundDialogAnswer answer = m_services->ExecSoundDialog(this, shown, launchProperty.m_value == 0, flag);
    // Leaving the dialog any other way changes nothing and opens no undo command, as the command
    // starts below.
    if (answer.answer != 1)
        return;
    CAutoUndoCommand command(m_context->m_pDocument.get(), kSoundUndo, POINTER_ID(-1), 0);
    const CAtlString chosen = answer.fileName;
    // These defaults are what gets written when no file was chosen: an empty token and launch 0,
    // which takes the sound off the selected objects.
    CStringProp newToken(kSoundToken, CAtlString());
    CLongProp newLaunch(kSoundLaunch, 0);
    if (!chosen.IsEmpty()) {
        // An unchanged path means the user kept the sound, perhaps changing just how it launches.
        // Its token is used again, without copying or converting the file a second time.
        if (chosen != shown)
            token = soundIntoWorkingSet(chosen, token);
        newToken.m_value = token;
        newLaunch.m_value = answer.cornerLaunch ? 0 : 1;
    }
    // The array holds pointers to the two local properties, so both must live until the call below
    // has returned.
    CAtlArray<CAnnProp*> values;
    values.Add(&newToken);
    values.Add(&newLaunch);
    all->DoPutSelectedItemsProperties(values, POINTER_ID(-1));
}

// Nothing is selected: the chosen file becomes a sound object of its own.
void CWhiteBoardView::insertSoundFile()
{
    const ViewSoundDialogAnswer answer = m_services->ExecSoundDialog(this, CAtlString(), true, false);
    if (answer.answer != 1)
        return;
    CAutoUndoCommand command(m_context->m_pDocument.get(), kSoundUndo, POINTER_ID(-1), 0);
    // Accepting the dialog without a file inserts nothing.
    if (answer.fileName.IsEmpty() || !m_context->m_pPageModel)
        return;
    // The objects this insert added, not whatever lies on top of the page:
    // a failed or downloading insert adds none.
    CAtlArray<ANNOTATION_ID> ids;
    // The sound command is still open here, so the insert and the launch setting that follows both
    // happen inside it.
    insertFilesReportingIds(QStringList{QString(answer.fileName)}, ids);
    // An id that the master list no longer resolves is skipped.
    for (size_t i = 0; i < ids.GetCount(); ++i)
        if (CComPtr<IAnnotation4Base> object = m_context->m_pPageModel->FindInMasterList(ids[i]))
            object->PutProperty(CLongProp(kSoundLaunch, answer.cornerLaunch ? 0 : 1));
}

// The new sound's token: an MP3 is copied, anything else converted to MP3
// first. A failed conversion keeps the old token.
CAtlString CWhiteBoardView::soundIntoWorkingSet(const CAtlString& file, const CAtlString& oldToken)
{
    ITempFileManager* files = m_context->m_pDocument->GetTempFileManager();
    const COrvelFilePath source(file);
    // Only the last extension is cut off: "song.live.wav" gives the name "song.live".
    const QString baseName = QFileInfo(QString(file)).completeBaseName();
    CAtlString token = oldToken;
    // The extension decides, not the content, and case does not matter: "Song.MP3" is copied as it
    // is.
    if (QFileInfo(QString(file)).suffix().compare(QLatin1String("mp3"), Qt::CaseInsensitive) == 0) {
        CAtlString copied;
        // The copy reports its token in a separate variable, so a failure leaves the old token as
        // the result.
        if (SUCCEEDED(files->CopyFileToWorkingSet(source, CAtlString(baseName), copied)))
            token = copied;
        return token;
    }
    const COrvelDirectoryPath staging(files->GetStagingAreaPath());
    // The folder must exist before a temporary file name is picked in it.
    if (!staging.DirectoryExists())
        CDirectoryManipulator::CreateDirectory(staging);
    // Conversion writes to the staging area, not the working set, so a conversion that fails puts
    // no broken file among the document's own.
    const COrvelFilePath target = staging.CreateTempFileNameInDirectory(CAtlString(baseName), CAtlString(L".mp3"));
    if (!m_services->ConvertFile(source, target))
        return token;
    CAtlString moved;
    // The converted file gets its token from this move. If the move fails, the objects keep the
    // sound they had.
    if (SUCCEEDED(files->MoveStagingAreaFileToWorkingSet(target, CAtlString(baseName), moved)))
        token = moved;
    return token;
}
