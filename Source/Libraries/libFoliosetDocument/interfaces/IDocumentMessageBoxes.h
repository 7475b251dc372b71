// The questions and notices a document asks its parent (the main window)
// to show. Answers follow the message-box codes: 6 yes, 7 yes to all (in
// the four-button question), 2 no or cancel, 3 cancel the rest.
#pragma once

#include "AtlString.h"

class IDocumentMessageBoxes
{
public:
    virtual ~IDocumentMessageBoxes() {}

    // "Could not add the attachment into your Folioset file. ..."
    virtual int MessageBoxAttachmentFailed() = 0;
    // "The attachment name is too long. Please use a shorter name."
    virtual int MessageBoxAttachmentNameTooLong() = 0;
    // "The file or shortcut you are trying to attach no longer exists."
    virtual int MessageBoxAttachBadShortcut() = 0;
    // A program file: "Copy Anyway" (6) or "Cancel" (2).
    virtual int MessageBoxAttachEXE(const CAtlString& name) = 0;
    // Overwrite a duplicate: Yes (6), No (2); when several files are left,
    // also Yes to All (7) and Cancel (3).
    virtual int MessageBoxDuplicateAttachment(const CAtlString& name, bool several) = 0;
};
