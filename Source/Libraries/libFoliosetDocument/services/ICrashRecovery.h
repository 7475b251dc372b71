// The writer that keeps a document's working folder current, so that the
// folder is at any time a whole copy of the document to recover from.
#pragma once

#include "DocumentTypes.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class IOpenTextEdit;

class ICrashRecovery
{
public:
    virtual ~ICrashRecovery() {}

    virtual HRESULT WriteRecoveryPage(PAGE_ID page) = 0;
    // Marks the page changed and writes it; compress asks for the pictures
    // as a save that keeps its lock refers to them.
    virtual HRESULT WriteRecoveryPageWhenSave(PAGE_ID page, bool compress) = 0;
    // Writes what the document marked changed of the manifest (with
    // metadata.xml and preview.png), the response metadata and the
    // assessment data; a failure code when a part could not be written.
    virtual HRESULT WriteOutDocumentFiles() = 0;
    // For a save whose working folder has no room: the page, and the
    // manifest with metadata.xml, written into another file or folder
    // under the names of this folder's. The folder's own files stay as
    // they were and count as not yet written.
    virtual HRESULT WritePageCopy(PAGE_ID /*page*/, bool /*compress*/, const COrvelFilePath& /*file*/)
    {
        return E_NOTIMPL;
    }
    virtual HRESULT WriteDocumentFilesInto(const COrvelDirectoryPath& /*folder*/) { return E_NOTIMPL; }
    virtual bool removeCrashRecoveryFolder() = 0;
    // The first "page%i.svg" (i below 100000) with no file in the folder;
    // empty when all exist.
    virtual PAGE_ID SuggestUniquePageID() = 0;
    virtual COrvelFilePath GetNameOfPageFile(PAGE_ID page) = 0;
    // The folder holds no more than the lesson's file: the start after a
    // crash does not offer it, until a change is written there.
    virtual void MarkSaved() {}
    // The text edit open on a page: the page is written with the editor's
    // text until the edit ends. The edit stays the caller's.
    virtual void SetOpenTextEdit(IOpenTextEdit* /*edit*/) {}
    virtual void OpenTextEditEnded(IOpenTextEdit* /*edit*/) {}
    // Text was typed or formatted in the open edit of the page: the page is
    // written a moment later, as after any other change.
    virtual void NoteOpenTextChanged(const PAGE_ID& /*page*/) {}
    // Students' answers came into the gradebook: it is written a moment
    // later, as after any other change.
    virtual void NoteAnswersTaken() {}
    // What the manifest lists besides the files changed (pages, groups,
    // themes, attachments): it is written with the next write, which never
    // puts it off for the teacher's pause.
    virtual void NoteLessonListingChanged() {}
    // A save of the document packs the folder: until it ends, the writer
    // writes nothing of its own accord (a page left or added, the write a
    // moment after a change), so that no file changes under the save; what
    // waited is written as soon as the save ends.
    virtual void SaveStarted() {}
    virtual void SaveEnded() {}
};

// The folder that holds the working folders of open documents, created
// (with any missing parent) when missing, readable by its owner only: the
// one set by the program, else "FoliosetCrashRecovery" below the program's
// temporary folder.
COrvelDirectoryPath GetCrashRecoveryBasePath();
// The program keeps documents where a later run looks for them after a
// crash: outside its own temporary folder, which is cleared. An empty path
// returns to the default.
void SetCrashRecoveryBasePath(const COrvelDirectoryPath& base);

// Creates a new, empty folder below base named "name", "name1", "name2" ...
// (the first that does not exist). Each try is one mkdir, so two documents
// never share a folder and a name planted there by someone else is passed
// over. Empty when no folder could be made, errno saying why: for a base
// that is not there, why the first missing folder of it could not be made.
COrvelDirectoryPath CreateUniqueWorkingFolder(const COrvelDirectoryPath& base, const CAtlString& name);
