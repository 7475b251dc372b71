#include "CrashRecovery.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/bind/bind.hpp>
#include <QTimer>
#include <tinyxml.h>

#include "AnnotationBase.h"
#include "AtomicFileReplace.h"
#include "ComPtr.h"
#include "CrashRecoveryFolders.h"
#include "DirectoryManipulator.h"
#include "FoliosetDocument.h"
#include "GalleryItemFileHelper.h"
#include "GlobalFileSaveErrorInfo.h"
#include "IAttachmentsModel.h"
#include "IDocumentUIState.h"
#include "IFlashPanel.h"
#include "IFoliosetAssessmentXml.h"
#include "IFoliosetRdf.h"
#include "IFoliosetThemeController.h"
#include "InputActivity.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "PageChanges.h"
#include "IOpenTextEdit.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "IPublicAttachmentInfo.h"
#include "ITempFileManager.h"
#include "NotePageModel.h"
#include "PageListModel.h"
#include "createorvelxmlwriter.h"

namespace {

// The source under which this unit's failures join the save-error list.
const char kErrorSource[] = "Source/Libraries/libFoliosetDocument/release/CrashRecovery";

#define NOTE_RECOVERY_ERROR(code, text) CGlobalFileSaveErrorInfo::noteErrorOccurred(kErrorSource, __LINE__, code, text)

COrvelDirectoryPath& chosenCrashRecoveryBase()
{
    static COrvelDirectoryPath base;
    return base;
}

std::string Utf8(const COrvelFilePath& file)
{
    return file.GetFilePathStringA_UTF8().GetString();
}

// Moves a finished file over the target in one step, so that the target is
// at every moment the old file or the new one; on failure the finished file
// is gone and the target as it was.
bool MoveFinishedFileOver(const COrvelFilePath& finished, const COrvelFilePath& target)
{
    return AtomicFileReplace::MoveOver(Utf8(finished), Utf8(target));
}

// The file's bytes; none for a file that cannot be read (a missing one).
std::optional<std::string> FileBytes(const COrvelFilePath& file)
{
    // Read in one piece: the page file of a very full page is many megabytes.
    FILE* in = std::fopen(Utf8(file).c_str(), "rb");
    if (!in)
        return std::nullopt;
    std::string bytes;
    struct stat status;
    if (::fstat(::fileno(in), &status) == 0 && status.st_size > 0)
        bytes.reserve(size_t(status.st_size));
    char piece[1 << 16];
    size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, in)) > 0)
        bytes.append(piece, got);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed)
        return std::nullopt;
    return bytes;
}

// The folder path of the file below the document folder (the whole path
// for a file elsewhere): only the document's own folders tell a file's kind.
CAtlString FolderBelow(const COrvelFilePath& file, const COrvelDirectoryPath& folder)
{
    const CAtlString path = file.GetDirectoryPath().GetDirectoryPathString();
    const CAtlString root = folder.GetDirectoryPathString() + L"/";
    if (path.GetLength() >= root.GetLength() && path.Left(root.GetLength()) == root)
        return path.Mid(root.GetLength());
    return path;
}

// The manifest's file lists, filled from the used files by the first kind
// word found in each file's folder.
struct ManifestFiles {
    COrvelFilePathArray metadata, images, sounds, flash, videos, html, files3D, brushes;

    void Sort(const COrvelFilePathArray& used, const COrvelDirectoryPath& folder)
    {
        const struct {
            const wchar_t* word;
            COrvelFilePathArray* list;
        } kinds[] = {{L"annotationmetadata", &metadata}, {L"images", &images}, {L"sounds", &sounds},
                     {L"flash", &flash},                 {L"videos", &videos}, {L"html", &html}};
        for (size_t i = 0; i < used.GetCount(); ++i) {
            const CAtlString where = FolderBelow(used[i], folder);
            for (const auto& kind : kinds) {
                if (where.Find(kind.word) >= 0) {
                    kind.list->Add(used[i]);
                    break;
                }
            }
        }
    }
};

// The attachment as the manifest lists it: a kept copy by its file in the
// attachments folder, a shortcut by its target, a web address as it is.
CAtlString AttachmentLink(IPublicAttachmentInfo& info)
{
    CAtlString link;
    switch (info.GetAttachmentType()) {
    case 0:
        link.Format(L"attachments/%s", COrvelFilePath(info.GetHREF()).GetFileName().GetString());
        break;
    case 1:
        link.Format(L"file://%s", info.GetHREF().GetString());
        break;
    case 2:
        link = info.GetHREF();
        break;
    default:
        break;
    }
    return link;
}

// Tells the preview of every event that says a page may look different;
// the answer takes the listener off again.
template <class Event>
std::function<void()> TellPreview(Event& event, CRecoveryPreview& preview)
{
    const int id = event.addEventListener(
        [&preview](const PAGE_ID& page, const auto&...) { preview.PageMayHaveChanged(page); },
        ListenerPriority::Normal);
    return [&event, id] { event.removeEventListener(id); };
}

// The page an event names first; empty for an event about the lesson.
PAGE_ID PageNamed()
{
    return PAGE_ID();
}
template <class... Rest>
PAGE_ID PageNamed(const PAGE_ID& page, const Rest&...)
{
    return page;
}
template <class First, class... Rest>
PAGE_ID PageNamed(const First&, const Rest&...)
{
    return PAGE_ID();
}

// Tells the writer of every event that says the lesson changed; the answer
// takes the listener off again.
template <class Event, class Note>
std::function<void()> TellChange(Event& event, Note note)
{
    const int id = event.addEventListener([note](const auto&... arguments) { note(PageNamed(arguments...)); },
                                          ListenerPriority::Normal);
    return [&event, id] { event.removeEventListener(id); };
}

} // namespace

void SetCrashRecoveryBasePath(const COrvelDirectoryPath& base)
{
    chosenCrashRecoveryBase() = base;
}

COrvelDirectoryPath GetCrashRecoveryBasePath()
{
    COrvelDirectoryPath base = chosenCrashRecoveryBase();
    if (base.IsEmptyPath()) {
        base = COrvelDirectoryPath::GetTempFileDirectoryPath();
        base.AddDirectoryToPath(L"FoliosetCrashRecovery");
    }
    COrvelDirectoryPath parent = base;
    if (parent.RemoveLastSubdirectoryFromPath())
        CDirectoryManipulator::CreateDirectory(parent);
    // Working copies of open documents: for the owner only.
    ::mkdir(base.GetDirectoryPathStringA().GetString(), 0700);
    return base;
}

namespace {

// Makes the folder and those above it that are not there: 0, or the errno
// of the first of them that could not be made. Below a read-only or full
// disk that is the disk's answer, not the missing parent that follows.
int MakeFolderAndParents(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST)
        return 0;
    if (errno != ENOENT)
        return errno;
    const size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return ENOENT;
    if (const int why = MakeFolderAndParents(folder.substr(0, slash)))
        return why;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

} // namespace

COrvelDirectoryPath CreateUniqueWorkingFolder(const COrvelDirectoryPath& base, const CAtlString& name)
{
    bool baseMade = false;
    for (int i = 0; i < 100000; ++i) {
        CAtlString leaf = name;
        if (i > 0)
            leaf.AppendFormat(L"%d", i);
        COrvelDirectoryPath candidate = base;
        candidate.AddDirectoryToPath(leaf);
        if (::mkdir(candidate.GetDirectoryPathStringA().GetString(), 0700) == 0)
            return candidate;
        // The base is not there: made once more, with its parents, so that
        // errno tells why it could not be (the caller reports it).
        if (errno == ENOENT && !baseMade) {
            baseMade = true;
            const int why = MakeFolderAndParents(std::string(base.GetDirectoryPathStringA().GetString()));
            if (why != 0) {
                errno = why;
                break;
            }
            --i;
            continue;
        }
        if (errno != EEXIST)
            break;
    }
    return COrvelDirectoryPath();
}

