#include "OvlSeparatorModel.h"

#include "OvlCommonStrings.h"

const CAtlStringA OvlSeparatorModel::ELEMENT_NAME("Separator");

namespace {

// The id by which triggers address the host window.
const wchar_t* const kNativeWindowId = L"NativeWindow";

} // namespace

OvlSeparatorModel::OvlSeparatorModel()
{
    SetLabel(CAtlString(L"Separator"));
    AddTrigger(TRIGGER_MOUSE_DRAG, CAtlString(kNativeWindowId), OvlCommand::csStartDnd);
}

OvlSeparatorModel::~OvlSeparatorModel() = default;

void OvlSeparatorModel::SaveChildrenToXmlElement(const boost::shared_ptr<TiXmlElement>&) const {}

CAtlStringA OvlSeparatorModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}
