// Opening a document: a container unpacked into the working folder, or
// another format converted into one by the parent, then the document built
// from the unpacked folder (pages, groups, themes, attachments, settings).
#include "FoliosetDocument.h"

#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <QtGlobal>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "AnnProp.h"
#include "AttachmentsController.h"
#include "ComPtr.h"
#include "FileAccessMutex.h"
#include "FileManipulator.h"
#include "FoliosetZipArchiveOEMCPHelper.h"
#include "GalleryItemFileHelper.h"
#include "GroupHelper.h"
#include "IDocumentParent.h"
#include "IFileLock.h"
#include "IFoliosetAssessmentXml.h"
#include "IFoliosetThemeController.h"
#include "FoliosetRdf.h"
#include "IFoliosetRdf.h"
#include "IGroupListModel.h"
#include "ILoadSaveProgressNotify.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "NotePageModel.h"
#include "PageListController.h"
#include "ICrashRecovery.h"
#include "PageFilePrefetch.h"
#include "PageListModel.h"
#include "PageShapeCheck.h"
#include "RegularFile.h"
#include "PreviewGenerationInfo.h"
#include "TallixPageAttr.h"
#include "TempFileManager.h"
#include "TemplateInfo.h"
#include "XMLHelper.h"
#include "XMLLogger.h"
#include "createorvelxmlwriter.h"
#include "genguid.h"
#include "tinyxml.h"
#include "ZipArchive.h"
#include "ziphelper.h"

namespace {

const HRESULT kFileNotFound = static_cast<HRESULT>(0x80030003L);
const unsigned kAppend = 0xFFFFFFFFu;
const wchar_t kAllGroups[] = L"All Groups";

// Whether the file begins as a container does. A file that cannot be read
// at all answers false with the errno in error; one that reads and is no
// container, false with error 0.
bool StartsWithZipSignature(const COrvelFilePath& path, int& error)
{
    std::lock_guard<std::mutex> guard(fileAccess_mutex);
    error = 0;
    const int fd = RegularFile::OpenForReading(path.GetFilePathStringA_UTF8().GetString());
    if (fd < 0) {
        error = errno;
        return false;
    }
    char bytes[2] = {0, 0};
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t read = ::read(fd, bytes + got, sizeof bytes - got);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            error = errno;
        if (read <= 0)
            break;
        got += static_cast<size_t>(read);
    }
    ::close(fd);
    return got == 2 && bytes[0] == 'P' && bytes[1] == 'K';
}

// The errno of the first entry that the working folder refused for want of
// room or of the right to write, 0 when none was: such an open fails as a
// whole, for a lesson read without those entries would show its pages as
// damaged, and a save of it would lose them.
int WorkingFolderWriteError(const CZipEntryFailures& failures)
{
    for (const CZipEntryFailure& failure : failures) {
        if (failure.code != CZipException::ioError)
            continue;
        switch (failure.system) {
        case ENOSPC:
        case EDQUOT:
        case EACCES:
        case EPERM:
        case EROFS:
            return failure.system;
        default:
            break;
        }
    }
    return 0;
}

bool IsEmptyFile(const COrvelFilePath& path)
{
    struct stat info;
    return ::stat(path.GetFilePathStringA_UTF8().GetString(), &info) == 0 && info.st_size == 0;
}

// A page name from the container becomes a file name that is read,
// replaced and written back in the working folder: only a bare page file
// name may pass.
bool IsAcceptablePageName(const CAtlString& name)
{
    return CPageListModel::IsWellFormedPageID(name);
}

// A page entry that names a file outside the lesson: an absolute path, or
// one that climbs out of it. Nothing of it was unpacked, and nothing is read.
bool LeavesTheLesson(const CAtlString& name)
{
    if (name.IsEmpty())
        return false;
    if (name[0] == L'/' || name[0] == L'\\')
        return true;
    int start = 0;
    while (start <= name.GetLength()) {
        int end = start;
        while (end < name.GetLength() && name[end] != L'/' && name[end] != L'\\')
            ++end;
        if (name.Mid(start, end - start) == L"..")
            return true;
        start = end + 1;
    }
    return false;
}

