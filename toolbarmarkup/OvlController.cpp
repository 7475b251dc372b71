/*
 * Gives neutral defaults, so a derived controller must supply only GetStringForAlias, and callers
 * must expect an empty path or image.
 */
#include "OvlController.h"

#include "SDImage.h"

OvlController::~OvlController() = default;

void OvlController::OnTrigger(OvlWidgetView*, const boost::shared_ptr<OvlTrigger>&,
                              const boost::shared_ptr<OvlEvent>&)
{
}

CAtlString OvlController::GetApplicationPath()
{
    return CAtlString();
}

boost::shared_ptr<SDImage> OvlController::GetImageResource(const CAtlString&)
{
    return boost::shared_ptr<SDImage>();
}
