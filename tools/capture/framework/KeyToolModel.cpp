#include "KeyToolModel.h"

#include "LayoutReading.h"

#include "xmlgetfromnode.h"

CKeyToolModel::CKeyToolModel(int size, int scan, int key, int keyModifier, CAtlString faceText, bool two,
                             unsigned long colour, unsigned short iconNumber, long tint, long fontSizeValue)
    : CToolModel(TOOL_KEY, size, tint), keyCode(scan ? 0 : key), scanCode(scan), modifier(keyModifier),
      icon(iconNumber), fontSize(static_cast<short>(fontSizeValue & 0xFFFF)), showTwo(two), textColor(colour),
      text(iconNumber ? CAtlString() : faceText), usesScanCode(scan != 0)
{
}

CKeyToolModel* CKeyToolModel::BuildModelFromNode(TiXmlElement* element)
{
    if (!element)
        return nullptr;
    using namespace layoutreading;
    Properties read = PropertiesOf(element);
    int ascii = ReadInt(element, "ASCII", 0);
    if (ascii != 0)
        read.content = CAtlString(static_cast<wchar_t>(ascii));
    // Without the attribute the text is red 0, green 0, blue 1.
    unsigned long colour = 0x010000;
    CXMLElementReader::GetColorAttributeFromNode(element, "TextColor", &colour);
    return new CKeyToolModel(read.size, ReadInt(element, "SC", 0), ReadInt(element, "VK", 0), ReadInt(element, "Modifier", 0),
                             read.content, ReadBool(element, "ShowTwo", false), colour,
                             static_cast<unsigned short>(ReadInt(element, "Icon", 0)), read.tint,
                             ReadInt(element, "FontSize", 0));
}

void CKeyToolModel::AddPropertiesToXML(CAtlString* out)
{
    CToolModel::AddPropertiesToXML(out);
    AppendAttribute(out, L"SC", static_cast<long>(scanCode));
    if (modifier != 0)
        AppendAttribute(out, L"Modifier", static_cast<long>(modifier));
    if (icon != 0)
        AppendAttribute(out, L"Icon", static_cast<long>(icon));
}