// Why each entry that did not unpack was refused, as a page's cause: an
// entry stating more than a page may be (or far more than it holds packed)
// is too large only when it states more than a page file may hold.
std::map<std::wstring, CFoliosetDocument::PageReadFailure> CausesOfEntriesNotUnpacked(
    const COrvelFilePath& path, const CZipEntryFailures& failures)
{
    using Cause = CFoliosetDocument::PageReadFailure;
    std::map<std::wstring, Cause> causes;
    std::unique_ptr<CZipArchive> archive;
    for (const CZipEntryFailure& failure : failures) {
        Cause cause = Cause::Damaged;
        if (failure.code == CZipException::duplicateName)
            continue; // the first of the name unpacked
        if (failure.code == CZipException::unsafeName)
            cause = Cause::OutsideTheLesson;
        if (failure.code == CZipException::outOfProportion || failure.code == CZipException::sizeLimit) {
            try {
                if (!archive) {
                    archive.reset(new CZipArchive);
                    archive->Open(path.GetFilePathStringA_UTF8().GetString(), CZipArchive::zipOpenReadOnly);
                }
                const int index = archive->FindFile(failure.name.GetString());
                if (index >= 0 && archive->GetStatedSize(static_cast<WORD>(index)) > PageShapeLimits().mostFileBytes)
                    cause = Cause::TooLarge;
            } catch (const CZipException&) {
            }
        }
        causes.emplace(failure.name.GetString(), cause);
    }
    return causes;
}

// The general failure of a load of the unpacked folder, told by why when
// the folder holds no lesson at all. One that holds a lesson failed else
// (a cancel among others) and answers as it did.
HRESULT WhyNoLessonCameOut(const COrvelDirectoryPath& folder, bool unpacked, const CZipEntryFailures& failures)
{
    COrvelFilePathArray pages;
    folder.FindFilesInDirectory(L"page*.svg", pages);
    if (folder.CreateFilePath(L"imsmanifest.xml").FileExists() || !pages.IsEmpty())
        return E_FAIL;
    if (unpacked)
        return CFoliosetDocument::kNoLessonInContainer;
    for (const CZipEntryFailure& failure : failures) {
        if (failure.code == CZipException::sizeLimit)
            return CFoliosetDocument::kContainerTooLarge;
    }
    return CFoliosetDocument::kDamagedContainer;
}

bool HasConflictingEntries(const CZipEntryFailures& failures)
{
    for (const CZipEntryFailure& failure : failures) {
        if (failure.code == CZipException::duplicateName)
            return true;
    }
    return false;
}

// A page that could not be read stands in the working folder as an empty
// page. It is written as the unpacked files were, without forcing it to the
// disk (one sync for each of thousands of pages made such a lesson open for
// minutes): cut short by a crash, it is unreadable again and is replaced
// again when the folder is read.
bool WriteStandInPage(INotePageModel& model, const COrvelFilePath& file)
{
    COrvelFilePath temporary = file;
    temporary.RenameFileExtension(L".tmp");
    const std::string from = temporary.GetFilePathStringA_UTF8().GetString();
    ::unlink(from.c_str());
    IORVELXMLWriter* raw = nullptr;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriter(&raw, temporary)) || !raw)
        return false;
    CComPtr<IORVELXMLWriter> writer;
    writer.Attach(raw);
    const HRESULT written = model.WritePageToXML(writer, XSAVE_NORMAL, 1);
    const HRESULT closed = writer->Close();
    writer.Release();
    if (SUCCEEDED(written) && SUCCEEDED(closed) &&
        ::rename(from.c_str(), file.GetFilePathStringA_UTF8().GetString()) == 0)
        return true;
    ::unlink(from.c_str());
    return false;
}

void CopyList(const CAtlArray<CAtlString>& from, CAtlArray<CAtlString>& to)
{
    to.RemoveAll();
    to.Append(from);
}

void CopyMap(const CAtlMap<CAtlString, CAtlString>& from, CAtlMap<CAtlString, CAtlString>& to)
{
    to.RemoveAll();
    POSITION position = from.GetStartPosition();
    while (position) {
        const CAtlMap<CAtlString, CAtlString>::CPair* pair = from.GetNext(position);
        to.SetAt(pair->m_key, pair->m_value);
    }
}

CAtlString GuidOf(IAnnotation4Base* object)
{
    CStringProp property(PROPID_GUID);
    if (!object || FAILED(object->GetProperty(&property)))
        return CAtlString();
    return property.m_value;
}

} // namespace

// What the manifest (or a preview record) says the folder holds, and the
// theme maps built while loading it.
struct CFoliosetDocument::CFolderLoad {
    CStringList pages;
    CStringList attachmentRefs;
    CStringList attachmentDescriptions;
    CStringList groupTitles;
    CStringListList groupPages;
    CStringList themes;
    CStringToStringMap manifestPageThemes;
    CStringToStringMap groupThemes;
    CStringToStringMap pageThemes;
    bool dropUnreadablePages = false;
    // Pages that stand for entries leaving the lesson.
    std::set<std::wstring> outside;
    // Pages whose files the page pass read: the kind pass need not read
    // them again (nothing writes them in between).
    std::set<std::wstring> readPages;
};

