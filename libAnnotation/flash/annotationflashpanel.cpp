#include "annotationflashpanel.h"

#include <string>

#include <tinyxml.h>

#include "AnnotationFactory.h"
#include "GenPtr.h"
#include "IAnnotationResource.h"
#include "IFlashInterface.h"
#include "IFlashPanelCallback.h"
#include "IMessageHostComponent.h"
#include "ITempFileManager.h"
#include "Preference.h"
#include "SDBitmap.h"
#include "calculatesizeofflashmovie.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

namespace {

const PROPERTYID kPropPanelData = 77;
const PROPERTYID kPropPanelState = 78;
const wchar_t kPreferenceKey[] = L"Software\\Orvel Technologies\\Folioset Software";
const wchar_t kGraphStyleName[] = L"TallixGraphStyle";
// setgraphstyle(" ... ")
const int kGraphStylePrefix = 15;

CAtlString g_translations(L"<d/>");

std::string Utf8(const CAtlString& text)
{
    return std::string(MakeUTF8StringFromUnicodeString(text).GetString());
}

CAtlString Wide(const char* text)
{
    return text != nullptr ? MakeWideStringFromUTF8String(CAtlStringA(text)) : CAtlString();
}

// Markup characters of a plain text escaped, so the text cannot change
// the message it is put in.
CAtlString Escaped(const CAtlString& text)
{
    std::string escaped;
    TiXmlBase::EncodeString(Utf8(text), &escaped);
    return Wide(escaped.c_str());
}

// Whether the markup is the one element of that name, holding elements.
bool IsOneElementWithChildren(const std::string& markup, const char* name)
{
    TiXmlDocument document;
    document.Parse(markup.c_str());
    const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
    return root != nullptr && root->ValueStr() == name && root->NextSiblingElement() == nullptr &&
           root->NextSibling() == nullptr && root->FirstChildElement() != nullptr;
}

// Whether the text, put unescaped inside the element of that name, gives
// that one element with the text's markup as its children: only then may
// it go into a message without making it unreadable.
bool FitsInside(const char* name, const CAtlString& text)
{
    if (text.IsEmpty())
        return false;
    return IsOneElementWithChildren(std::string("<") + name + ">" + Utf8(text) + "</" + name + ">", name);
}

// The data as the page writer writes it inside "paneldata" (it drops what
// XML cannot hold), or empty when that would not read back as one element.
CAtlStringA PanelDataMarkup(const CAtlString& data)
{
    CComPtr<IORVELXMLWriter> scratch;
    if (data.IsEmpty() || FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&scratch)) || !scratch)
        return CAtlStringA();
    scratch->startElement("paneldata");
    scratch->WriteElementContents(Utf8(data).c_str());
    scratch->endElement("paneldata");
    const CAtlStringA markup = scratch->get_output();
    return IsOneElementWithChildren(markup.GetString(), "paneldata") ? markup : CAtlStringA();
}

} // namespace

CoAnnotationFlashPanel::CoAnnotationFlashPanel(ITempFileManager* manager)
    : CoAnnotationFlash(manager, ANNOTATION_FLASHPANEL),
      m_pCallback(nullptr),
      m_panelState(L"start"),
      m_bInitialised(false),
      m_messageListener(-1)
{
}

CoAnnotationFlashPanel::~CoAnnotationFlashPanel()
{
    // The base's destructor can only reach its own listeners.
    removeAnnotationFlashListeners();
    m_pCallback = nullptr;
}

bool CoAnnotationFlashPanel::RegisterWithFactory()
{
    return CAnnotationFactory::RegisterKind(
        ANNOTATION_FLASHPANEL,
        [](ITempFileManager* manager) -> IAnnotation4Base* { return new CoAnnotationFlashPanel(manager); });
}

void CoAnnotationFlashPanel::SetFlashPanelTranslationXML(CAtlString const& dictionary)
{
    g_translations = dictionary;
}

