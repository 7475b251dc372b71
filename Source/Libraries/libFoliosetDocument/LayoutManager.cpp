#include "LayoutManager.h"

#include <QGuiApplication>

#include "SDStringFormat.h"

bool CLayoutManager::IsRightToLeftGUI()
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft;
}

void CLayoutManager::AdjustTargetRecAccordingtoCurrentGUILang(RectF& target, const CRect& within)
{
    if (!IsRightToLeftGUI())
        return;
    target.X = static_cast<float>(within.left + within.right) - target.X - target.Width;
}

boost::shared_ptr<SDStringFormat> CLayoutManager::GetStringFormat()
{
    boost::shared_ptr<SDStringFormat> format(new SDStringFormat(SDSFTypeGenericDefault));
    format->SetAlignment(SDStringAlignmentNear);
    if (IsRightToLeftGUI())
        format->SetFormatFlags(SDStringFormatFlagsDirectionRightToLeft);
    return format;
}