HRESULT CFoliosetDocument::OpenFile(const COrvelFilePath& path, ILoadSaveProgressNotify* notify, bool checkInUse)
{
    m_bLoadedFSK = false;
    m_bConflictingEntries = false;
    m_FileSource.Empty();
    m_OpenSystemError = 0;
    if (path.IsEmptyPath())
        return InitializeNewEmptyFolioset();
    struct stat info;
    if (::stat(path.GetFilePathStringA_UTF8().GetString(), &info) != 0) {
        // A file out of reach (in a folder the user may not enter) is there
        // all the same: it is told as unreadable, not as missing.
        if (errno == ENOENT || errno == ENOTDIR)
            return kFileNotFound;
        m_OpenSystemError = errno;
        return kLessonUnreadable;
    }
    // A pipe or a device is never opened: its open would wait, and what it
    // gave would be no lesson. Nor is a folder.
    if (!S_ISREG(info.st_mode))
        return kNotALessonFile;
    if (path.GetFileExtension().CompareNoCase(L".folioset") != 0) {
        SetOrignalFileName(path);
        return ConvertFileAndLoad(path, notify);
    }

    const bool notWritable = !path.CanFileBeWrittenTo();
    bool inUse = false;
    if (!notWritable && checkInUse) {
        boost::shared_ptr<IFileLock> probe = CreateFileLock();
        const bool taken = probe->Open(path, 0);
        probe->Close();
        if (!taken && m_pParent) {
            m_pParent->MessageBoxFileInUse();
            inUse = true;
        }
    }
    if (!notWritable && !inUse) {
        ReleaseWriteLockOnFile();
        CreateWriteLockOnFile(path);
    }
    m_bReadOnly = notWritable || inUse;
    // Marked before the unpack: should both programs end while this one
    // still opens the lesson, the other's work is offered first.
    m_bFileInUse = inUse;
    NoteFileInUseInWorkingFolder();

    const HRESULT result =
        m_pFileLock && IsEmptyFile(path) ? InitializeNewEmptyFolioset() : Load95ZipFile(path, notify);
    if (FAILED(result)) {
        m_bFileInUse = false;
        NoteFileInUseInWorkingFolder();
        return result;
    }

    m_OpenedInPartFrom = m_bOpenedInPart ? path : COrvelFilePath();
    TakeFileName(path);
    m_bFileInUse = inUse;
    m_bReadOnly = notWritable || inUse || m_bOpenedInPart;
    NoteFileInUseInWorkingFolder();
    if (m_bOpenedOldFolioset) {
        // Rebuilt older data is saved under a name the user chooses.
        SetNewFileName(COrvelFilePath());
        m_bReadOnly = notWritable || inUse || m_bOpenedInPart;
    } else {
        m_bDirty = IsRecoveredFile();
    }
    // The lesson read whole: copies that killed saves left beside it go.
    if (!notWritable && m_UnreadablePages.empty() && !m_bResponseDataUnreadable)
        RemoveSaveLeftovers(path);
    m_bSaved = true;
    return S_OK;
}

HRESULT CFoliosetDocument::Load95ZipFile(const COrvelFilePath& path, ILoadSaveProgressNotify* notify)
{
    int unreadable = 0;
    if (!StartsWithZipSignature(path, unreadable)) {
        m_OpenSystemError = unreadable;
        return unreadable != 0 ? kLessonUnreadable : E_INVALIDARG;
    }
    CFoliosetZipArchiveOEMCPHelper entryNames(path);
    std::lock_guard<std::mutex> guard(fileAccess_mutex);
    ReleaseWriteLockOnFile();
    // A container that unpacks only in part still loads as far as it goes,
    // unless it was the working folder that could not take it.
    CZipEntryFailures failures;
    const bool unpacked = CZipHelper::UnzipToFolder(path, m_WorkingDirectory, &failures);
    m_OpenSystemError = WorkingFolderWriteError(failures);
    HRESULT result = kWorkingFolderNotWritable;
    if (m_OpenSystemError == 0) {
        m_bConflictingEntries = HasConflictingEntries(failures);
        m_EntriesNotUnpacked = CausesOfEntriesNotUnpacked(path, failures);
        result = ProcessUnzippedFolder(m_WorkingDirectory, notify, nullptr);
        m_EntriesNotUnpacked.clear();
        // A cancel answers the general failure too, but only once pages came.
        if (result == E_FAIL)
            result = WhyNoLessonCameOut(m_WorkingDirectory, unpacked, failures);
    }
    if (!m_bReadOnly)
        CreateWriteLockOnFile(path);
    return result;
}

