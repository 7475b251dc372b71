/*
 * Builds a new format on each call and reads the interface's direction then, so a format already
 * handed out keeps its own.
 */
#include "PageLabelFormat.h"

#include "CLayoutManager.h"
#include "SDStringFormat.h"

boost::shared_ptr<SDStringFormat> MakePageLabelFormat()
{
    boost::shared_ptr<SDStringFormat> format(new SDStringFormat(SDSFTypeGenericDefault));
    format->SetAlignment(SDStringAlignmentNear);
    if (CLayoutManager::IsRightToLeftGUI())
        format->SetFormatFlags(SDStringFormatFlagsDirectionRightToLeft);
    return format;
}