CCrashRecovery::CCrashRecovery(CFoliosetDocument* document, const COrvelDirectoryPath& folder, FolderUse use)
    : m_Folder(folder), m_pDoc(document), m_Use(use)
{
    if (m_Use != FolderUse::Owned || !m_pDoc)
        return;
    ClaimFolder();
    using namespace boost::placeholders;
    m_pNotifier = m_pDoc->GetNotifier();
    const ListenerPriority::PriorityValue normal = ListenerPriority::Normal;
    m_nCurrentPageListener = m_pNotifier->CurrentPageChanged.addEventListener(
        boost::bind(&CCrashRecovery::OnCurrentPageChanged, this, _1, _2), normal);
    m_nPageAddedListener =
        m_pNotifier->PageAdded.addEventListener(boost::bind(&CCrashRecovery::OnPageAdded, this, _1, _2), normal);
    m_nAttachmentAddedListener = m_pNotifier->AttachmentAdded.addEventListener(
        boost::bind(&CCrashRecovery::OnAttachmentAdded, this, _1), normal);
    m_nAttachmentDeletedListener = m_pNotifier->AttachmentDeleted.addEventListener(
        boost::bind(&CCrashRecovery::OnAttachmentDeleted, this, _1), normal);
    CFoliosetNotifier& n = *m_pNotifier;
    // The page's own changes, and what changes its look outside them.
    m_PreviewListeners = {TellPreview(n.PageStateChanged, m_Preview),
                          TellPreview(n.RefreshScreen, m_Preview),
                          TellPreview(n.InvalidateThumbnail, m_Preview),
                          TellPreview(n.PageRectInvalidated, m_Preview),
                          TellPreview(n.PropertyChanged, m_Preview),
                          TellPreview(n.TableCellColorChanged, m_Preview),
                          TellPreview(n.TableCellLayoutChanged, m_Preview)};
    m_Preview.WatchChanges();
    // Part of the time a change may wait is spent before the writer hears of
    // it (input waiting for a busy thread) and after the write (the file on
    // its way to the disk): the schedule keeps within less.
    m_pSchedule.reset(new CRecoveryWriteSchedule([this] { WriteTimedChanges(); }, CRecoveryWriteSchedule::kQuietMs,
                                                 CRecoveryWriteSchedule::kLatestMs - kChangeReachesWriterMs));
    WatchChanges(n);
}

void CCrashRecovery::WatchChanges(CFoliosetNotifier& n)
{
    // What the page holds and how it looks is heard from the page itself
    // (NotePageChanged), whichever route changed it, and what the manifest
    // lists besides the files from the models that hold it
    // (NoteLessonListingChanged). What follows changes a
    // page outside what its model notes: a command's or an edit's end (a
    // text's content, a table's cells), a property put straight on an
    // object and announced, the page's response metadata; written when the
    // page's flag or its changes say it changed (a page only shown is
    // announced to the thumbnails too).
    const auto onPage = [this](const PAGE_ID& page) { NoteChange(page, false); };
    // Changed an object's look outside the page's notes: a route that
    // changes an object itself and only announces it (an add-on route
    // without its host's undo, a layer outside a command) sets no flag.
    const auto onEdit = [this](const PAGE_ID& page) {
        DistrustSlicedText(page);
        NotePageBehind(page);
        NoteChange(page, false);
    };
    // The page's response metadata may name its objects.
    const auto onMetadata = [this](const PAGE_ID& page) {
        DistrustSlicedText(page);
        NoteChange(page, false);
    };
    const auto onGradebook = [this](const PAGE_ID&) { NoteGradebookChange(); };
    m_ChangeListeners = {TellChange(n.PageStateChanged, [this](const PAGE_ID& page) { NotePageChanged(page); }),
                         TellChange(n.CommandEnded, onPage),
                         TellChange(n.InvalidateThumbnail, onPage),
                         TellChange(n.PropertyChanged, onEdit),
                         TellChange(n.TextEditingFinished, onPage),
                         TellChange(n.TableCellColorChanged, onEdit),
                         TellChange(n.TableCellLayoutChanged, onEdit),
                         TellChange(n.ResponseQuestionPropertyChanged, onEdit),
                         TellChange(n.PageRdfAdded, onMetadata),
                         TellChange(n.PageRdfDeleted, onMetadata),
                         TellChange(n.FSRdfUpdated, onMetadata),
                         TellChange(n.ResponseDataUndoRedo, onGradebook),
                         TellChange(n.ClearVoteResults, onGradebook)};
}

void CCrashRecovery::NoteChange(const PAGE_ID& page, bool lesson)
{
    if (!page.IsEmpty())
        m_ChangedPages.insert(page.GetString());
    m_bLessonChanged = m_bLessonChanged || lesson;
    m_bChangedSinceMark = true;
    // A folder the lesson only borrows is never written: nothing is due.
    if (m_pSchedule)
        m_pSchedule->Changed();
    // A change while a save packs the folder is written right after it.
    WaitsForSave();
}

void CCrashRecovery::NotePageChanged(const PAGE_ID& page)
{
    // A page being read into the lesson is what its file holds: it is
    // written when it changes once it is one of the lesson's pages.
    boost::shared_ptr<IPageListModel> list = m_pDoc ? m_pDoc->GetPageListModel() : nullptr;
    if (m_pSchedule && list && list->GetPageModel(page))
        NoteChange(page, false);
}

bool CCrashRecovery::IsBehind(const PAGE_ID& page, INotePageModel& model, INotePageController& controller) const
{
    if (controller.IsDirty())
        return true;
    const auto written = m_WrittenRevisions.find(page.GetString());
    return written == m_WrittenRevisions.end() || written->second != model.Changes().Revision();
}

void CCrashRecovery::NoteWritten(const PAGE_ID& page, INotePageModel& model, INotePageController& controller)
{
    controller.ClearDirty();
    m_WrittenRevisions[page.GetString()] = model.Changes().Revision();
}

void CCrashRecovery::NotePageBehind(const PAGE_ID& page)
{
    boost::shared_ptr<IPageListController> pages =
        page.IsEmpty() || !m_pDoc ? boost::shared_ptr<IPageListController>() : m_pDoc->GetPageListController();
    if (boost::shared_ptr<INotePageController> controller = pages ? pages->GetPageController(page) : nullptr)
        controller->SetDirty(true);
}

void CCrashRecovery::NoteGradebookChange()
{
    if (boost::shared_ptr<IFoliosetAssessmentXml> xml = m_pDoc ? m_pDoc->GetXml() : nullptr)
        xml->setDirty();
    NoteChange(PAGE_ID(), false);
}

void CCrashRecovery::NoteAnswersTaken()
{
    NoteGradebookChange();
}

void CCrashRecovery::NoteLessonListingChanged()
{
    NoteChange(PAGE_ID(), true);
}

bool CCrashRecovery::HasPendingWrite() const
{
    return (m_pSchedule && m_pSchedule->IsPending()) || m_bWriteAfterSave || m_pSliced || m_bWriteAfterSlices ||
           (m_pFollowUp && m_pFollowUp->isActive()) || (m_pFileWriter && m_pFileWriter->IsBusy()) ||
           m_Preview.IsDrawing();
}

bool CCrashRecovery::WaitsForSave()
{
    if (!m_bSaveUnderWay || m_Use != FolderUse::Owned)
        return false;
    m_bWriteAfterSave = true;
    return true;
}

void CCrashRecovery::SaveStarted()
{
    // The save packs the folder's files as they are on disk, the preview
    // of the first page among them. Other writes leave a preview under way
    // to its slices: drawing the rest at once would hold a page turn.
    FinishBackgroundWrites();
    m_Preview.Finish();
    m_bSaveUnderWay = true;
}

void CCrashRecovery::SaveEnded()
{
    m_bSaveUnderWay = false;
    if (!m_bWriteAfterSave)
        return;
    m_bWriteAfterSave = false;
    WritePendingChanges();
}