HRESULT CFoliosetDocument::ConvertFileAndLoad(const COrvelFilePath& path, ILoadSaveProgressNotify* notify)
{
    if (!m_pParent)
        return E_UNEXPECTED;
    const COrvelFilePath temp = COrvelFilePath::CreateTempFileName(L".folioset", L"oldfileopentemp");
    CFoliosetZipArchiveOEMCPHelper entryNames(path);
    // The converted copy holds the user's content: it never outlives the
    // conversion, whichever way it ends.
    if (!m_pParent->ConvertFile(path, temp)) {
        CFileManipulator::DeleteFile(temp);
        return E_INVALIDARG;
    }
    CZipEntryFailures failures;
    const bool unpacked = CZipHelper::UnzipToFolder(temp, m_WorkingDirectory, &failures);
    CFileManipulator::DeleteFile(temp);
    m_OpenSystemError = WorkingFolderWriteError(failures);
    if (m_OpenSystemError != 0)
        return kWorkingFolderNotWritable;
    if (!unpacked)
        return E_FAIL;
    m_bLoadedFSK = true;
    SetSuggestedSaveAsName(COrvelFilePath(path.GetBaseFileName() + L".folioset"));
    return ProcessUnzippedFolder(m_WorkingDirectory, notify, nullptr);
}

HRESULT CFoliosetDocument::ProcessUnzippedFolder(const COrvelDirectoryPath& folder, ILoadSaveProgressNotify* notify,
                                                 _PREVIEW_GENERATION_INFO* info)
{
    return LoadFolder(folder, notify, info, false);
}

HRESULT CFoliosetDocument::LoadFolder(const COrvelDirectoryPath& folder, ILoadSaveProgressNotify* notify,
                                      _PREVIEW_GENERATION_INFO* info, bool preview)
{
    m_bReadingFolder = true;
    struct ReadingEnds {
        bool& reading;
        ~ReadingEnds() { reading = false; }
    } readingEnds{m_bReadingFolder};
    CXMLLogger::AnalyzeContainerFolder(folder.GetDirectoryPathString(), std::map<std::string, CAtlString>());
    // The response graph becomes the store's main graph; a document
    // without one starts with an empty graph.
    const COrvelFilePath responseData = folder.CreateFilePath(L"metadata.rdf");
    bool withResponseData = responseData.FileExists();
    m_bResponseDataUnreadable = false;
    if (!preview && m_pRdf && !m_pRdf->loadGraphFromFile(responseData.GetFilePathString()) && withResponseData) {
        // Unreadable, it is read as a lesson without it: the pages describe
        // themselves anew.
        m_bResponseDataUnreadable = true;
        withResponseData = false;
    }
    // The gradebook of earlier runs goes to the assessment store.
    const COrvelFilePath gradebook = folder.CreateFilePath(L"assessment.xml");
    if (!preview && gradebook.FileExists() && m_pAssessmentXml)
        m_pAssessmentXml->loadXmlFromFile(gradebook.GetFilePathString());

    CFolderLoad load;
    m_UnreadablePages.clear();
    m_UnreadableCauses.clear();
    m_PagesPastTheLimit = 0;
    m_PagesKeptAsStored.clear();
    m_PagesLeftOut.clear();
    m_PagesLeftOutNames.clear();
    m_bOpenedInPart = false;
    load.dropUnreadablePages = preview;
    CAtlString fileSource;
    const bool parsed = CGalleryItemFileHelper::ParseManifestXml(
        folder.CreateFilePath(L"imsmanifest.xml"), load.pages, load.attachmentRefs, load.attachmentDescriptions,
        load.groupTitles, load.groupPages, load.themes, load.manifestPageThemes, fileSource);
    if (!parsed) {
        load.pages.RemoveAll();
        load.groupTitles.RemoveAll();
        load.groupPages.RemoveAll();
        load.themes.RemoveAll();
        load.attachmentRefs.RemoveAll();
        load.attachmentDescriptions.RemoveAll();
    }
    if (info) {
        if (info->m_Pages.IsEmpty()) {
            COrvelFilePathArray files;
            folder.FindFilesInDirectory(L"page*.svg", files);
            for (size_t i = 0; i < files.GetCount(); ++i)
                info->m_Pages.Add(files[i].GetFileName());
        }
        CopyList(info->m_Pages, load.pages);
        if (!info->m_GroupTitles.IsEmpty()) {
            CopyList(info->m_GroupTitles, load.groupTitles);
            load.groupPages.RemoveAll();
            load.groupPages.Append(info->m_GroupPages);
            CopyList(info->m_GroupThemes, load.themes);
            CopyMap(info->m_PageThemes, load.manifestPageThemes);
        }
    } else if (!parsed) {
        // A file the page pass would pass over (say "page-1.svg") is no
        // page: a folder of only such files is refused, not opened empty
        // and then saved as a lesson that does not open again.
        COrvelFilePathArray files;
        folder.FindFilesInDirectory(L"page*.svg", files);
        for (size_t i = 0; i < files.GetCount(); ++i) {
            if (IsAcceptablePageName(files[i].GetFileName()))
                load.pages.Add(files[i].GetFileName());
        }
        if (load.pages.IsEmpty())
            return E_FAIL;
    }
    m_FileSource = fileSource;
    if (!preview && !info)
        StandInForEntriesOutside(load);

    HRESULT result = Initialize();
    if (FAILED(result))
        return result;
    m_pTempFileManager->InitializeFrom95ZipFile();

    result = LoadPagesAndGroups(load, notify);
    if (FAILED(result))
        return result;
    if (!preview) {
        MakeIdentifiersUnique(withResponseData);
        RenewStaleQuestionPages();
    }
    if (load.groupTitles.IsEmpty()) {
        CAtlArray<PAGE_ID> all;
        m_pPageListModel->GetPageIDs(all);
        const tagGROUPID id = m_pGroupListModel->AddGroup(kAppend);
        boost::shared_ptr<IGroupModel> group = m_pGroupListModel->GetGroup(id);
        if (group)
            group->AddPageList(all);
    }

    if (preview) {
        // A preview shows pages, groups and themes only.
        if (m_pThemeController)
            m_pThemeController->LoadThemeOnFileOpen(folder, load.groupThemes, load.pageThemes);
        m_pGroupListModel->RefreshAllGroups();
        return S_OK;
    }
    result = ReadPageKinds(load, notify, withResponseData);
    if (FAILED(result))
        return result;
    LoadDocumentFiles(folder, load);
    ClearDownloadAnnotations(true);
    if (boost::shared_ptr<CPageListController> controller = GetRawPageListController())
        controller->RecalculateQuizCoverPages();
    if (m_pThemeController)
        m_pThemeController->LoadThemeOnFileOpen(folder, load.groupThemes, load.pageThemes);
    m_pGroupListModel->RefreshAllGroups();
    // An older document brings results panels but no response graph: its
    // assessment data is rebuilt from its pages.
    if (!withResponseData && ReGenAssessmentXml(folder, notify)) {
        setOpenedOldFolioset(true);
        SetDirty(true);
        if (boost::shared_ptr<IFoliosetAssessmentXml> xml = GetXml())
            xml->setDirty();
    }
    loadChoiceValues();
    // The answers the gradebook keeps are shown again, as they were before
    // the lesson was saved.
    RestoreRecordedSubmissions();
    PopulateResults();
    // What the lesson brought, older results turned into answers among them,
    // is no answer taken since it was saved.
    m_nSavedAnswers = AnswersTakenCount();
    return S_OK;
}

