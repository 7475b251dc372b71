#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "AnnotationFactory.h"
#include "AnnotationTestSupport.h"
#include "FlashBridgeFakes.h"
#include "FlashObjectTestSupport.h"
#include "IFlashPanelCallback.h"
#include "Preference.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "TempFileManagerStub.h"
#include "annotationflashpanel.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"

using namespace flashobject;

namespace {

const PROPERTYID kPanelData = 77;
const PROPERTYID kPanelState = 78;
const wchar_t kKey[] = L"Software\\Orvel Technologies\\Folioset Software";
const wchar_t kStyle[] = L"TallixGraphStyle";

std::string Narrow(const CAtlString& text)
{
    return std::string(MakeUTF8StringFromUnicodeString(text).GetString());
}

// Hands out one movie for every panel type and remembers the type asked.
class CPanelFiles : public CFakeTempFileManager
{
public:
    HRESULT CreateFlashPanel(const CAtlString& name, COrvelFilePath& path) override
    {
        asked = Narrow(name);
        if (refuse)
            return E_FAIL;
        path = COrvelFilePath(CAtlString(L"/tmp/panels/vote.swf"));
        return S_OK;
    }
    std::string asked;
    bool refuse = false;
};

class CPanelCallback : public IFlashPanelCallback
{
public:
    void OnPanelCommand(ANNOTATION_ID panel, CAtlString const& command) override
    {
        calls.push_back("command " + std::to_string(panel) + " " + Narrow(command));
    }
    void OnPanelVariableChanged(ANNOTATION_ID panel, CAtlString const& name, CAtlString const& oldValue,
                                CAtlString const& newValue) override
    {
        calls.push_back("variable " + std::to_string(panel) + " " + Narrow(name) + " [" + Narrow(oldValue) + "] [" +
                        Narrow(newValue) + "]");
    }
    std::vector<std::string> calls;
};

// The panel with a logging container in place of the player.
class CTestedPanel : public CoAnnotationFlashPanel
{
public:
    CTestedPanel(std::shared_ptr<std::vector<std::string>> log, ITempFileManager* files)
        : CoAnnotationFlashPanel(files), m_log(log)
    {
    }
    HRESULT CreateFlashPlugin() override
    {
        if (container == nullptr) {
            container = new CLoggingContainer(this, m_log);
            m_pFlash = container;
        }
        return S_OK;
    }
    CLoggingContainer* container = nullptr;

private:
    std::shared_ptr<std::vector<std::string>> m_log;
};

class FlashPanelTest : public ::testing::Test
{
protected:
    FlashPanelTest() : log(std::make_shared<std::vector<std::string>>())
    {
        EnsureGuiApplication();
        unsigned long status = 0;
        savedStyle = GetPreferenceString(PREFERENCE_SCOPE_USER, kKey, kStyle, CAtlString(), &status);
        hadStyle = status == PREFERENCE_OK && !savedStyle.IsEmpty();
        DeletePreference(PREFERENCE_SCOPE_USER, kKey, kStyle);
        CoAnnotationFlashPanel::SetFlashPanelTranslationXML(CAtlString(L"<d/>"));
        panel.Attach(new CTestedPanel(log, &files));
        panel->CreateFlashPlugin();
    }
    ~FlashPanelTest() override
    {
        if (hadStyle)
            WritePreferenceString(PREFERENCE_SCOPE_USER, kKey, kStyle, savedStyle);
        else
            DeletePreference(PREFERENCE_SCOPE_USER, kKey, kStyle);
    }

    std::vector<std::string>& sent() { return panel->container->calls; }
    void Message(const char* text) { panel->OnFlashMessageHandler(panel->GetEnhancedFlashID(), CAtlString(text)); }
    HRESULT Load(const char* xml)
    {
        document.Clear();
        document.Parse(xml);
        return panel->LoadFromXML(document.RootElement());
    }
    std::string Saved()
    {
        CComPtr<IORVELXMLWriter> writer;
        IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
        EXPECT_EQ(S_OK, panel->SaveToXML(XSAVE(0), writer, 0));
        return writer->get_output().GetString();
    }