void CCrashRecovery::WritePendingChanges()
{
    WriteChanges(false);
}

void CCrashRecovery::WriteTimedChanges()
{
    // A page text still being sliced is given its time: this write follows
    // it. The slices go on as they are for half the time the change may
    // still wait, then grow, so that on a busy machine, where the turns of
    // the event loop come slowly, the change still reaches its file in time.
    if (m_pSliced) {
        const qint64 left = m_pSchedule ? m_pSchedule->LeftToLatestMs() : -1;
        if (left >= 0 && !m_SlicesHurry.isValid()) {
            m_SlicesHurry.start();
            m_nSlicesHurryMs = left / 2;
        }
        m_bWriteAfterSlices = true;
        return;
    }
    // Writing the file of a very full page holds the thread longer than
    // making its text: only the text is made here.
    m_TimedWrite.start();
    WriteChanges(m_Use == FolderUse::Owned && CRecoveryFileWriter::CanWriteHere());
}

void CCrashRecovery::WriteChanges(bool background)
{
    // A timed write queues its page files behind those still on their way,
    // in order; it does not wait for them.
    if (!background)
        FinishBackgroundWrites();
    if (m_pSchedule)
        m_pSchedule->Cancel();
    if (m_pFollowUp)
        m_pFollowUp->stop();
    // The timed write comes due while a save packs the folder: it waits
    // for the save's end.
    if (!m_pDoc || WaitsForSave())
        return;
    std::set<std::wstring> changed;
    changed.swap(m_ChangedPages);
    if (boost::shared_ptr<IDocumentUIState> state = m_pDoc->GetDocUIState())
        changed.insert(state->GetCurrentPage().GetString());
    boost::shared_ptr<IPageListModel> list = m_pDoc->GetPageListModel();
    HRESULT failure = S_OK;
    for (const std::wstring& name : changed) {
        const PAGE_ID page(name.c_str());
        // A page deleted since it changed is kept only for undo.
        if (page.IsEmpty() || !list || !list->GetPageModel(page))
            continue;
        const HRESULT result = WritePageWithOpenText(page, background);
        if (FAILED(result)) {
            NOTE_RECOVERY_ERROR(result,
                                CAtlString(L"WriteOutPage() failed in CCrashRecovery::WritePendingChanges ") + page);
            // Tried again with the next write.
            m_ChangedPages.insert(name);
            if (SUCCEEDED(failure))
                failure = result;
        }
    }
    // A preview put off while the teacher worked is drawn once she pauses.
    const bool steady = m_pSchedule && m_pSchedule->WritesWhileChangesGoOn();
    if (m_bLessonChanged || (m_bPreviewBehind && !steady))
        m_pDoc->SetManifestDirty(true);
    const bool manifestWaits = !m_bLessonChanged && m_pDoc->IsManifestDirty() && ManifestWaitsForPause();
    m_bLessonChanged = false;
    if (manifestWaits) {
        m_bManifestBehind = true;
        FollowUpIn(PreviewWaitMs());
    }
    const HRESULT result = WriteDocumentFiles(manifestWaits);
    if (FAILED(result))
        NOTE_RECOVERY_ERROR(result,
                            CAtlString(L"WriteOutDocumentFiles() failed in CCrashRecovery::WritePendingChanges"));
    // The preview put off follows once her input rests. Asked of the
    // schedule, it would come as a change due by the latest time, put off
    // again, for as long as a write of the page is expected to take long.
    if (m_bPreviewBehind && steady)
        FollowUpIn(CRecoveryWriteSchedule::kQuietMs);
    const HRESULT verdict = FAILED(failure) ? failure : result;
    // Told once the page files on their way are on disk.
    if (m_nBackgroundFiles > 0) {
        if (SUCCEEDED(m_BackgroundFailure))
            m_BackgroundFailure = verdict;
        return;
    }
    NoteFolderFollowed(verdict);
}

void CCrashRecovery::FinishBackgroundWrites()
{
    if (m_pSliced)
        WriteNextSlice(true);
    if (m_pFileWriter)
        m_pFileWriter->Finish();
}

HRESULT CCrashRecovery::WritePageInBackground(const PAGE_ID& page, INotePageModel& model,
                                              INotePageController& controller, const COrvelFilePath& target)
{
    // A very full page has its text made a slice at a time; one page at a
    // time, the others at once.
    boost::shared_ptr<IPageListModel> list = m_pDoc->GetPageListModel();
    boost::shared_ptr<INotePageModel> shared = list ? list->GetPageModel(page) : nullptr;
    if (!m_pSliced && shared.get() == &model && WritesInSlices(page)) {
        const std::unique_ptr<SlicedWrite> last = std::move(m_pLastSliced);
        CSlicedPageText* earlier = last && last->page == page ? last->text.get() : nullptr;
        m_pSliced.reset(
            new SlicedWrite{page, std::unique_ptr<CSlicedPageText>(new CSlicedPageText(shared, earlier)), {}});
        m_pSliced->began.start();
        ++m_nBackgroundFiles;
        if (!m_pSliceTimer) {
            m_pSliceTimer.reset(new QTimer());
            QObject::connect(m_pSliceTimer.get(), &QTimer::timeout, [this] { WriteNextSlice(false); });
        }
        m_pSliceTimer->start(0);
        return S_OK;
    }
    IORVELXMLWriter* raw = nullptr;
    HRESULT result = IORVELXMLWriter::CreateORVELXMLWriterOnString(&raw);
    if (FAILED(result) || !raw)
        return FAILED(result) ? result : E_FAIL;
    CComPtr<IORVELXMLWriter> writer;
    writer.Attach(raw);
    result = model.WritePageToXML(writer, XSAVE_NORMAL, 1);
    if (FAILED(result))
        return result;
    const CAtlStringA text = writer->get_output();
    writer.Release();
    HandOverPageText(page, model, controller, target, std::string(text.GetString(), size_t(text.GetLength())));
    return S_OK;
}

void CCrashRecovery::HandOverPageText(const PAGE_ID& page, INotePageModel& model, INotePageController& controller,
                                      const COrvelFilePath& target, std::string text)
{
    NoteWritten(page, model, controller);
    m_Preview.PageMayHaveChanged(page);
    m_pDoc->SetManifestDirty(true);
    // A folder marked saved keeps its mark while its files repeat what was
    // read or saved; the mark goes before a file that differs is on its way.
    if (m_bSavedMark && FileBytes(target) != text)
        ForgetSavedMark();

    COrvelFilePath temporary = target;
    temporary.RenameFileExtension(L".tmp");
    if (!m_pFileWriter)
        m_pFileWriter.reset(new CRecoveryFileWriter());
    ++m_nBackgroundFiles;
    m_pFileWriter->Write(std::move(text), Utf8(temporary), Utf8(target),
                         [this, page](HRESULT written) {
                             --m_nBackgroundFiles;
                             if (FAILED(written)) {
                                 NOTE_RECOVERY_ERROR(
                                     written,
                                     CAtlString(L"WriteOutPage() failed in CCrashRecovery::WritePendingChanges ") +
                                         page);
                                 // Tried again with the next write.
                                 m_ChangedPages.insert(page.GetString());
                                 if (boost::shared_ptr<IPageListController> pages = m_pDoc->GetPageListController())
                                     if (boost::shared_ptr<INotePageController> behind = pages->GetPageController(page))
                                         behind->SetDirty(true);
                                 if (SUCCEEDED(m_BackgroundFailure))
                                     m_BackgroundFailure = written;
                             }
                             if (m_nBackgroundFiles == 0)
                                 BackgroundWriteEnded();
                         });
}

bool CCrashRecovery::WritesInSlices(const PAGE_ID& page) const
{
    if (m_Use != FolderUse::Owned || !m_pDoc || !CRecoveryFileWriter::CanWriteHere())
        return false;
    boost::shared_ptr<IPageListModel> list = m_pDoc->GetPageListModel();
    boost::shared_ptr<INotePageModel> model = list ? list->GetPageModel(page) : nullptr;
    // The text made by the page model itself, whose objects it lists.
    return dynamic_cast<CNotePageModel*>(model.get()) && model->GetForegroundAnnotationCount() >= kSlicedFromObjects;
}

