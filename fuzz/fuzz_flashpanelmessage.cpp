// A response panel's movie sends the panel texts through the Flash bridge:
// the bytes are such a message. Whatever it holds, the panel must keep
// writing a page element that parses, and send its movie only texts whose
// markup is well-formed. The chart-style preference it may store goes to a
// settings folder of the harness's own.
#include "FuzzSupport.h"

#include "FlashCtrl.h"
#include "annotationflashpanel.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"

#include <tinyxml.h>

#include <QSettings>

#include <cstdlib>
#include <string>

namespace {

std::string temporary;

// Records what the panel sends its movie and checks each text parses.
class CCheckingContainer : public CFakeFlashContainer
{
public:
    explicit CCheckingContainer(IFlashAnnotation* owner) : CFakeFlashContainer(owner, 10) {}
    void OnSendHostMessage(CAtlString const& text) override
    {
        TiXmlDocument message;
        message.Parse(MakeUTF8StringFromUnicodeString(text).GetString());
        FuzzSupport::Check(!message.Error(), "a panel sent its movie a text that does not parse");
    }
};

class CFuzzedPanel : public CoAnnotationFlashPanel
{
public:
    CFuzzedPanel() : CoAnnotationFlashPanel(nullptr) { CreateFlashPlugin(); }
    HRESULT CreateFlashPlugin() override
    {
        if (m_pFlash == nullptr)
            m_pFlash = new CCheckingContainer(this);
        return S_OK;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    temporary = FuzzSupport::MakeTempFolder("fuzz-flashpanelmessage");
    setenv("TMPDIR", temporary.c_str(), 1);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(temporary));
    COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(CAtlString(temporary.c_str())));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CComPtr<CFuzzedPanel> panel;
    panel.Attach(new CFuzzedPanel());
    const CAtlString message = MakeWideStringFromUTF8String(CAtlStringA(text.c_str()));
    panel->OnFlashMessageHandler(panel->GetEnhancedFlashID(), message);
    // The message also stands as panel data and state, as a page may bring.
    panel->PutProperty(CStringProp(77, message));
    panel->PutProperty(CStringProp(78, message));
    panel->OnFlashMessageHandler(panel->GetEnhancedFlashID(), CAtlString(L"<votecommand command='getinitialstate'/>"));

    CComPtr<IORVELXMLWriter> writer;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)) || !writer)
        return 0;
    panel->SaveToXML(XSAVE(0), writer, 0);
    TiXmlDocument page;
    page.Parse(writer->get_output().GetString());
    FuzzSupport::Check(!page.Error(), "a panel wrote a page element that does not parse");
    return 0;
}