bool CFoliosetDocument::PageFileReads(const CFolderLoad& load, const PAGE_ID& name)
{
    if (load.readPages.count(name.GetString()))
        return true;
    // A replacement page was written in the page pass: its file is read.
    boost::shared_ptr<CTemplateInfo> form(new CTemplateInfo(m_pTempFileManager.get()));
    return SUCCEEDED(form->ReadPageFromSVGFile(m_WorkingDirectory.CreateFilePath(name), true));
}

HRESULT CFoliosetDocument::ReadPageKinds(CFolderLoad& load, ILoadSaveProgressNotify* notify, bool withResponseData)
{
    boost::shared_ptr<IFoliosetRdf> rdf = GetRdf();
    // Each page once, however often the manifest names it.
    std::set<std::wstring> seen;
    for (size_t n = 0; n < load.pages.GetCount(); ++n) {
        const PAGE_ID name = load.pages[n];
        if (notify)
            notify->OnPageConverted(static_cast<unsigned>(n + 1));
        if (!IsAcceptablePageName(name) || !seen.insert(name.GetString()).second)
            continue;
        boost::shared_ptr<INotePageModel> model = m_pPageListModel->GetPageModel(name);
        if (!model || !rdf || !PageFileReads(load, name))
            continue;
        CTallixPageAttr* attributes = model->GetTallixPageAttr();
        if (!attributes)
            continue;
        if (!withResponseData) {
            // Title pages of older files become quiz cover pages; every
            // page then describes itself anew, a cover page as the title
            // page of its quiz.
            if (attributes->m_nKind == CTallixPageAttr::QuizCoverPage)
                RenewOldTitlePage(name, model);
            rdf->addPageRdf(model, m_pPageListModel->GetPageController(name), false, false);
            continue;
        }
        if (rdf->isTitlePage(model->getPageGuid(), false)) {
            attributes->m_nKind = CTallixPageAttr::QuizCoverPage;
            if (!attributes->m_pTitlePage)
                attributes->m_pTitlePage.reset(new CTallixPageAttr::STitlePage());
            CTallixPageAttr::STitlePage& title = *attributes->m_pTitlePage;
            title.m_nHead = 1;
            title.m_nFirst = 0;
            title.m_nSecond = 0;
            title.m_strTitle = rdf->getAssessmentInfoFromMasterGraph(
                0, rdf->getDocumentUrnPrefix() + model->getPageGuid(), L"default title", false);
            title.m_strSubject.Empty();
            title.m_strTopic.Empty();
            title.m_strType.Empty();
        } else if (rdf->isQuestionPage(model->getPageGuid(), false)) {
            attributes->m_nKind = CTallixPageAttr::QuestionPage;
        }
    }
    return S_OK;
}