void CCrashRecovery::WriteNextSlice(bool atOnce)
{
    if (!m_pSliced) {
        if (m_pSliceTimer)
            m_pSliceTimer->stop();
        // A timed write that came while the text was sliced follows it.
        if (m_bWriteAfterSlices) {
            m_bWriteAfterSlices = false;
            m_SlicesHurry.invalidate();
            WriteTimedChanges();
        }
        return;
    }
    // The first turn of the event loop free after the open is the window's
    // showing the lesson: the slices start a quiet while later.
    if (!atOnce && m_pSliced->waitsForTheShow) {
        m_pSliced->waitsForTheShow = false;
        m_pSliceTimer->start(kSliceAfterInputMs);
        return;
    }
    // A timed write waiting for the text near its time: longer slices, and
    // no waiting for the teacher's input.
    const bool hurried = m_SlicesHurry.isValid() && m_SlicesHurry.elapsed() >= m_nSlicesHurryMs;
    // A stroke being drawn is not kept waiting by a slice.
    const qint64 wait = atOnce || hurried ? 0 : InputActivity::instance().waitMs(kSliceAfterInputMs);
    if (wait > 0 && m_pSliced->began.elapsed() < kSlicesWaitAtMostMs) {
        m_pSliceTimer->start(int(wait));
        return;
    }
    if (m_pSliceTimer && m_pSliceTimer->interval() != 0)
        m_pSliceTimer->start(0);
    // Made at once, the strokes not yet written are written with the rest.
    if (atOnce || m_pSliced->text->WriteSlice(hurried ? kHurriedSliceMs : kSliceMs))
        FinishSlicedText();
}

void CCrashRecovery::FinishSlicedText()
{
    std::unique_ptr<SlicedWrite> job = std::move(m_pSliced);
    // Counted again as the file is handed over.
    --m_nBackgroundFiles;
    const PAGE_ID& page = job->page;
    boost::shared_ptr<IPageListModel> list = m_pDoc->GetPageListModel();
    boost::shared_ptr<IPageListController> pages = m_pDoc->GetPageListController();
    boost::shared_ptr<INotePageModel> model = list ? list->GetPageModel(page) : nullptr;
    boost::shared_ptr<INotePageController> controller = pages ? pages->GetPageController(page) : nullptr;
    const COrvelFilePath target = GetNameOfPageFile(page);
    // A page deleted meanwhile is kept only for undo.
    HRESULT result = S_OK;
    bool handedOver = false;
    if (model && controller && !target.IsEmptyPath()) {
        const auto finish = [&] {
            std::string text;
            result = job->text->Finish(text);
            handedOver = SUCCEEDED(result);
            if (handedOver)
                HandOverPageText(page, *model, *controller, target, std::move(text));
        };
        if (m_pOpenTextEdit && m_pOpenTextEdit->EditedPage() == page) {
            const CAnnotationBase::CUntoldChanges untold;
            m_pOpenTextEdit->WriteWithLiveText(finish);
        } else {
            finish();
        }
        NoteWriteTook(page, job->began.elapsed());
    }
    if (FAILED(result)) {
        NOTE_RECOVERY_ERROR(result,
                            CAtlString(L"WriteOutPage() failed in CCrashRecovery::WritePendingChanges ") + page);
        m_ChangedPages.insert(page.GetString());
        if (SUCCEEDED(m_BackgroundFailure))
            m_BackgroundFailure = result;
    }
    // The manifest and preview follow a quiet while later; the next write
    // of the page starts from this text.
    if (handedOver) {
        FollowUpIn(CRecoveryWriteSchedule::kQuietMs);
        m_pLastSliced = std::move(job);
    }
    // The file handed over tells the end of the write itself.
    if (!handedOver && m_nBackgroundFiles == 0)
        BackgroundWriteEnded();
}

void CCrashRecovery::FollowUpIn(qint64 ms)
{
    if (!m_pFollowUp) {
        m_pFollowUp.reset(new QTimer());
        m_pFollowUp->setSingleShot(true);
        QObject::connect(m_pFollowUp.get(), &QTimer::timeout, [this] {
            const bool waitsForPause = m_bManifestBehind || (m_bPreviewBehind && m_bPreviewWaitsForPause);
            const qint64 wait = waitsForPause ? PreviewWaitMs() : 0;
            if (wait > 0)
                m_pFollowUp->start(int(wait));
            else
                WriteTimedChanges();
        });
    }
    if (!m_pFollowUp->isActive() || m_pFollowUp->remainingTime() > ms)
        m_pFollowUp->start(int(ms));
}

qint64 CCrashRecovery::PreviewWaitMs() const
{
    return std::max<qint64>(m_nBackgroundFiles > 0 ? CRecoveryWriteSchedule::kQuietMs : 0,
                            InputActivity::instance().waitMs(kPreviewAfterInputMs));
}

void CCrashRecovery::DistrustSlicedText(const PAGE_ID& page)
{
    if (m_pSliced && (page.IsEmpty() || page == m_pSliced->page))
        m_pSliced->text->Distrust();
    if (m_pLastSliced && (page.IsEmpty() || page == m_pLastSliced->page))
        m_pLastSliced.reset();
}

void CCrashRecovery::BackgroundWriteEnded()
{
    const HRESULT failure = m_BackgroundFailure;
    m_BackgroundFailure = S_OK;
    // The next timed write starts early by all this one took.
    if (m_pSchedule && m_TimedWrite.isValid())
        m_pSchedule->LastWriteTook(m_TimedWrite.elapsed());
    NoteFolderFollowed(failure);
}

HRESULT CCrashRecovery::WritePageWithOpenText(const PAGE_ID& page, bool background)
{
    if (!m_pOpenTextEdit || m_pOpenTextEdit->EditedPage() != page)
        return WritePageFile(page, false, false, background);
    boost::shared_ptr<IPageListController> pages = m_pDoc->GetPageListController();
    boost::shared_ptr<INotePageController> controller =
        pages ? pages->GetPageController(page) : boost::shared_ptr<INotePageController>();
    // Nothing typed since the last write: the edit is left alone.
    boost::shared_ptr<IPageListModel> list = m_pDoc->GetPageListModel();
    boost::shared_ptr<INotePageModel> model = list ? list->GetPageModel(page) : nullptr;
    if (controller && model && !IsBehind(page, *model, *controller))
        return S_OK;
    HRESULT result = S_OK;
    // The edit lends its text to the write and takes it back: the page hears
    // nothing of it, and the edit's end brings the text to the page.
    const CAnnotationBase::CUntoldChanges untold;
    m_pOpenTextEdit->WriteWithLiveText([&] { result = WritePageFile(page, false, false, background); });
    return result;
}

void CCrashRecovery::SetOpenTextEdit(IOpenTextEdit* edit)
{
    m_pOpenTextEdit = edit;
}

void CCrashRecovery::OpenTextEditEnded(IOpenTextEdit* edit)
{
    if (m_pOpenTextEdit == edit)
        m_pOpenTextEdit = nullptr;
}

void CCrashRecovery::NoteOpenTextChanged(const PAGE_ID& page)
{
    if (!m_pDoc || page.IsEmpty())
        return;
    boost::shared_ptr<IPageListController> pages = m_pDoc->GetPageListController();
    boost::shared_ptr<INotePageController> controller =
        pages ? pages->GetPageController(page) : boost::shared_ptr<INotePageController>();
    if (!controller)
        return;
    // The page model holds nothing new until the edit ends; the page file
    // is behind all the same.
    controller->SetDirty(true);
    NoteChange(page, false);
}