    CPanelFiles files;
    std::shared_ptr<std::vector<std::string>> log;
    CComPtr<CTestedPanel> panel;
    TiXmlDocument document;
    CAtlString savedStyle;
    bool hadStyle = false;
};

TEST_F(FlashPanelTest, ANewPanelStartsInTheStartStateAndCannotBeResized)
{
    EXPECT_EQ("start", Narrow(panel->GetPanelState()));
    EXPECT_EQ(ANNOTATION_FLASHPANEL, panel->GetAnnotationType());
    EXPECT_FALSE(panel->AllowResize());
    EXPECT_FALSE(panel->IsInitialised());
    EXPECT_EQ(-1, panel->GetMessageListener());

    CoAnnotationFlashPanel::RegisterWithFactory();
    CComPtr<IAnnotation4Base> made = CreateAnnotationObject(ANNOTATION_FLASHPANEL, nullptr);
    ASSERT_TRUE(made);
    EXPECT_TRUE(dynamic_cast<CoAnnotationFlashPanel*>(made.p));
    EXPECT_EQ(ANNOTATION_FLASHPANEL, made->GetAnnotationType());
}

TEST_F(FlashPanelTest, AnswersThePanelAndFlashInterfaces)
{
    for (const IID* iid : {&UUID_IFlashPanel, &UUID_IAnnotation4Base, &IID_IUnknown, &UUID_IAnnotation4ActiveContent,
                           &UUID_IFileBasedAnnotation, &UUID_IFlashAnnotation, &UUID_IDropTargetAnnotation}) {
        IUnknown* face = nullptr;
        EXPECT_EQ(S_OK, panel->QueryInterface(*iid, reinterpret_cast<void**>(&face)));
        ASSERT_NE(nullptr, face);
        face->Release();
    }
    void* none = nullptr;
    EXPECT_EQ(E_NOINTERFACE, panel->QueryInterface(UUID_IAnnotation4Table, &none));
    EXPECT_EQ(nullptr, none);
}

TEST_F(FlashPanelTest, AnElementLoadsItsTypeStateDataAndVariables)
{
    struct {
        const char* element;
        const char* state;
    } cases[] = {
        {"<flashpanel x='1' y='2' width='300' height='200' paneltype='votetitleblock' panelstate='livefeedback'/>",
         "results"},
        {"<flashpanel x='1' y='2' width='300' height='200' paneltype='votetitleblock' panelstate='question'/>",
         "question"},
        {"<flashpanel x='1' y='2' width='300' height='200' paneltype='votetitleblock'/>", ""},
    };
    for (const auto& c : cases) {
        CComPtr<CTestedPanel> loaded;
        loaded.Attach(new CTestedPanel(log, &files));
        TiXmlDocument element;
        element.Parse(c.element);
        EXPECT_EQ(S_OK, loaded->LoadFromXML(element.RootElement()));
        EXPECT_EQ(c.state, Narrow(loaded->GetPanelState()));
        EXPECT_EQ("votetitleblock", Narrow(loaded->GetPanelType()));
        EXPECT_EQ("votetitleblock", files.asked);
        EXPECT_EQ("/tmp/panels/vote.swf", Narrow(loaded->GetMoviePath().GetFilePathString()));
    }

    ASSERT_EQ(S_OK, Load("<flashpanel x='1' y='2' width='300' height='200' paneltype='quiz' panelstate='start'>"
                         "<paneldata><results count='2'><r v='a'/></results></paneldata>"
                         "<variables><variable name='QuizName' value='Birds'/><variable value='lost'/>"
                         "</variables></flashpanel>"));
    EXPECT_EQ("<results count=\"2\"><r v=\"a\"/></results>", Narrow(panel->GetPanelData()));
    EXPECT_EQ("Birds", Narrow(panel->GetPanelVariable(L"QuizName")));
    EXPECT_TRUE(panel->GetPanelVariable(L"").IsEmpty());

    // The working folder's refusal ends the load.
    files.refuse = true;
    EXPECT_EQ(E_FAIL, Load("<flashpanel x='1' y='2' width='300' height='200' paneltype='quiz'/>"));
}

TEST_F(FlashPanelTest, SavingWritesThePanelAndReloadsUnchanged)
{
    ASSERT_EQ(S_OK, Load("<flashpanel x='10' y='20' width='300' height='200' paneltype='quiz' panelstate='results'>"
                         "<paneldata><results count='2'/></paneldata>"
                         "<variables><variable name='QuizName' value='Birds &amp; bees'/></variables>"
                         "</flashpanel>"));
    const std::string xml = Saved();
    TiXmlDocument reread;
    reread.Parse(xml.c_str());
    ASSERT_FALSE(reread.Error()) << xml;
    TiXmlElement* root = reread.RootElement();
    EXPECT_STREQ("flashpanel", root->Value());
    EXPECT_STREQ("vote", root->Attribute("id"));
    EXPECT_STREQ("quiz", root->Attribute("paneltype"));
    EXPECT_STREQ("results", root->Attribute("panelstate"));
    ASSERT_NE(nullptr, root->FirstChildElement("paneldata"));
    EXPECT_NE(nullptr, root->FirstChildElement("paneldata")->FirstChildElement("results"));

    CComPtr<CTestedPanel> again;
    again.Attach(new CTestedPanel(log, &files));
    ASSERT_EQ(S_OK, again->LoadFromXML(root));
    EXPECT_EQ(Narrow(panel->GetPanelData()), Narrow(again->GetPanelData()));
    EXPECT_EQ("Birds & bees", Narrow(again->GetPanelVariable(L"QuizName")));
    EXPECT_EQ("results", Narrow(again->GetPanelState()));
}

TEST_F(FlashPanelTest, DataThatIsNotWellFormedIsLeftOutOfThePage)
{
    panel->PutProperty(CStringProp(kPanelData, CAtlString(L"<results><open></results>")));
    const std::string xml = Saved();
    TiXmlDocument reread;
    reread.Parse(xml.c_str());
    ASSERT_FALSE(reread.Error()) << xml;
    EXPECT_EQ(nullptr, reread.RootElement()->FirstChildElement("paneldata"));
    // Nor is it sent to the movie.
    EXPECT_TRUE(sent().empty());
}

TEST_F(FlashPanelTest, PropertiesReadAndSendDataAndState)
{
    panel->PutProperty(CStringProp(kPanelState, CAtlString(L"a<b")));
    panel->PutProperty(CStringProp(kPanelData, CAtlString(L"<r/>")));
    EXPECT_EQ(std::vector<std::string>({"<panelstate>a&lt;b</panelstate>", "<paneldata><r/></paneldata>"}), sent());
    CStringProp state(kPanelState, CAtlString());
    ASSERT_EQ(S_OK, panel->GetProperty(&state));
    EXPECT_EQ("a<b", Narrow(state.m_value));
    CStringProp data(kPanelData, CAtlString());
    ASSERT_EQ(S_OK, panel->GetProperty(&data));
    EXPECT_EQ("<r/>", Narrow(data.m_value));
}

TEST_F(FlashPanelTest, SettingAVariableSendsOnlyAChange)
{
    panel->SetPanelVariable(L"QuizName", L"Birds");
    panel->SetPanelVariable(L"QuizName", L"Birds");
    panel->SetPanelVariable(L"QuizName", L"Fish");
    ASSERT_EQ(2u, sent().size());
    EXPECT_EQ("<variables><variable name=\"QuizName\" value=\"Birds\"/></variables>", sent()[0]);
    EXPECT_EQ("<variables><variable name=\"QuizName\" value=\"Fish\"/></variables>", sent()[1]);
    EXPECT_EQ("Fish", Narrow(panel->GetPanelVariable(L"QuizName")));
}

TEST_F(FlashPanelTest, RegisteringTheCallbackAndTheInitialStateSendEverythingInOrder)
{
    CPanelCallback callback;
    panel->RegisterFlashPanelCallback(&callback);
    const std::vector<std::string> everything = {"<variables/>", "<panelstate>start</panelstate>",
                                                 "<translations><d/></translations>", "<graphstyle>pie</graphstyle>"};
    EXPECT_EQ(everything, sent());

    sent().clear();
    panel->RegisterFlashPanelCallback(nullptr);
    EXPECT_TRUE(sent().empty());

    Message("<votecommand command='getinitialstate'/>");
    EXPECT_EQ(everything, sent());
    EXPECT_TRUE(panel->IsInitialised());
}

TEST_F(FlashPanelTest, MessagesOfTheMovieReachTheCallbackOrTheChartStyle)
{
    CPanelCallback callback;
    panel->RegisterFlashPanelCallback(&callback);
    sent().clear();
    CLongProp idProp(PROPID_ANNOTATIONID);
    panel->GetProperty(&idProp);
    const std::string own = std::to_string(idProp.m_value);
    struct {
        const char* message;
        std::vector<std::string> calls;
    } cases[] = {
        {"<votecommand command='startvote'/>", {"command " + own + " startvote"}},
        {"<votecommand command='setgraphstyle(&quot;bar&quot;)'/>", {}},
        // Too short to hold a style name: an ordinary command.
        {"<votecommand command='setgraphstyle(&quot;'/>", {"command " + own + " setgraphstyle(\""}},
        {"<variables><variable name='Q' value='1'/><variable name='Q' value='1'/></variables>",
         {"variable " + own + " Q [] [1]", "variable " + own + " Q [1] [1]"}},
        {"<other/>", {}},
        {"not xml <", {}},
    };
    for (const auto& c : cases) {
        callback.calls.clear();
        Message(c.message);
        EXPECT_EQ(c.calls, callback.calls) << c.message;
    }
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ("bar", Narrow(GetPreferenceString(PREFERENCE_SCOPE_USER, kKey, kStyle, CAtlString(), nullptr)));
    panel->SendGraphStyleToFlashPanel();
    EXPECT_EQ("<graphstyle>bar</graphstyle>", sent().back());

    // Another movie's messages are not this panel's.
    callback.calls.clear();
    panel->OnFlashMessageHandler(panel->GetEnhancedFlashID() + 1, CAtlString(L"<votecommand command='x'/>"));
    EXPECT_TRUE(callback.calls.empty());

    // Leaving the page forgets the call-back.
    panel->GoingOutOfScope();
    EXPECT_EQ(nullptr, panel->GetCallback());
    Message("<votecommand command='startvote'/>");
    EXPECT_TRUE(callback.calls.empty());
}

TEST_F(FlashPanelTest, TranslationsAreSentOnlyWhenTheyParse)
{
    CoAnnotationFlashPanel::SetFlashPanelTranslationXML(CAtlString(L"<d><t k='yes'>Oui</t></d>"));
    panel->SendTranslationsToFlashPanel();
    CoAnnotationFlashPanel::SetFlashPanelTranslationXML(CAtlString(L"<d><t>"));
    panel->SendTranslationsToFlashPanel();
    EXPECT_EQ(std::vector<std::string>({"<translations><d><t k='yes'>Oui</t></d></translations>"}), sent());
}

TEST_F(FlashPanelTest, NothingIsDrawnBeforeTheMovieAskedForItsState)
{
    panel->put_RawPosition(10, 10, 110, 60, true);
    boost::shared_ptr<SDBitmap> canvas(new SDBitmap(200, 100));
    boost::shared_ptr<SDGraphicsContext> gc = SDGraphicsContext::FromImage(canvas);
    auto draws = [&] {
        return std::count_if(sent().begin(), sent().end(), [](const std::string& c) { return c.rfind("draw", 0) == 0; });
    };
    panel->DrawAnnotation(gc, RectF(0, 0, 200, 100), false, 1.0f);
    EXPECT_EQ(0, draws());
    Message("<votecommand command='getinitialstate'/>");
    panel->DrawAnnotation(gc, RectF(0, 0, 200, 100), false, 1.0f);
    EXPECT_EQ(1, draws());
}

TEST_F(FlashPanelTest, ThePanelListensToTheMovieWhileHookedUp)
{
    bridgefake::CFakeBridge& bridge = bridgefake::FakeBridge();
    bridge.RegisterAll();
    CPanelCallback callback;
    panel->RegisterFlashPanelCallback(&callback);
    panel->HookUpControls(nullptr);
    ASSERT_GE(panel->GetMessageListener(), 0);
    bridge.message.onSendFlashMessageListeners.Fire(panel->GetEnhancedFlashID(),
                                                    CAtlString(L"<votecommand command='next'/>"));
    EXPECT_EQ(1u, callback.calls.size());
    panel->UnhookControls();
    EXPECT_EQ(-1, panel->GetMessageListener());
    EXPECT_EQ(0, bridge.message.onSendFlashMessageListeners.Live());

    // A panel destroyed while hooked up takes its listener with it.
    {
        CComPtr<CTestedPanel> doomed;
        doomed.Attach(new CTestedPanel(log, &files));
        doomed->CreateFlashPlugin();
        doomed->HookUpControls(nullptr);
        EXPECT_EQ(1, bridge.message.onSendFlashMessageListeners.Live());
    }
    EXPECT_EQ(0, bridge.message.onSendFlashMessageListeners.Live());

    // Without the message component nothing is registered.
    bridgefake::Withdraw(MESSAGE_HOST_GUID);
    panel->HookUpControls(nullptr);
    EXPECT_EQ(-1, panel->GetMessageListener());
    panel->UnhookControls();
    bridge.RegisterAll();
}

} // namespace