const CAtlString& CoAnnotationFlashPanel::GetFlashPanelTranslationXML()
{
    return g_translations;
}

HRESULT CoAnnotationFlashPanel::QueryInterface(const _GUID& riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    if (riid == UUID_IFlashPanel) {
        *ppvObject = static_cast<IFlashPanel*>(this);
        AddRef();
        return S_OK;
    }
    return CoAnnotationFlash::QueryInterface(riid, ppvObject);
}

ANNOTATION_ID CoAnnotationFlashPanel::OwnId()
{
    return m_annotationID;
}

// ---------------------------------------------------------------------------
// Variables and the call-back

void CoAnnotationFlashPanel::RegisterFlashPanelCallback(IFlashPanelCallback* callback)
{
    m_pCallback = callback;
    if (callback != nullptr)
        SendEverything();
}

void CoAnnotationFlashPanel::SetPanelVariable(CAtlString const& name, CAtlString const& value)
{
    CAtlString old;
    if (m_variables.Lookup(name, old) && old == value)
        return;
    m_variables.SetAt(name, value);
    CComPtr<IORVELXMLWriter> writer;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)) || !writer)
        return;
    writer->startElement("variables");
    writer->startElement("variable");
    writer->WriteTextAttribute("name", Utf8(name).c_str());
    writer->WriteTextAttribute("value", Utf8(value).c_str());
    writer->endElement("variable");
    writer->endElement("variables");
    SendToMovie(MakeWideStringFromUTF8String(writer->get_output()));
}

CAtlString CoAnnotationFlashPanel::GetPanelVariable(CAtlString const& name)
{
    CAtlString value;
    m_variables.Lookup(name, value);
    return value;
}

void CoAnnotationFlashPanel::GetVariablesFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return;
    for (TiXmlElement* variable = element->FirstChildElement("variable"); variable != nullptr;
         variable = variable->NextSiblingElement("variable")) {
        const CAtlString name = Wide(variable->Attribute("name"));
        if (name.IsEmpty())
            continue;
        const CAtlString value = Wide(variable->Attribute("value"));
        CAtlString old;
        m_variables.Lookup(name, old);
        m_variables.SetAt(name, value);
        if (m_pCallback != nullptr)
            m_pCallback->OnPanelVariableChanged(OwnId(), name, old, value);
    }
}

void CoAnnotationFlashPanel::SendVariablesToXMLWriter(IORVELXMLWriter* writer)
{
    if (writer == nullptr)
        return;
    writer->startElement("variables");
    POSITION position = m_variables.GetStartPosition();
    while (position != nullptr) {
        CAtlString name, value;
        m_variables.GetNextAssoc(position, name, value);
        writer->startElement("variable");
        writer->WriteTextAttribute("name", Utf8(name).c_str());
        writer->WriteTextAttribute("value", Utf8(value).c_str());
        writer->endElement("variable");
    }
    writer->endElement("variables");
}

// ---------------------------------------------------------------------------
// Messages to the movie

void CoAnnotationFlashPanel::SendToMovie(CAtlString const& text)
{
    if (m_pFlash != nullptr)
        m_pFlash->OnSendHostMessage(text);
}

void CoAnnotationFlashPanel::SendVariablesToFlashPanel()
{
    CComPtr<IORVELXMLWriter> writer;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)) || !writer)
        return;
    SendVariablesToXMLWriter(writer);
    SendToMovie(MakeWideStringFromUTF8String(writer->get_output()));
}

void CoAnnotationFlashPanel::SendCurrentStateToFlashPanel()
{
    if (!m_panelState.IsEmpty())
        SendToMovie(CAtlString(L"<panelstate>") + Escaped(m_panelState) + L"</panelstate>");
}

void CoAnnotationFlashPanel::SendCurrentDataToFlashPanel()
{
    if (FitsInside("paneldata", m_panelData))
        SendToMovie(CAtlString(L"<paneldata>") + m_panelData + L"</paneldata>");
}