void CCrashRecovery::MarkSaved()
{
    if (m_Use != FolderUse::Owned || !m_pDoc)
        return;
    FinishBackgroundWrites();
    FILE* mark = std::fopen(Utf8(m_Folder.CreateFilePath(kUnchangedMarkName)).c_str(), "wb");
    if (!mark)
        return;
    m_bSavedMark = std::fclose(mark) == 0;
    m_bChangedSinceMark = false;
}

std::optional<std::string> CCrashRecovery::BytesWhileMarked(const COrvelFilePath& file) const
{
    return m_bSavedMark ? FileBytes(file) : std::nullopt;
}

void CCrashRecovery::ForgetSavedMarkIfChanged(const std::optional<std::string>& before, const COrvelFilePath& file)
{
    // A file written again as it was leaves the folder as the lesson's
    // file holds it, whatever was announced meanwhile: showing a page
    // announces it to the thumbnails like a change.
    if (m_bSavedMark && FileBytes(file) != before)
        ForgetSavedMark();
}

void CCrashRecovery::ForgetSavedMark()
{
    // Writes that only repeat what was read or saved keep the mark; a
    // change seen since, or one the document counts, ends it.
    if (!m_bSavedMark || !m_pDoc)
        return;
    if (!m_bChangedSinceMark && !m_pDoc->IsDirty() && !m_pDoc->IsRecoveredFile())
        return;
    ::unlink(Utf8(m_Folder.CreateFilePath(kUnchangedMarkName)).c_str());
    m_bSavedMark = false;
}

CCrashRecovery::~CCrashRecovery()
{
    // Files on their way go to the disk first; their answers are not told.
    // A page text still being sliced goes with the folder.
    m_pSliceTimer.reset();
    m_pFollowUp.reset();
    m_pSliced.reset();
    m_pLastSliced.reset();
    m_pFileWriter.reset();
    if (m_Use == FolderUse::Owned) {
        m_Claim.Release();
        EmptyRecoveryFolder(m_Folder);
    }
    if (m_pNotifier) {
        m_pNotifier->CurrentPageChanged.removeEventListener(m_nCurrentPageListener);
        m_pNotifier->PageAdded.removeEventListener(m_nPageAddedListener);
        m_pNotifier->AttachmentAdded.removeEventListener(m_nAttachmentAddedListener);
        m_pNotifier->AttachmentDeleted.removeEventListener(m_nAttachmentDeletedListener);
        for (const std::function<void()>& remove : m_PreviewListeners)
            remove();
        for (const std::function<void()>& remove : m_ChangeListeners)
            remove();
    }
}

void CCrashRecovery::AdoptClaim(CRecoveryFolderClaim& claim)
{
    if (m_Use == FolderUse::Owned)
        m_Claim.TakeFrom(claim);
}

void CCrashRecovery::ClaimFolder()
{
    // The folder may be made after the writer (a document over a given
    // folder): the claim is tried again whenever something is written.
    if (m_Use == FolderUse::Owned)
        m_Claim.Claim(m_Folder);
}

COrvelFilePath CCrashRecovery::GetNameOfPageFile(PAGE_ID page)
{
    if (!CPageListModel::IsWellFormedPageID(page))
        return COrvelFilePath();
    return m_Folder.CreateFilePath(page);
}

PAGE_ID CCrashRecovery::SuggestUniquePageID()
{
    for (int i = 0; i < 100000; ++i) {
        PAGE_ID page;
        page.Format(L"page%i.svg", i);
        if (!m_Folder.CreateFilePath(page).FileExists())
            return page;
    }
    return PAGE_ID();
}

bool CCrashRecovery::removeCrashRecoveryFolder()
{
    if (m_pSliced) {
        m_pSliced.reset();
        --m_nBackgroundFiles;
    }
    m_pLastSliced.reset();
    // The preview under way goes with the folder: one that takes its name
    // later is another lesson's.
    m_Preview.Drop();
    m_bWriteAfterSlices = false;
    m_SlicesHurry.invalidate();
    if (m_pFollowUp)
        m_pFollowUp->stop();
    m_pFileWriter.reset();
    m_Claim.Release();
    EmptyRecoveryFolder(m_Folder);
    return CDirectoryManipulator::RemoveDirectory(m_Folder);
}

HRESULT CCrashRecovery::WriteRecoveryPage(PAGE_ID page)
{
    if (!m_pDoc)
        return E_INVALIDARG;
    if (WaitsForSave()) {
        m_ChangedPages.insert(page.GetString());
        return S_OK;
    }
    const HRESULT result = WriteOutPage(page, false);
    return result > 0 ? S_OK : result;
}

HRESULT CCrashRecovery::WriteRecoveryPageWhenSave(PAGE_ID page, bool compress)
{
    if (!m_pDoc) {
        NOTE_RECOVERY_ERROR(E_POINTER, CAtlString(L"WriteRecoveryPageWhenSave m_pDoc == NULL on page: ") + page);
        return E_POINTER;
    }
    boost::shared_ptr<IPageListController> pages = m_pDoc->GetPageListController();
    boost::shared_ptr<INotePageController> controller =
        pages ? pages->GetPageController(page) : boost::shared_ptr<INotePageController>();
    if (!controller) {
        NOTE_RECOVERY_ERROR(E_POINTER, CAtlString(L"WriteRecoveryPageWhenSavepController == NULL on page: ") + page);
        return E_POINTER;
    }
    controller->SetDirty(true);
    boost::shared_ptr<IDocumentUIState> state = m_pDoc->GetDocUIState();
    if (state && state->GetCurrentPage() == page)
        m_pDoc->GetNotifier()->CurrentPageSaving(page);
    return WriteOutPage(page, compress);
}

HRESULT CCrashRecovery::WriteOutPage(PAGE_ID page, bool compress)
{
    return WritePageFile(page, compress, true);
}

HRESULT CCrashRecovery::WritePageFile(PAGE_ID page, bool compress, bool finishWriting, bool background)
{
    if (!m_pDoc) {
        NOTE_RECOVERY_ERROR(E_POINTER, CAtlString(L"NULL pointer m_pDoc in CCrashRecovery::WriteOutPage() ") + page);
        return E_POINTER;
    }
    // A page file on its way is on disk before the page is written, or
    // found unchanged, here.
    if (!background)
        FinishBackgroundWrites();
    boost::shared_ptr<IPageListController> pages = m_pDoc->GetPageListController();
    if (!pages) {
        NOTE_RECOVERY_ERROR(E_POINTER,
                            CAtlString(L"NULL pointer pListController in CCrashRecovery::WriteOutPage() ") + page);
        return E_POINTER;
    }
    boost::shared_ptr<IPageListModel> list = m_pDoc->GetPageListModel();
    boost::shared_ptr<INotePageModel> model = list ? list->GetPageModel(page) : boost::shared_ptr<INotePageModel>();
    if (!model) {
        NOTE_RECOVERY_ERROR(E_POINTER, CAtlString(L"NULL pointer pModel in CCrashRecovery::WriteOutPage() ") + page);
        return E_POINTER;
    }
    boost::shared_ptr<INotePageController> controller = pages->GetPageController(page);
    if (!controller) {
        NOTE_RECOVERY_ERROR(E_POINTER,
                            CAtlString(L"NULL pointer pController in CCrashRecovery::WriteOutPage() ") + page);
        return E_POINTER;
    }
    // Writing still being grouped belongs in the page file too; a write
    // between strokes leaves the grouping as the teacher goes on.
    if (finishWriting)
        controller->ForceGroupableWritingFinish(POINTER_ID(-1));
    // The page not read stays as its file holds it; the empty page shown
    // in its place is never written over that file.
    if (m_pDoc->IsPageKeptAsStored(page)) {
        NoteWritten(page, *model, *controller);
        return S_OK;
    }
    if (!IsBehind(page, *model, *controller))
        return S_OK;

    const COrvelFilePath target = GetNameOfPageFile(page);
    if (target.IsEmptyPath()) {
        NOTE_RECOVERY_ERROR(E_INVALIDARG,
                            CAtlString(L"Not a page file name in CCrashRecovery::WriteOutPage() ") + page);
        return E_INVALIDARG;
    }
    ClaimFolder();
    QElapsedTimer writing;
    writing.start();
    if (background && !compress) {
        const HRESULT made = WritePageInBackground(page, *model, *controller, target);
        // A text being sliced tells what it took once it is whole.
        if (!m_pSliced || m_pSliced->page != page)
            NoteWriteTook(page, writing.elapsed());
        return made;
    }
    const std::optional<std::string> before = BytesWhileMarked(target);
    const HRESULT result = WritePageXml(*model, compress, target);
    if (FAILED(result))
        return result;
    NoteWriteTook(page, writing.elapsed());
    NoteWritten(page, *model, *controller);
    ForgetSavedMarkIfChanged(before, target);
    m_Preview.PageMayHaveChanged(page);
    m_pDoc->SetManifestDirty(true);
    return S_OK;
}