void CFoliosetDocument::RenewOldTitlePage(const PAGE_ID& page, const boost::shared_ptr<INotePageModel>& model)
{
    boost::shared_ptr<CPageListController> controller = GetRawPageListController();
    tagGROUPID group;
    if (!controller || !m_pGroupListModel->PageBelongtoGroup(page, group))
        return;
    model->EmptyModel();
    CTallixPageAttr* attributes = model->GetTallixPageAttr();
    const CAtlString title = attributes->m_pTitlePage ? attributes->m_pTitlePage->m_strTitle : CAtlString();
    unsigned index = CGroupHelper::GetPageDisplayIndex(this, group, page);
    if (index != 0) {
        PAGE_ID split = page;
        InsertNewGroupAfterCurrent(title, split, group, true);
        index = CGroupHelper::GetPageDisplayIndex(this, group, page);
    }
    const int position = static_cast<int>(index);
    controller->AddQuizCoverPage(group, page, title, CAtlString(), CAtlString(), CAtlString(), [this, position, group]() {
        SetupTitlePageTemplateLibFoliosetDocumentImpl(this, position, group);
    });
    model->SynchronizeThumbnailBitmap();
}

void CFoliosetDocument::RenewStaleQuestionPages()
{
    boost::shared_ptr<IFoliosetRdf> rdf = GetRdf();
    if (!rdf)
        return;
    CAtlArray<PAGE_ID> pages;
    m_pPageListModel->GetPageIDs(pages);
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        boost::shared_ptr<CNotePageModel> model =
            boost::dynamic_pointer_cast<CNotePageModel>(m_pPageListModel->GetPageModel(pages[i]));
        // The graph's question no longer matches a page without one.
        if (!model || rdf->getQuestionFormat(model->GetPageUrn()).IsEmpty() || model->GetQuestionAnnotation())
            continue;
        // A page kept as stored keeps the GUID its file holds.
        if (model->IsKeptAsStored() || !model->setNewPageGuid(nullptr))
            continue;
        m_pPageListModel->SetNewPageGuid(model->getPageGuid(), pages[i]);
    }
}

