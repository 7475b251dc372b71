// What an in-place title editor does with an event it watches: leaving it
// and the keys that move on commit the text and close it; Escape only
// closes it.
#pragma once

class QEvent;

enum class LineEditorStep { None, CommitAndClose, Close };

LineEditorStep LineEditorStepFor(const QEvent* event);
