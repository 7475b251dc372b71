// Test support: a layout model read from the text of a layout document.
#pragma once

#include "LayoutModel.h"

#include <tinyxml.h>

#include <memory>

inline std::unique_ptr<CLayoutModel> LayoutFromXml(const char* xml, bool swap = false)
{
    TiXmlDocument document;
    document.Parse(xml, nullptr, TIXML_ENCODING_UTF8);
    return std::unique_ptr<CLayoutModel>(CLayoutModel::BuildModelFromNode(document.RootElement(), swap));
}
