#include "MenuItemModel.h"

#include "LayoutReading.h"

#include "utf8utils.h"

CMenuItemModel::CMenuItemModel(int stringId) : StringID(stringId) {}

// The texts are kept as UTF-8 so that any label survives a save.
CMenuItemModel::CMenuItemModel(CAtlString label, CAtlString commandLine)
    : StringID(CUSTOM_ENTRY), Label(MakeUTF8StringFromUnicodeString(label)),
      CommandLine(MakeUTF8StringFromUnicodeString(commandLine))
{
}

CMenuItemModel* CMenuItemModel::BuildModelFromNode(TiXmlElement* element)
{
    if (!element)
        return nullptr;
    using namespace layoutreading;
    if (!ReadText(element, "StringID", CAtlString()).IsEmpty())
        return new CMenuItemModel(ReadInt(element, "StringID", 0));
    if (HasAttribute(element, "Label") && HasAttribute(element, "CommandLine"))
        return new CMenuItemModel(ReadText(element, "Label", CAtlString()), ReadText(element, "CommandLine", CAtlString()));
    return nullptr;
}

void CMenuItemModel::AddPropertiesToXML(CAtlString* out)
{
    if (StringID != CUSTOM_ENTRY) {
        AppendAttribute(out, L"StringID", static_cast<long>(StringID));
        return;
    }
    AppendAttribute(out, L"Label", MakeWideStringFromUTF8String(Label));
    AppendAttribute(out, L"CommandLine", MakeWideStringFromUTF8String(CommandLine));
}
