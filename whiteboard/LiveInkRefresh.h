// Marks the repaints asked for while live ink is drawn over a page (the
// stroke or shape still being made, its guides): they leave the page's
// objects as they were, which the foreground layer's paint index relies
// on. Held for the time the repaint is asked for, on the GUI thread.
#pragma once

class CLiveInkRefresh
{
public:
    CLiveInkRefresh() { ++Depth(); }
    ~CLiveInkRefresh() { --Depth(); }
    CLiveInkRefresh(const CLiveInkRefresh&) = delete;
    CLiveInkRefresh& operator=(const CLiveInkRefresh&) = delete;

    static bool IsRaised() { return Depth() > 0; }

private:
    static int& Depth()
    {
        static thread_local int depth = 0;
        return depth;
    }
};
