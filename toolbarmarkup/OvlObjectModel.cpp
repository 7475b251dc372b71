/*
 * Turns XML elements into model objects and back. CreateOvlObject looks the element's name up in a
 * table, builds the matching model and fills it through Initialize, which calls the virtual
 * loaders. GetXmlElement goes the other way, asking the model for its name and then calling the
 * virtual savers. The loaders and savers here are empty, so a model overrides only those it has
 * data for.
 */
#include "OvlObjectModel.h"

#include "OvlAnnotationModel.h"
#include "OvlButtonGroupModel.h"
#include "OvlButtonModel.h"
#include "OvlCheckboxModel.h"
#include "OvlDialogModel.h"
#include "OvlDocumentModel.h"
#include "OvlFlowPanelModel.h"
#include "OvlImageModel.h"
#include "OvlMenuModel.h"
#include "OvlPanelModel.h"
#include "OvlScrollingToolbarModel.h"
#include "OvlSeparatorModel.h"
#include "OvlStateGroupModel.h"
#include "OvlStateModel.h"
#include "OvlTextModel.h"
#include "OvlToggleButtonModel.h"
#include "OvlToolPalettePanelModel.h"
#include "OvlToolbarCustomizationDialogModel.h"
#include "OvlToolbarModel.h"
#include "OvlTrigger.h"
#include "OvlWindowModel.h"

#include "TiXmlCondenseWhiteSpaceScope.h"
#include "UnixWinEmul.h"
#include "XMLHelper.h"
#include "xmlgetfromnode.h"

#include <tinyxml.h>

#include <strings.h>

namespace {

// Gives every model class a creator with the same signature, so that the table can hold plain
// function pointers. The caller owns the raw pointer returned.
template <class Model>
OvlObjectModel* make()
{
    return new Model();
}

struct ElementKind {
    // Has to agree, apart from case, with what the model's GetXmlElementName returns; otherwise a
    // saved element would not be recognised when read back.
    const char* name;
    OvlObjectModel* (*create)();
};

// Compared in this order; the first match wins.
const ElementKind kElementKinds[] = {
    {"Trigger", make<OvlTrigger>},
    {"Image", make<OvlImageModel>},
    {"ToggleButton", make<OvlToggleButtonModel>},
    {"Button", make<OvlButtonModel>},
    {"Annotation", make<OvlAnnotationModel>},
    {"Text", make<OvlTextModel>},
    {"Separator", make<OvlSeparatorModel>},
    {"Window", make<OvlWindowModel>},
    {"Toolbar", make<OvlToolbarModel>},
    {"ScrollingToolbar", make<OvlScrollingToolbarModel>},
    {"OVLDocument", make<OvlDocumentModel>},
    {"Panel", make<OvlPanelModel>},
    {"FlowPanel", make<OvlFlowPanelModel>},
    {"ButtonGroup", make<OvlButtonGroupModel>},
    {"State", make<OvlStateModel>},
    {"StateGroup", make<OvlStateGroupModel>},
    {"Menu", make<OvlMenuModel>},
    {"ToolPalettePanel", make<OvlToolPalettePanelModel>},
    {"ToolbarCustomizationDialog", make<OvlToolbarCustomizationDialogModel>},
    {"Dialog", make<OvlDialogModel>},
    {"Checkbox", make<OvlCheckboxModel>},
};

} // namespace

OvlObjectModel::~OvlObjectModel() = default;

bool OvlObjectModel::Initialize(const TiXmlElement* element)
{
    bool ok = true;
    LoadAttributesFromXmlElement(element, ok);
    // Children are loaded even if the attributes have already cleared the flag, so a false result
    // can still leave a filled model.
    LoadChildrenFromXmlElement(element, ok);
    return ok;
}

boost::shared_ptr<TiXmlElement> OvlObjectModel::GetXmlElement() const
{
    // The shared pointer owns the element. To place it in a TinyXML tree, insert a copy:
    // LinkEndChild would take ownership as well, and the element would be deleted twice.
    boost::shared_ptr<TiXmlElement> element(new TiXmlElement(GetXmlElementName().GetString()));
    SaveAttributesToXmlElement(element);
    SaveChildrenToXmlElement(element);
    return element;
}

CAtlStringA OvlObjectModel::GetXmlElementString() const
{
    CAtlStringA text;
    // The temporary element lives until this statement ends, so the raw pointer is valid for the
    // call.
    CXMLElementReader::GetNodeXML(GetXmlElement().get(), text);
    return text;
}

void OvlObjectModel::SaveAttributesToXmlElement(const boost::shared_ptr<TiXmlElement>&) const {}

void OvlObjectModel::LoadAttributesFromXmlElement(const TiXmlElement*, bool&) {}

void OvlObjectModel::SaveChildrenToXmlElement(const boost::shared_ptr<TiXmlElement>&) const {}

void OvlObjectModel::LoadChildrenFromXmlElement(const TiXmlElement*, bool&) {}

boost::shared_ptr<OvlObjectModel> OvlObjectModel::CreateOvlObject(const TiXmlElement* element)
{
    if (!element)
        return boost::shared_ptr<OvlObjectModel>();
    const char* name = element->Value();
    for (const ElementKind& kind : kElementKinds) {
        // Compares whole names without case: "toolbar" finds "Toolbar" but never
        // "ScrollingToolbar".
        if (strcasecmp(name, kind.name) != 0)
            continue;
        boost::shared_ptr<OvlObjectModel> model(kind.create());
        // A fault inside the element stays with the element.
        model->Initialize(element);
        // Returned even when Initialize reported false, so an "Image" without a source still
        // yields a model.
        return model;
    }
    ATLTRACE("OvlObjectModel::CreateOvlObect: %s not recognized\n", name);
    return boost::shared_ptr<OvlObjectModel>();
}

boost::shared_ptr<OvlObjectModel> OvlObjectModel::CreateOvlObject(const CAtlStringA& text)
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    HRESULT hr;
    {
        // The helper parses without condensing white space and would leave
        // that mode on for every later parse in the process.
        TiXmlCondenseWhiteSpaceScope keepMode;
        hr = TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.GetString());
    }
    // A broken text may leave a half-read element behind; it is not used.
    if (FAILED(hr))
        return boost::shared_ptr<OvlObjectModel>();
    // Only the first top-level element counts, and a text without one gives an empty pointer. The
    // document is destroyed on return, so a model's loaders must not keep pointers into it.
    return CreateOvlObject(document->FirstChildElement());
}