void CoAnnotationFlashPanel::SendTranslationsToFlashPanel()
{
    if (FitsInside("translations", g_translations))
        SendToMovie(CAtlString(L"<translations>") + g_translations + L"</translations>");
}

void CoAnnotationFlashPanel::SendGraphStyleToFlashPanel()
{
    const CAtlString style = GetPreferenceString(PREFERENCE_SCOPE_USER, CAtlString(kPreferenceKey),
                                                 CAtlString(kGraphStyleName), CAtlString(L"pie"), nullptr);
    SendToMovie(CAtlString(L"<graphstyle>") + Escaped(style) + L"</graphstyle>");
}

void CoAnnotationFlashPanel::SendEverything()
{
    SendVariablesToFlashPanel();
    SendCurrentStateToFlashPanel();
    SendCurrentDataToFlashPanel();
    SendTranslationsToFlashPanel();
    SendGraphStyleToFlashPanel();
}

// ---------------------------------------------------------------------------
// Messages from the movie

void CoAnnotationFlashPanel::OnFlashMessageHandler(int id, CAtlString text)
{
    if (id != m_enhancedFlashId)
        return;
    TiXmlDocument document;
    document.Parse(Utf8(text).c_str());
    TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
    if (root == nullptr)
        return;
    if (root->ValueStr() == "variables") {
        GetVariablesFromXML(root);
        return;
    }
    if (root->ValueStr() != "votecommand")
        return;
    const CAtlString command = Wide(root->Attribute("command"));
    if (command == L"getinitialstate") {
        SendEverything();
        m_bInitialised = true;
        return;
    }
    // setgraphstyle("name"): at least the opening and closing parts.
    if (command.GetLength() >= kGraphStylePrefix + 2 && command.Left(kGraphStylePrefix) == L"setgraphstyle(\"" &&
        command.Right(2) == L"\")") {
        const CAtlString style = command.Mid(kGraphStylePrefix, command.GetLength() - kGraphStylePrefix - 2);
        WritePreferenceString(PREFERENCE_SCOPE_USER, CAtlString(kPreferenceKey), CAtlString(kGraphStyleName), style);
        return;
    }
    if (m_pCallback != nullptr)
        m_pCallback->OnPanelCommand(OwnId(), command);
}

void CoAnnotationFlashPanel::addAnnotationFlashListeners()
{
    if (IMessageHostComponent* messages = FindComponent<IMessageHostComponent>(MESSAGE_HOST_GUID))
        m_messageListener = messages->addonSendFlashMessageListener(
            [this](int id, CAtlString const text) { OnFlashMessageHandler(id, text); });
    CoAnnotationFlash::addAnnotationFlashListeners();
}

void CoAnnotationFlashPanel::removeAnnotationFlashListeners()
{
    if (m_messageListener >= 0)
        if (IMessageHostComponent* messages = FindComponent<IMessageHostComponent>(MESSAGE_HOST_GUID))
            messages->removeonSendFlashMessageListener(m_messageListener);
    m_messageListener = -1;
    CoAnnotationFlash::removeAnnotationFlashListeners();
}

// ---------------------------------------------------------------------------
// Properties, drawing, scope

HRESULT CoAnnotationFlashPanel::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    if (property->m_propertyID == kPropPanelData || property->m_propertyID == kPropPanelState) {
        CStringProp* asString = PropAs<CStringProp>(property);
        if (asString == nullptr)
            return E_INVALIDARG;
        asString->m_value = property->m_propertyID == kPropPanelData ? m_panelData : m_panelState;
        return S_OK;
    }
    return CoAnnotationFlash::GetProperty(property);
}