namespace {

// What a movie sends may hold control characters and half-made markup;
// the panel's page element must still read back.
TEST_F(FlashPanelTest, OddTextFromTheMovieLeavesThePageReadable)
{
    const char* texts[] = {
        "<variables><\x01YYYvariable name=\t\tl\t\tYY\x01\x01YY/>;\"/></variables>",
        "<variables><variable name='a\x01' value='\x02'/></variables>",
    };
    for (const char* text : texts) {
        CComPtr<CTestedPanel> fresh;
        fresh.Attach(new CTestedPanel(log, &files));
        fresh->CreateFlashPlugin();
        const CAtlString message = MakeWideStringFromUTF8String(CAtlStringA(text));
        fresh->OnFlashMessageHandler(fresh->GetEnhancedFlashID(), message);
        fresh->PutProperty(CStringProp(kPanelData, message));
        fresh->PutProperty(CStringProp(kPanelState, message));
        CComPtr<IORVELXMLWriter> writer;
        IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
        ASSERT_EQ(S_OK, fresh->SaveToXML(XSAVE(0), writer, 0));
        const std::string xml = writer->get_output().GetString();
        TiXmlDocument page;
        page.Parse(xml.c_str());
        EXPECT_FALSE(page.Error()) << page.ErrorDesc() << " col " << page.ErrorCol() << "\n" << xml;
    }
}

} // namespace
