// The document's side of crash recovery: the recovered state and name, and
// the binder id kept in the recovery folder.
#include "FoliosetDocument.h"

#include "CrashRecovery.h"
#include "CrashRecoveryFolders.h"
#include "FileManipulator.h"
#include "ICrashRecovery.h"
#include "utf8utils.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

const wchar_t kBinderIdFile[] = L"folioset_se_binder_id.txt";

} // namespace

void CFoliosetDocument::SetRecovered(bool recovered)
{
    m_bRecovered = recovered;
    CAtlString base = m_CurrentFileName.GetBaseFileName();
    if (!recovered && base.Find(L" (Recovered)") < 0)
        return;
    if (base.IsEmpty()) {
        // A document never saved takes the number of its recovery folder.
        base = m_WorkingDirectory.GetLastDirectoryName();
        base.Replace(L"Folioset", L"Untitled");
    }
    CAtlString folder =
        m_CurrentFileName.IsEmptyPath() ? CAtlString() : m_CurrentFileName.GetDirectoryPath().GetDirectoryPathString();
    while (!folder.IsEmpty() && folder[folder.GetLength() - 1] == L'/')
        folder = folder.Left(folder.GetLength() - 1);
    SetNewFileName(COrvelFilePath(folder + L"/" + base + m_CurrentFileName.GetFileExtension()));
}

void CFoliosetDocument::MarkWorkingFolderSaved()
{
    m_nSavedAnswers = AnswersTakenCount();
    if (m_bRecovered)
        return;
    if (boost::shared_ptr<ICrashRecovery> writer = GetCrashRecovery())
        writer->MarkSaved();
}

void CFoliosetDocument::NoteFileInUseInWorkingFolder()
{
    if (m_WorkingDirectory.IsEmptyPath())
        return;
    const std::string mark = m_WorkingDirectory.CreateFilePath(kReadOnlyCopyMarkName).GetFilePathStringA_UTF8().GetString();
    if (!m_bFileInUse) {
        ::unlink(mark.c_str());
        return;
    }
    if (FILE* file = std::fopen(mark.c_str(), "wb"))
        std::fclose(file);
}

void CFoliosetDocument::LessonListingChanged()
{
    if (m_bReadingFolder)
        return;
    if (boost::shared_ptr<ICrashRecovery> writer = GetCrashRecovery())
        writer->NoteLessonListingChanged();
}

bool CFoliosetDocument::WritePendingRecoveryChanges()
{
    auto* writer = dynamic_cast<CCrashRecovery*>(GetCrashRecovery().get());
    if (!writer || !writer->HasPendingWrite())
        return false;
    writer->WritePendingChanges();
    return true;
}

void CFoliosetDocument::OpenTextEditStarted(IOpenTextEdit* edit)
{
    if (boost::shared_ptr<ICrashRecovery> writer = GetCrashRecovery())
        writer->SetOpenTextEdit(edit);
}

void CFoliosetDocument::OpenTextEditEnded(IOpenTextEdit* edit)
{
    if (boost::shared_ptr<ICrashRecovery> writer = GetCrashRecovery())
        writer->OpenTextEditEnded(edit);
}

void CFoliosetDocument::NoteOpenTextChanged(const PAGE_ID& page)
{
    if (boost::shared_ptr<ICrashRecovery> writer = GetCrashRecovery())
        writer->NoteOpenTextChanged(page);
}

bool CFoliosetDocument::cleanRecoveryFolder()
{
    boost::shared_ptr<ICrashRecovery> writer = GetCrashRecovery();
    return writer && writer->removeCrashRecoveryFolder();
}

CAtlString CFoliosetDocument::GetCrashRecoveryBinderDocId()
{
    const COrvelFilePath file = m_WorkingDirectory.CreateFilePath(kBinderIdFile);
    CAtlStringA text;
    if (!file.FileExists() || FAILED(CFileManipulator::ReadAsciiFileIntoAsciiString(file, text, nullptr)))
        return CAtlString();
    return MakeWideStringFromUTF8String(text);
}

void CFoliosetDocument::SaveBinderDocId(CAtlString id)
{
    const CAtlStringA text = MakeUTF8StringFromUnicodeString(id);
    CFileManipulator::WriteAsciiStringToFile(m_WorkingDirectory.CreateFilePath(kBinderIdFile), text.GetString(),
                                             static_cast<unsigned long>(text.GetLength()));
}