HRESULT CoAnnotationFlashPanel::StoreProperty(const CAnnProp& property)
{
    if (property.m_propertyID == kPropPanelData || property.m_propertyID == kPropPanelState) {
        const CStringProp* asString = PropAs<CStringProp>(property);
        if (asString == nullptr)
            return E_INVALIDARG;
        if (property.m_propertyID == kPropPanelData) {
            m_panelData = asString->m_value;
            SendCurrentDataToFlashPanel();
        } else {
            m_panelState = asString->m_value;
            SendCurrentStateToFlashPanel();
        }
        return S_OK;
    }
    return CoAnnotationFlash::StoreProperty(property);
}

HRESULT CoAnnotationFlashPanel::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF clip, bool force, float zoom)
{
    if (!m_bInitialised && !force)
        return S_OK;
    return CoAnnotationFlash::DrawAnnotation(gc, clip, force, zoom);
}

boost::shared_ptr<SDBitmap> CoAnnotationFlashPanel::GetGenericFlashBMP()
{
    if (!pAnnotationResource_G)
        return boost::shared_ptr<SDBitmap>();
    boost::shared_ptr<SDBitmap> picture;
    if (m_pFlash != nullptr)
        picture = boost::dynamic_pointer_cast<SDBitmap>(pAnnotationResource_G->GetFlashBitmap());
    if (!picture)
        picture = boost::dynamic_pointer_cast<SDBitmap>(pAnnotationResource_G->GetTallixFlashBitmap());
    return picture;
}

void CoAnnotationFlashPanel::GoingOutOfScope()
{
    CoAnnotationFlash::GoingOutOfScope();
    m_pCallback = nullptr;
}

// ---------------------------------------------------------------------------
// Page-file form

HRESULT CoAnnotationFlashPanel::SaveElementToXML(XSAVE mode, IORVELXMLWriter* writer)
{
    StartElementXML(mode, writer, "flashpanel");
    writer->WriteTextAttribute("paneltype", Utf8(m_panelType).c_str());
    writer->WriteTextAttribute("panelstate", Utf8(m_panelState).c_str());
    // The data goes in as markup; data that is not well-formed would make
    // the whole page unreadable and is left out.
    const CAtlStringA data = PanelDataMarkup(m_panelData);
    if (!data.IsEmpty())
        writer->WriteElementContents(data.GetString());
    const HRESULT hr = WriteORVELFlashStuff(writer);
    if (FAILED(hr))
        return hr;
    if (!m_variables.IsEmpty())
        SendVariablesToXMLWriter(writer);
    writer->endElement("flashpanel");
    return S_OK;
}

HRESULT CoAnnotationFlashPanel::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    LoadVoteXML(element);
    return CoAnnotationFlash::LoadFromXML(element);
}

HRESULT CoAnnotationFlashPanel::LoadVoteXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    if (TiXmlElement* data = element->FirstChildElement("paneldata"))
        if (TiXmlElement* first = data->FirstChildElement()) {
            CAtlStringA xml;
            if (SUCCEEDED(CXMLElementReader::GetNodeXML(first, xml)))
                m_panelData = MakeWideStringFromUTF8String(xml);
        }
    m_panelState = Wide(element->Attribute("panelstate"));
    if (m_panelState == L"livefeedback")
        m_panelState = L"results";
    m_panelType = Wide(element->Attribute("paneltype"));
    if (TiXmlElement* variables = element->FirstChildElement("variables"))
        GetVariablesFromXML(variables);
    return S_OK;
}

HRESULT CoAnnotationFlashPanel::LoadFileDataXML(TiXmlElement*)
{
    if (m_pTempFileManager == nullptr)
        return E_FAIL;
    COrvelFilePath movie;
    const HRESULT hr = m_pTempFileManager->CreateFlashPanel(m_panelType, movie);
    if (FAILED(hr))
        return hr;
    if (movie.IsEmptyPath())
        return E_FAIL;
    m_moviePath = movie;
    m_movieSize = CalculateSizeOfFlashMovie(movie);
    return S_OK;
}