HRESULT CFoliosetDocument::LoadPagesAndGroups(CFolderLoad& load, ILoadSaveProgressNotify* notify)
{
    for (size_t g = 0; g < load.groupTitles.GetCount(); ++g) {
        const CAtlString title = load.groupTitles[g].IsEmpty() ? CAtlString(L" ") : load.groupTitles[g];
        const tagGROUPID id = m_pGroupListModel->AddGroup(kAppend);
        boost::shared_ptr<IGroupModel> group = m_pGroupListModel->GetGroup(id);
        if (!group)
            continue;
        group->SetTitle(title);
        if (g < load.groupPages.GetCount() && load.groupPages[g]) {
            const CStringList& members = *load.groupPages[g];
            for (size_t i = 0; i < members.GetCount(); ++i) {
                if (IsAcceptablePageName(members[i]))
                    group->AddPage(members[i], kAppend);
            }
        }
        if (g < load.themes.GetCount() && !load.themes[g].IsEmpty())
            load.groupThemes.SetAt(id, load.themes[g]);
    }
    const size_t documentTheme = load.groupTitles.GetCount();
    if (documentTheme < load.themes.GetCount() && !load.themes[documentTheme].IsEmpty())
        load.groupThemes.SetAt(kAllGroups, load.themes[documentTheme]);

    // A page's theme goes with it, read or not: a page not read is saved
    // as its file holds it, under the theme it was stored with.
    const auto takeTheme = [&load](const PAGE_ID& name) {
        CAtlString theme;
        if (load.manifestPageThemes.Lookup(name, theme))
            load.pageThemes.SetAt(name, theme);
    };
    // Anything but a bare page file name, and a second mention of a page,
    // is passed over.
    std::set<std::wstring> loaded;
    std::vector<size_t> toRead;
    std::vector<std::string> files;
    for (size_t n = 0; n < load.pages.GetCount(); ++n) {
        const PAGE_ID& name = load.pages[n];
        if (name.IsEmpty() || !IsAcceptablePageName(name) || !loaded.insert(name.GetString()).second)
            continue;
        if (toRead.size() == m_MostPages) {
            ++m_PagesPastTheLimit;
            // Carried as they are by every writer; a page the lesson does
            // not hold has nothing to carry.
            if (m_WorkingDirectory.CreateFilePath(name).FileExists()) {
                m_PagesLeftOut.push_back(name);
                m_PagesLeftOutNames.insert(name.GetString());
                takeTheme(name);
            }
            continue;
        }
        toRead.push_back(n);
        files.push_back(m_WorkingDirectory.CreateFilePath(name).GetFilePathStringA_UTF8().GetString());
    }
    if (m_PagesPastTheLimit > 0) {
        qWarning("The lesson names %zu pages more than the %zu it opens with; they are left out",
                 m_PagesPastTheLimit, m_MostPages);
        m_bOpenedInPart = true;
    }
    // Parsing the page files takes as long as building the pages: it runs
    // on other threads, ahead of the pages built here.
    CPageFilePrefetch prefetch(files);
    bool replaced = false;
    for (size_t k = 0; k < toRead.size(); ++k) {
        const size_t n = toRead[k];
        PAGE_ID name = load.pages[n];
        const COrvelFilePath file = m_WorkingDirectory.CreateFilePath(name);
        boost::shared_ptr<CTemplateInfo> form(new CTemplateInfo(m_pTempFileManager.get()));
        size_t strokePoints = SIZE_MAX;
        boost::shared_ptr<TiXmlDocument> parsed = prefetch.Take(k, &strokePoints);
        const bool prefetched = parsed != nullptr;
        const HRESULT read = parsed ? form->ReadPageFromParsedSVGFile(file, *parsed, false, strokePoints)
                                    : form->ReadPageFromSVGFile(file, false);
        prefetch.Recycle(parsed);
        if (SUCCEEDED(read)) {
            load.readPages.insert(name.GetString());
            m_pPageListModel->AddPageFromTemplateInfo(kAppend, form, name, false, false);
            if (notify && notify->OnPageFinished(static_cast<unsigned>(n + 1)) == E_FAIL)
                return E_FAIL;
            takeTheme(name);
        } else if (!load.dropUnreadablePages) {
            const PageReadFailure cause = CauseOfFailedRead(load, name, file, *form, prefetched);
            m_UnreadablePages.push_back(name);
            m_UnreadableCauses.push_back(cause);
            m_pPageListModel->ReplacePage(name);
            boost::shared_ptr<INotePageController> controller = m_pPageListModel->GetPageController(name);
            if (IsPastTheLimits(cause)) {
                // A page this program will not read is still the teacher's:
                // its file stays in the working folder as it is, and the
                // lesson is not saved over the file it came from.
                m_bOpenedInPart = true;
                m_PagesKeptAsStored.insert(name.GetString());
                // Its stand-in refuses every change, objects and the page's own.
                if (auto standIn = boost::dynamic_pointer_cast<CNotePageModel>(m_pPageListModel->GetPageModel(name)))
                    standIn->KeepAsStored();
                takeTheme(name);
                if (controller)
                    controller->ClearDirty();
                if (notify && notify->OnPageFinished(static_cast<unsigned>(n + 1)) == E_FAIL)
                    return E_FAIL;
                continue;
            }
            if (controller)
                controller->SetDirty(true);
            boost::shared_ptr<INotePageModel> model = m_pPageListModel->GetPageModel(name);
            if (model && controller && WriteStandInPage(*model, file)) {
                controller->ClearDirty();
                SetManifestDirty(true);
            } else if (boost::shared_ptr<ICrashRecovery> writer = GetCrashRecovery()) {
                writer->WriteRecoveryPage(name);
            }
            // The folder's own files are written once, after the last page:
            // each of them lists every page.
            replaced = true;
            // A lesson of many missing pages is stopped as one of pages read.
            if (notify && notify->OnPageFinished(static_cast<unsigned>(n + 1)) == E_FAIL)
                return E_FAIL;
        }
    }
    if (replaced) {
        if (boost::shared_ptr<ICrashRecovery> writer = GetCrashRecovery())
            writer->WriteOutDocumentFiles();
        // After the write: writing the folder's files clears the flag.
        SetDirty(true);
    }
    return S_OK;
}

CFoliosetDocument::PageReadFailure CFoliosetDocument::CauseOfFailedRead(const CFolderLoad& load, const PAGE_ID& name,
                                                                        const COrvelFilePath& file,
                                                                        CTemplateInfo& form, bool prefetched)
{
    if (load.outside.count(name.GetString()))
        return PageReadFailure::OutsideTheLesson;
    const auto refused = m_EntriesNotUnpacked.find(name.GetString());
    if (refused != m_EntriesNotUnpacked.end())
        return refused->second;
    if (!file.FileExists() || file.GetFileSize() == 0)
        return PageReadFailure::Missing;
    // The page was parsed ahead: its own reader says why it was refused.
    if (prefetched)
        form.ReadPageFromSVGFile(file, false);
    switch (form.PassedLimit()) {
    case PageLimit::None:
        return PageReadFailure::Damaged;
    case PageLimit::StrokePoints:
    case PageLimit::PagePoints:
        return PageReadFailure::TooManyPoints;
    default:
        return PageReadFailure::TooLarge;
    }
}

