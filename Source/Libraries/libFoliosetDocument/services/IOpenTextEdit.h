// A text edit still open in its editor on a page: what is typed there reaches
// the page only when the edit ends. The whiteboard layer registers it with
// the crash-recovery writer, which lends the page the editor's text while it
// writes the page, so that a crash during typing keeps what was typed.
#pragma once

#include <functional>

#include "DocumentTypes.h"

class IOpenTextEdit
{
public:
    virtual ~IOpenTextEdit() {}

    // The page the edit is on; empty when no edit is open.
    virtual PAGE_ID EditedPage() const = 0;
    // Runs write with the editor's text in the edited object, then puts the
    // object back as the open edit holds it: no undo record, and the editor,
    // its caret and its selection stay as they are.
    virtual void WriteWithLiveText(const std::function<void()>& write) = 0;
};