HRESULT CCrashRecovery::WritePageXml(INotePageModel& model, bool compress, const COrvelFilePath& target)
{
    COrvelFilePath temporary = target;
    temporary.RenameFileExtension(L".tmp");
    ::unlink(Utf8(temporary).c_str());

    IORVELXMLWriter* raw = nullptr;
    HRESULT result = IORVELXMLWriter::CreateORVELXMLWriter(&raw, temporary);
    if (FAILED(result) || !raw)
        return FAILED(result) ? result : E_FAIL;
    CComPtr<IORVELXMLWriter> writer;
    writer.Attach(raw);
    result = model.WritePageToXML(writer, compress ? XSAVE_RECOVERY : XSAVE_NORMAL, 1);
    // A full disk shows only when the file is closed: a page cut short never
    // goes over the whole one.
    const HRESULT closed = writer->Close();
    writer.Release();
    if (SUCCEEDED(result) && FAILED(closed))
        result = closed;
    if (FAILED(result)) {
        ::unlink(Utf8(temporary).c_str());
        return result;
    }
    return MoveFinishedFileOver(temporary, target) ? S_OK : E_FAIL;
}

HRESULT CCrashRecovery::WritePageCopy(PAGE_ID page, bool compress, const COrvelFilePath& file)
{
    boost::shared_ptr<IPageListController> pages = m_pDoc ? m_pDoc->GetPageListController() : nullptr;
    boost::shared_ptr<IPageListModel> list = m_pDoc ? m_pDoc->GetPageListModel() : nullptr;
    boost::shared_ptr<INotePageModel> model = list ? list->GetPageModel(page) : boost::shared_ptr<INotePageModel>();
    boost::shared_ptr<INotePageController> controller =
        pages ? pages->GetPageController(page) : boost::shared_ptr<INotePageController>();
    if (!model || !controller || file.IsEmptyPath())
        return E_POINTER;
    // The save packs the page's own file.
    if (m_pDoc->IsPageKeptAsStored(page))
        return S_OK;
    controller->ForceGroupableWritingFinish(POINTER_ID(-1));
    // The page stays marked changed: the folder's own file is still behind.
    return WritePageXml(*model, compress, file);
}

void CCrashRecovery::NoteWriteTook(const PAGE_ID& page, qint64 ms)
{
    m_PageWriteMs[page.GetString()] = ms;
    boost::shared_ptr<IDocumentUIState> state = m_pDoc ? m_pDoc->GetDocUIState() : nullptr;
    if (m_pSchedule && state && state->GetCurrentPage() == page)
        m_pSchedule->ExpectWritesToTake(ms);
}

void CCrashRecovery::NoteFolderFollowed(HRESULT failure)
{
    if (SUCCEEDED(failure)) {
        m_bBehindTold = false;
        return;
    }
    if (m_bBehindTold || !m_pDoc)
        return;
    m_bBehindTold = true;
    m_pDoc->ReportRecoveryCopyBehind(m_Folder, failure);
}

void CCrashRecovery::OnPageAdded(PAGE_ID page, unsigned index)
{
    if (WaitsForSave()) {
        m_ChangedPages.insert(page.GetString());
        m_bLessonChanged = true;
        return;
    }
    const HRESULT result = WriteOutPage(page, false);
    if (FAILED(result)) {
        CAtlString text;
        text.Format(L"WriteOutPage() failed in CCrashRecovery::OnPageAdded index: %u page: ", index);
        NOTE_RECOVERY_ERROR(result, text + page);
    }
    NoteFolderFollowed(result);
}

void CCrashRecovery::OnCurrentPageChanged(PAGE_ID previous, PAGE_ID next)
{
    if ((!previous.IsEmpty() || !next.IsEmpty()) && WaitsForSave()) {
        for (const PAGE_ID& page : {previous, next})
            if (!page.IsEmpty())
                m_ChangedPages.insert(page.GetString());
        return;
    }
    HRESULT failure = S_OK;
    if (previous.IsEmpty() && !next.IsEmpty()) {
        // The first page shown: a very full one is written a slice at a
        // time, the window answering meanwhile; its folder file holds it as read.
        const bool sliced = WritesInSlices(next);
        if (sliced)
            m_TimedWrite.start();
        failure = sliced ? WritePageFile(next, false, false, true) : WriteOutPage(next, false);
        // The window is about to show the lesson: the input that comes with
        // it (a teacher who draws at once) is answered before the first slice.
        if (sliced && m_pSliced && m_pSliced->page == next)
            m_pSliced->waitsForTheShow = true;
        if (FAILED(failure))
            NOTE_RECOVERY_ERROR(failure, CAtlString(L"Writing the first page failed in "
                                                    L"CCrashRecovery::OnCurrentPageChanged "));
    }
    // The page shown from now on: its writes take what its last one took.
    if (m_pSchedule) {
        const auto known = m_PageWriteMs.find(next.GetString());
        m_pSchedule->ExpectWritesToTake(known == m_PageWriteMs.end() ? 0 : known->second);
    }
    if (!previous.IsEmpty()) {
        // The page being left, with what was done on it.
        const HRESULT result = WriteOutPage(previous, false);
        if (FAILED(result))
            NOTE_RECOVERY_ERROR(result, CAtlString(L"WriteOutPage() failed in CCrashRecovery::OnCurrentPageChanged "));
        if (SUCCEEDED(failure))
            failure = result;
    }
    if (previous.IsEmpty() && next.IsEmpty())
        return;
    const HRESULT result = WriteOutDocumentFiles();
    if (FAILED(result))
        NOTE_RECOVERY_ERROR(result,
                            CAtlString(L"WriteOutDocumentFiles() failed in CCrashRecovery::OnCurrentPageChanged "));
    NoteFolderFollowed(FAILED(failure) ? failure : result);
}

void CCrashRecovery::OnAttachmentAdded(tagATTACHMENT_ID)
{
    OnAttachmentsChanged();
}

void CCrashRecovery::OnAttachmentDeleted(tagATTACHMENT_ID)
{
    OnAttachmentsChanged();
}

HRESULT CCrashRecovery::OnAttachmentsChanged()
{
    if (!m_pDoc)
        return E_INVALIDARG;
    if (WaitsForSave()) {
        m_bLessonChanged = true;
        return S_OK;
    }
    const HRESULT result = WriteOutFileManifest();
    return result > 0 ? S_OK : result;
}

bool CCrashRecovery::ManifestWaitsForPause() const
{
    if (InputActivity::instance().waitMs(kPreviewAfterInputMs) == 0)
        return false;
    boost::shared_ptr<IPageListModel> list = m_pDoc ? m_pDoc->GetPageListModel() : nullptr;
    CAtlArray<PAGE_ID> pages;
    if (list)
        list->GetPageIDs(pages);
    for (size_t i = 0; i < pages.GetCount(); ++i)
        if (WritesInSlices(pages[i]))
            return true;
    return false;
}

HRESULT CCrashRecovery::WriteOutDocumentFiles()
{
    return WriteDocumentFiles(false);
}