void CFoliosetDocument::StandInForEntriesOutside(CFolderLoad& load)
{
    std::set<std::wstring> named;
    for (size_t n = 0; n < load.pages.GetCount(); ++n)
        named.insert(load.pages[n].GetString());
    std::map<std::wstring, CAtlString> standIns;
    unsigned next = 0;
    auto standInFor = [&](const CAtlString& entry) {
        auto found = standIns.find(entry.GetString());
        if (found != standIns.end())
            return found->second;
        // A page name neither the folder nor the manifest has.
        CAtlString name;
        do {
            name.Format(L"page%u.svg", next++);
        } while (named.count(name.GetString()) || m_WorkingDirectory.CreateFilePath(name).FileExists());
        named.insert(name.GetString());
        load.outside.insert(name.GetString());
        standIns[entry.GetString()] = name;
        return name;
    };
    for (size_t n = 0; n < load.pages.GetCount(); ++n) {
        if (LeavesTheLesson(load.pages[n]))
            load.pages[n] = standInFor(load.pages[n]);
    }
    for (size_t g = 0; g < load.groupPages.GetCount(); ++g) {
        if (!load.groupPages[g])
            continue;
        CStringList& members = *load.groupPages[g];
        for (size_t i = 0; i < members.GetCount(); ++i) {
            if (LeavesTheLesson(members[i]))
                members[i] = standInFor(members[i]);
        }
    }
}

bool CFoliosetDocument::WouldLoseLeftOutContent(const COrvelFilePath& target) const
{
    if (!m_bOpenedInPart || m_OpenedInPartFrom.IsEmptyPath() || target.IsEmptyPath())
        return false;
    if (target.GetFilePathString() == m_OpenedInPartFrom.GetFilePathString())
        return true;
    // The same file under another name (a link, another spelling of the path).
    struct stat from;
    struct stat to;
    return ::stat(m_OpenedInPartFrom.GetFilePathStringA_UTF8().GetString(), &from) == 0 &&
           ::stat(target.GetFilePathStringA_UTF8().GetString(), &to) == 0 && from.st_dev == to.st_dev &&
           from.st_ino == to.st_ino;
}

void CFoliosetDocument::MakeIdentifiersUnique(bool withResponseData)
{
    std::set<std::wstring> seen;
    CAtlArray<PAGE_ID> pages;
    m_pPageListModel->GetPageIDs(pages);
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        boost::shared_ptr<CNotePageModel> model =
            boost::dynamic_pointer_cast<CNotePageModel>(m_pPageListModel->GetPageModel(pages[i]));
        if (!model)
            continue;
        // Question and cover pages keep their GUIDs: the response graph
        // names them.
        const bool keeps = withResponseData && (model->HasQuestion() || model->HasQuestionCoverPage());
        if (!seen.insert(model->getPageGuid().GetString()).second && !keeps && !model->IsKeptAsStored() &&
            model->setNewPageGuid(nullptr)) {
            m_pPageListModel->SetNewPageGuid(model->getPageGuid(), pages[i]);
            seen.insert(model->getPageGuid().GetString());
        }
        if (withResponseData)
            continue;
        CAtlArray<CComPtr<IAnnotation4Base>> objects;
        model->GetAllAnnotations(objects);
        for (size_t k = 0; k < objects.GetCount(); ++k) {
            const CAtlString guid = GuidOf(objects[k]);
            if (guid.IsEmpty())
                continue;
            if (seen.insert(guid.GetString()).second)
                continue;
            CStringProp fresh(PROPID_GUID);
            fresh.m_value = GenUUID::NewId(L"annotation.");
            objects[k]->PutProperty(fresh);
            seen.insert(fresh.m_value.GetString());
        }
    }
}

void CFoliosetDocument::LoadDocumentFiles(const COrvelDirectoryPath& folder, CFolderLoad& load)
{
    CAtlArray<SaveAttachment> entries;
    for (size_t i = 0; i < load.attachmentRefs.GetCount(); ++i) {
        SaveAttachment entry;
        entry.href = load.attachmentRefs[i];
        if (i < load.attachmentDescriptions.GetCount())
            entry.description = load.attachmentDescriptions[i];
        entries.Add(entry);
    }
    COrvelDirectoryPath attachments = m_WorkingDirectory;
    attachments.AddDirectoryToPath(L"attachments");
    if (m_pAttachmentsController)
        m_pAttachmentsController->LoadFromManifest(attachments, entries);

    const COrvelFilePath settings = folder.CreateFilePath(L"settings.xml");
    if (settings.FileExists())
        m_AutoExportData.LoadFromFile(settings);

    const COrvelFilePath metadata = folder.CreateFilePath(L"metadata.xml");
    if (metadata.FileExists()) {
        // A file that does not parse would leave the document without its
        // metadata on the next save: the document's own stays then.
        boost::shared_ptr<TiXmlDocument> parsed(new TiXmlDocument());
        if (SUCCEEDED(TiXmlHelper::InitializeTiXmlDocumentFromFile(parsed, metadata)) && parsed->RootElement())
            m_pMetadataXml = parsed;
    }
}
