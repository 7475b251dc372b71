// A laid-out text line of the capture tool: a bulleted paragraph read back
// from the editor gets its bullet run even where one is already there.
#pragma once

#include "TextSpans.h"

namespace capture {

class CSpanLines : public ::CSpanLines
{
public:
    // A middle-dot "Symbol" run of the line's largest size before its runs;
    // left-aligned horizontal text moves to start at twice that size. A
    // line without runs is left as it is.
    void InsertBulletAtStart(LINEJUSTIFICATION justification, bool vertical)
    {
        InsertBullet(justification, vertical);
    }
};

} // namespace capture