HRESULT CCrashRecovery::WriteDocumentFiles(bool manifestWaits)
{
    if (!m_pDoc) {
        NOTE_RECOVERY_ERROR(E_POINTER, CAtlString(L"m_pDoc == NULL in  CCrashRecovery::WriteOutDocumentFiles"));
        return E_POINTER;
    }
    HRESULT result = S_OK;
    if (m_pDoc->IsManifestDirty() && !manifestWaits) {
        m_bManifestBehind = false;
        result = WriteOutFileManifest();
        if (result != S_OK)
            NOTE_RECOVERY_ERROR(result,
                                CAtlString(L"WriteOutFileManifest() failed in  CCrashRecovery::WriteOutDocumentFiles"));
        else
            m_pDoc->SetManifestDirty(false);
    }
    boost::shared_ptr<IFoliosetRdf> rdf = m_pDoc->GetRdf();
    if (rdf && rdf->isDirty()) {
        const HRESULT written = WriteOutFileMetadataRdf();
        if (written != S_OK) {
            NOTE_RECOVERY_ERROR(
                written, CAtlString(L"WriteOutFileMetadataRdf() failed in  CCrashRecovery::WriteOutDocumentFiles"));
            if (result == S_OK)
                result = E_FAIL;
        }
    }
    boost::shared_ptr<IFoliosetAssessmentXml> xml = m_pDoc->GetXml();
    if (xml && xml->isDirty()) {
        const HRESULT written = WriteOutFileAssessmentXml();
        if (written != S_OK) {
            NOTE_RECOVERY_ERROR(
                written, CAtlString(L"WriteOutFileAssessmentXml() failed in  CCrashRecovery::WriteOutDocumentFiles"));
            if (result == S_OK)
                result = E_FAIL;
        }
    }
    return result;
}

HRESULT CCrashRecovery::WriteOutFileMetadataRdf()
{
    boost::shared_ptr<IFoliosetRdf> rdf = m_pDoc ? m_pDoc->GetRdf() : boost::shared_ptr<IFoliosetRdf>();
    if (!rdf)
        return S_OK;
    const COrvelFilePath target = m_Folder.CreateFilePath(L"metadata.rdf");
    const std::optional<std::string> before = BytesWhileMarked(target);
    // A graph that was not written stays marked, to be written next time.
    if (!rdf->serializeRdfToFile(target.GetFilePathString()))
        return E_FAIL;
    rdf->clearDirty();
    ForgetSavedMarkIfChanged(before, target);
    return S_OK;
}

HRESULT CCrashRecovery::WriteOutFileAssessmentXml()
{
    boost::shared_ptr<IFoliosetAssessmentXml> xml =
        m_pDoc ? m_pDoc->GetXml() : boost::shared_ptr<IFoliosetAssessmentXml>();
    if (!xml)
        return S_OK;
    const COrvelFilePath target = m_Folder.CreateFilePath(L"assessment.xml");
    const std::optional<std::string> before = BytesWhileMarked(target);
    // A gradebook without answers is not written at all.
    const HRESULT result = xml->serializeXmlToFile(target.GetFilePathString());
    if (result != S_OK)
        return result;
    xml->clearDirty();
    ForgetSavedMarkIfChanged(before, target);
    return S_OK;
}

HRESULT CCrashRecovery::WriteOutFileManifest()
{
    return WriteManifestFiles(m_Folder, false);
}

HRESULT CCrashRecovery::WriteDocumentFilesInto(const COrvelDirectoryPath& folder)
{
    if (folder.IsEmptyPath())
        return E_INVALIDARG;
    return WriteManifestFiles(folder, true);
}

