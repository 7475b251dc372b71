// A laid-out text line of the capture tool: a bulleted paragraph read back
// from the editor gets its bullet run even where one is already there.
#pragma once

#include "TextSpans.h"

namespace capture {

// A middle-dot "Symbol" run of the line's largest size before its runs;
// left-aligned horizontal text moves to start at twice that size. A line
// without runs is left as it is. The capture registration has the paragraph
// reader use this.
inline void InsertBulletAtStart(::CSpanLines& line, LINEJUSTIFICATION justification, bool vertical)
{
    line.InsertBullet(justification, vertical);
}

class CSpanLines : public ::CSpanLines
{
public:
    void InsertBulletAtStart(LINEJUSTIFICATION justification, bool vertical)
    {
        capture::InsertBulletAtStart(*this, justification, vertical);
    }
};

} // namespace capture
