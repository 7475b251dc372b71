// The cell's XML and clipboard HTML.
#include "tablecell.h"

#include <memory>

#include "AnnProp.h"
#include "OrvelDrawImageHelper.h"
#include "SDImage.h"
#include "TextSpans.h"
#include "annotationhelper.h"
#include "createorvelxmlwriter.h"
#include "orvelfileutils.h"
#include "utf8utils.h"

namespace {

const PROPERTYID kPropTextModel = 25;

// A shrinking factor that leaves a side of no size alone.
float Shrink(float cell, float content)
{
    return content == 0.0f ? 1.0f : cell / content;
}

// The image address of a file path; absolute paths start with their own
// slash.
CAtlStringA FileAddress(const CAtlString& path)
{
    const CAtlStringA utf8 = MakeUTF8StringFromUnicodeString(path);
    CAtlStringA address;
    address.Format(utf8.GetLength() > 0 && utf8[0] == '/' ? "file://%s" : "file:///%s", utf8.GetString());
    return address;
}

} // namespace

HRESULT CTableCell::SaveToXML(XSAVE mode, IORVELXMLWriter* writer)
{
    if (writer == nullptr)
        return S_OK;
    writer->startElement("svg");
    writer->WriteTextAttribute("class", "cell");
    writer->WriteBOOLAttribute("st_cellshow", m_bShow);
    if (mode == XSAVE_SVGEXPORT) {
        SaveCellToHtml(writer);
    } else {
        SaveGemeotryToXML(writer);
        writer->startElement("st_cellset");
        m_format.SavePropertyToXML(writer);
        writer->endElement("st_cellset");
        if (m_content)
            m_content->SaveToXML(mode, writer, 0);
    }
    writer->endElement("svg");
    return S_OK;
}

HRESULT CTableCell::SaveGemeotryToXML(IORVELXMLWriter* writer)
{
    SetBoundingBoxBySeperator();
    if (writer == nullptr)
        return S_OK;
    writer->WriteFloatAttribute("x", m_fX);
    writer->WriteFloatAttribute("y", m_fY);
    writer->WriteFloatAttribute("width", m_fWidth);
    writer->WriteFloatAttribute("height", m_fHeight);
    return S_OK;
}

HRESULT CTableCell::SaveCellToHtml(IORVELXMLWriter* writer)
{
    if (writer == nullptr)
        return S_OK;
    writer->startElement("rect");
    SaveGemeotryToXML(writer);
    m_format.SaveBackroundFillToXML(writer, true);
    m_outline.SavePropertyToXML(writer);
    if (m_content)
        m_content->SaveToXML(XSAVE_SVGEXPORT, writer, 0);
    writer->endElement("rect");
    return S_OK;
}

void CTableCell::LoadPropertyFromXML(TiXmlElement* element)
{
    if (element != nullptr)
        m_format.LoadFromXML(element);
}

HRESULT CTableCell::SaveBrushToXML(IORVELXMLWriter* writer)
{
    return m_format.SaveBrushToXML(writer);
}

HRESULT CTableCell::WriteTextContentToHTML(IORVELXMLWriter* writer)
{
    if (writer == nullptr || !IsTextContent() || IsTextInShapeContent())
        return S_OK;
    const CFontInfo font = m_format.GetFont();
    CAtlArray<CAtlStringA> style;
    CAtlStringA item;
    item.Format("font-family:\"%s\"", MakeUTF8StringFromUnicodeString(font.m_strFace).GetString());
    style.Add(item);
    item.Format("font-size:%upt", font.m_fSize > 0.0f ? unsigned(font.m_fSize) : 0u);
    style.Add(item);
    style.Add(CAtlStringA("position:relative"));
    if (font.m_bSuperscript)
        style.Add(CAtlStringA("mso-text-raise:30%"));
    else if (font.m_bSubscript)
        style.Add(CAtlStringA("mso-text-raise:-25%"));
    writer->startElement("span");
    writer->WriteSemiColonSeperatedArrayAttribute("style", style);
    const char* styles[3] = {font.m_bBold ? "b" : nullptr, font.m_bItalic ? "i" : nullptr,
                             font.m_bUnderline ? "u" : nullptr};
    for (const char* style : styles) {
        if (style != nullptr)
            writer->startElement(style);
    }
    CTextPropertiesPtr model(kPropTextModel, nullptr);
    m_content->GetProperty(&model);
    std::unique_ptr<CTextProperties> text(model.m_value);
    if (text) {
        const CAtlString plain = text->GetPlainText();
        if (!plain.IsEmpty())
            writer->WriteElementValue(MakeUTF8StringFromUnicodeString(plain).GetString());
    }
    for (int i = 2; i >= 0; --i) {
        if (styles[i] != nullptr)
            writer->endElement(styles[i]);
    }
    writer->endElement("span");
    return S_OK;
}

HRESULT CTableCell::WriteNonTextContentToHTML(IORVELXMLWriter* writer)
{
    if (writer == nullptr || !m_content || (IsTextContent() && !IsTextInShapeContent()))
        return S_OK;
    writer->startElement("span");
    CAtlArray<CAtlStringA> style;
    style.Add(CAtlStringA("align:center"));
    style.Add(CAtlStringA("vertical-align:center"));
    writer->WriteSemiColonSeperatedArrayAttribute("style", style);

    float cx = 0, cy = 0, cw = 0, ch = 0;
    QueryBoundingBox(cx, cy, cw, ch);
    float left = 0, top = 0, right = 0, bottom = 0;
    m_content->get_RawPosition(&left, &top, &right, &bottom);
    float w = right - left, h = bottom - top;
    if (w > cw || h > ch) {
        const float sx = Shrink(cw, w), sy = Shrink(ch, h);
        float s = 1.0f;
        if (sx < sy)
            s = sx;
        else if (sy <= sx)
            s = sy;
        w *= s;
        h *= s;
    }
    const int width = int(w), height = int(h);
    boost::shared_ptr<SDImage> image = CAnnotationManipulator::CreateImageForAnnotation(m_content, width, height, false);
    const COrvelFilePath file = COrvelFilePath::CreateTempFileName(CAtlString(L".png"), CAtlString());
    const HRESULT saved = OrvelDrawImageHelper::OrvelDrawImageSave(image, file.GetFilePathString(), nullptr);

    writer->startElement("img");
    writer->WriteLongAttribute("width", width);
    writer->WriteLongAttribute("height", height);
    writer->WriteTextAttribute("src", FileAddress(file.GetFilePathString()).GetString());
    writer->endElement("img");
    writer->endElement("span");
    return saved;
}