HRESULT CCrashRecovery::WriteManifestFiles(const COrvelDirectoryPath& out, bool copy)
{
    if (!m_pDoc) {
        NOTE_RECOVERY_ERROR(E_POINTER, CAtlString(L"m_pDoc == NULL in  CCrashRecovery::WriteOutFileManifest"));
        return E_POINTER;
    }
    boost::shared_ptr<IGroupListModel> groups = m_pDoc->GetGroupListModel();
    if (!groups) {
        NOTE_RECOVERY_ERROR(E_POINTER,
                            CAtlString(L"pGroupListModel == NULL in  CCrashRecovery::WriteOutFileManifest"));
        return E_POINTER;
    }
    boost::shared_ptr<IPageListModel> pages = m_pDoc->GetPageListModel();
    if (!pages) {
        NOTE_RECOVERY_ERROR(E_POINTER, CAtlString(L"pPageListModel == NULL in  CCrashRecovery::WriteOutFileManifest"));
        return E_POINTER;
    }
    boost::shared_ptr<IFoliosetThemeController> themes = m_pDoc->GetThemeController();
    if (!themes) {
        NOTE_RECOVERY_ERROR(E_POINTER,
                            CAtlString(L"pThemeController == NULL in  CCrashRecovery::WriteOutFileManifest"));
        return E_POINTER;
    }
    ITempFileManager* workingFiles = m_pDoc->GetTempFileManager();
    if (!workingFiles) {
        NOTE_RECOVERY_ERROR(E_POINTER,
                            CAtlString(L"pWorkingFileManager == NULL in  CCrashRecovery::WriteOutFileManifest"));
        return E_POINTER;
    }
    boost::shared_ptr<IAttachmentsModel> attachments = m_pDoc->GetAttachmentsModel();
    if (!attachments) {
        NOTE_RECOVERY_ERROR(E_POINTER,
                            CAtlString(L"pAttachmentModel == NULL in  CCrashRecovery::WriteOutFileManifest"));
        return E_POINTER;
    }
    if (!copy)
        ClaimFolder();

    CStringList groupIds, groupTitles;
    CFilePathArrayList groupPages;
    // The page list in the order the teacher sees the pages, group after
    // group: every reader of the file, and the next opening, then agree
    // with the groups. A group names only pages of the lesson, each page
    // once: a page that is gone (kept for undoing) would open as an empty
    // page of its own, a page named twice would open in both groups.
    CAtlArray<PAGE_ID> shown;
    std::set<std::wstring> named, groupsNamed;
    CAtlArray<tagGROUPID> ids;
    groups->GetGroupIDs(ids);
    for (size_t g = 0; g < ids.GetCount(); ++g) {
        // A group listed twice is written once.
        if (!groupsNamed.insert(ids[g].GetString()).second)
            continue;
        boost::shared_ptr<IGroupModel> group = groups->GetGroup(ids[g]);
        if (!group) {
            NOTE_RECOVERY_ERROR(E_POINTER, CAtlString());
            return E_POINTER;
        }
        CAtlArray<PAGE_ID> members;
        group->GetPageIDs(members);
        boost::shared_ptr<COrvelFilePathArray> files(new COrvelFilePathArray());
        for (size_t i = 0; i < members.GetCount(); ++i) {
            const bool ofTheLesson = pages->IsValidPageID(members[i]) || m_pDoc->IsPageLeftOut(members[i]);
            if (!ofTheLesson || !named.insert(members[i].GetString()).second)
                continue;
            files->Add(m_Folder.CreateFilePath(members[i]));
            shown.Add(members[i]);
        }
        groupIds.Add(ids[g]);
        groupTitles.Add(group->GetTitle());
        groupPages.Add(files);
    }

    // A page in no group follows in the list's own order, in the page list
    // and in the last group alike, so that it opens again as a page of that
    // group and not as one that no group shows.
    CAtlArray<PAGE_ID> listed, pageIds;
    pages->GetPageIDs(listed);
    // The pages the lesson opened without are its pages all the same.
    for (const PAGE_ID& page : m_pDoc->GetPagesLeftOut())
        listed.Add(page);
    pageIds.Append(shown);
    for (size_t i = 0; i < listed.GetCount(); ++i) {
        if (!named.insert(listed[i].GetString()).second)
            continue;
        pageIds.Add(listed[i]);
        if (groupPages.GetCount() > 0)
            groupPages[groupPages.GetCount() - 1]->Add(m_Folder.CreateFilePath(listed[i]));
    }
    COrvelFilePathArray pageFiles;
    for (size_t i = 0; i < pageIds.GetCount(); ++i)
        pageFiles.Add(m_Folder.CreateFilePath(pageIds[i]));

    // The manifest names each theme by its identifier, and so must the
    // folder it lies in here: the folders go in before the manifest, so
    // that the manifest on disk never names one that is not there.
    if (!copy) {
        COrvelDirectoryPath kept = m_Folder;
        kept.AddDirectoryToPath(L"themes");
        const HRESULT held = themes->KeepThemesInUseIn(kept);
        if (FAILED(held))
            NOTE_RECOVERY_ERROR(held,
                                CAtlString(L"A theme could not be written in CCrashRecovery::WriteOutFileManifest"));
    }
    CStringToStringMap groupThemes, fileThemes;
    themes->GetThemeSaveInfoToWriteInManifest(groupThemes, fileThemes);

    CStringList attachmentLinks, attachmentNames;
    CAtlArray<tagATTACHMENT_ID> attached;
    attachments->GetAttachmentIDs(attached);
    for (size_t i = 0; i < attached.GetCount(); ++i) {
        boost::shared_ptr<IPublicAttachmentInfo> info;
        if (FAILED(attachments->GetAttachmentInfo(attached[i], &info)) || !info)
            continue;
        attachmentNames.Add(info->GetDisplayName());
        attachmentLinks.Add(AttachmentLink(*info));
    }

    COrvelFilePathArray used;
    COrvelDirectoryPathArray usedFolders, folders3D;
    if (ITempFileManagerEx* manager = dynamic_cast<ITempFileManagerEx*>(workingFiles))
        manager->CalculateUsedFiles(pages, used, usedFolders, folders3D);
    ManifestFiles files;
    files.Sort(used, m_Folder);
    for (size_t i = 0; i < folders3D.GetCount(); ++i)
        folders3D[i].FindFilesInDirectory(L"*", files.files3D);

    // The files are named by their place in this folder, wherever the
    // manifest itself is written.
    const COrvelFilePath manifest = out.CreateFilePath(L"imsmanifest.xml");
    const COrvelFilePath staged = out.CreateFilePath(L"imsmanifest.xml.tmp");
    ::unlink(Utf8(staged).c_str());
    if (!CGalleryItemFileHelper::WriteManifestXml(staged, pageFiles, files.images, files.sounds, attachmentLinks,
                                                  attachmentNames, files.flash, files.videos, files.metadata,
                                                  files.brushes, files.files3D, files.html, groupThemes, fileThemes,
                                                  groupIds, groupTitles, groupPages)) {
        NOTE_RECOVERY_ERROR(E_FAIL, CAtlString(L"CGalleryItemFileHelper::WriteManifestXml() failed in "
                                               L"CCrashRecovery::WriteOutFileManifest()"));
        return E_FAIL;
    }
    // Renamed over the old one in one step: a crash leaves the old manifest
    // or the new one. The call goes on, but its answer keeps the manifest
    // marked changed so that it is written again.
    HRESULT result = S_OK;
    const std::optional<std::string> before = copy ? std::nullopt : BytesWhileMarked(manifest);
    if (!MoveFinishedFileOver(staged, manifest)) {
        NOTE_RECOVERY_ERROR(E_FAIL, CAtlString(L"Could not rename manifest in CCrashRecovery::WriteOutFileManifest()"));
        result = E_FAIL;
    } else if (!copy) {
        ForgetSavedMarkIfChanged(before, manifest);
    }

    CAtlArray<CComPtr<IFlashPanel>> panels;
    CAtlArray<PAGE_ID> questionPages;
    pages->FindQuestions(panels, questionPages);
    boost::shared_ptr<TiXmlDocument>* metadata = m_pDoc->GetMetadataXml();
    if (metadata && *metadata)
        CGalleryItemFileHelper::UpdateMetadataRequirements(*metadata, questionPages.GetCount() > 0);
    const HRESULT metadataWritten =
        WriteOutMetadataXml(metadata ? *metadata : boost::shared_ptr<TiXmlDocument>(), out);
    if (metadataWritten != S_OK)
        return metadataWritten;

    // A copy goes without a preview: the folder's own, if any, stands in.
    // Drawing a very full first page takes longer than writing it, so while
    // the teacher keeps drawing the preview waits for her next pause; the
    // page files carry the work.
    // A first page so full that its text is made in slices waits for her
    // input to rest a while: its drawing would hold the window. A save
    // packs the preview at once: it is drawn whatever her input does.
    size_t firstRead = 0;
    while (firstRead + 1 < pageIds.GetCount() && !pages->IsValidPageID(pageIds[firstRead]))
        ++firstRead;
    const bool fullFirst = !copy && pageIds.GetCount() > 0 && WritesInSlices(pageIds[firstRead]);
    const qint64 previewWait = fullFirst && !m_bSaveUnderWay ? PreviewWaitMs() : 0;
    if (!copy && pageIds.GetCount() > 0 && m_pSchedule && m_pSchedule->WritesWhileChangesGoOn()) {
        m_bPreviewBehind = true;
        m_bPreviewWaitsForPause = fullFirst;
    } else if (previewWait > 0) {
        m_bPreviewBehind = true;
        m_bPreviewWaitsForPause = true;
        FollowUpIn(previewWait);
    } else if (!copy && pageIds.GetCount() > 0) {
        m_bPreviewBehind = false;
        boost::shared_ptr<INotePageModel> first = pages->GetPageModel(pageIds[firstRead]);
        if (!first) {
            NOTE_RECOVERY_ERROR(E_POINTER, CAtlString(L"NULL pointer to page model when creating preview.png"));
        } else {
            boost::shared_ptr<IPageListController> controllers = m_pDoc->GetPageListController();
            const boost::shared_ptr<INotePageController> controller =
                controllers ? controllers->GetPageController(pageIds[firstRead])
                            : boost::shared_ptr<INotePageController>();
            const COrvelFilePath file = m_Folder.CreateFilePath(L"preview.png");
            // Drawn whole, such a page would hold her next stroke: it is
            // drawn a slice at a time while she rests.
            const auto failed = [](HRESULT drawn) { NOTE_RECOVERY_ERROR(drawn, CAtlString(L"SaveToImage failed.")); };
            const HRESULT drawn = fullFirst && !m_bSaveUnderWay
                                      ? m_Preview.WriteInSlices(pageIds[firstRead], first, controller, file, failed)
                                      : m_Preview.Write(pageIds[firstRead], first, controller, file);
            if (FAILED(drawn))
                failed(drawn);
        }
    }
    return result;
}

HRESULT CCrashRecovery::WriteOutMetadataXml(const boost::shared_ptr<TiXmlDocument>& metadata,
                                            const COrvelDirectoryPath& folder)
{
    // Written beside the old file and renamed over it, so that a failed
    // write leaves the last good "metadata.xml" in place.
    const COrvelFilePath target = folder.CreateFilePath(L"metadata.xml");
    const COrvelFilePath staged = folder.CreateFilePath(L"metadata.xml.tmp");
    ::unlink(Utf8(staged).c_str());
    IORVELXMLWriter* raw = nullptr;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriter(&raw, staged)) || !raw)
        return E_UNEXPECTED;
    CComPtr<IORVELXMLWriter> writer;
    writer.Attach(raw);
    const TiXmlElement* root = metadata ? metadata->FirstChildElement() : nullptr;
    bool written = SUCCEEDED(writer->OutputXMLHeader()) && root && SUCCEEDED(writer->CopyElementToXMLWriter(root));
    // A full disk shows in the writer's answer.
    const HRESULT closed = writer->Close();
    written = SUCCEEDED(closed) && written;
    writer.Release();
    if (!written || !MoveFinishedFileOver(staged, target)) {
        ::unlink(Utf8(staged).c_str());
        return FAILED(closed) ? closed : E_UNEXPECTED;
    }
    return S_OK;
}
