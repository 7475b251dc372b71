/*
 * Exercises two annotation kinds, a web link and an HTML widget, through the factory, XML loading
 * and saving, properties and drawing. The fixture registers both kinds, puts one widget package
 * into a working folder, and takes the registrations and the redirect handler out again at the
 * end. A test calls Serve() when it wants the stub server in place: loading a widget then depends
 * on the stub's verdict, and the first drawing on its address. The stub logs each request, so a
 * test can show what reached the server as well as what was stopped before it.
 */
#include <gtest/gtest.h>

#include "AnnotationFactory.h"
#include "AnnotationUrl.h"
#include "AnnotationWidget.h"
#include "BrowserTestSupport.h"
#include "WidgetRedirectHandler.h"
#include "annotationhelper.h"

namespace {

const PROPERTYID kPropHome = 157;
const PROPERTYID kPropPackageToken = 169;
const PROPERTYID kPropPackagePath = 170;

// The add-on server's side: a verdict, an address (empty: none) and what
// it was asked.
class CWidgetServer : public IWidgetRedirectHandler
{
public:
    // Logged before the answer goes out, so asked counts requests even when the address is empty.
    CAtlString GetRedirectUrl(IAnnotation4Base*, const COrvelFilePath& file) override
    {
        asked.push_back(ToQ(file.GetFilePathString()));
        return address;
    }
    // A refusal is logged too. An empty verified list therefore means that the load failed before
    // the handler was reached, not because of its verdict.
    bool verifyWidget(const COrvelDirectoryPath& folder) override
    {
        verified.push_back(ToQ(folder.GetDirectoryPathString()));
        return verdict;
    }

    // The defaults accept and serve. Both values are read at call time, so a test may change them
    // between two steps.
    bool verdict = true;
    CAtlString address = L"http://127.0.0.1:25899/widget/index.html";
    QStringList asked;
    QStringList verified;
};

class WebLinkAndWidgetTest : public ::testing::Test
{
protected:
    WebLinkAndWidgetTest()
    {
        EnsureGuiApplication();
        CoAnnotationUrl::RegisterWithFactory();
        CoAnnotationWidget::RegisterWithFactory();
        folder.Put("widgets/clock.wgt/index.html", "<html></html>");
    }
    // The handler is cleared in the destructor's body, while server still exists; members are
    // destroyed only afterwards, so the global holder is not left with a pointer to a dead stub.
    ~WebLinkAndWidgetTest() override
    {
        CAnnotationManipulator::GetWidgetRedirectHandler()->SetRedirectHandler(nullptr);
        CAnnotationFactory::UnregisterKind(ANNOTATION_URL);
        CAnnotationFactory::UnregisterKind(ANNOTATION_WIDGET);
    }
    // Left out of the constructor so that a test can also run with no handler set.
    void Serve() { CAnnotationManipulator::GetWidgetRedirectHandler()->SetRedirectHandler(&server); }

    // An empty home leaves the attribute out altogether, so homeurl="" cannot be built with this
    // helper.
    static std::string UrlElement(const std::string& home)
    {
        std::vector<std::pair<std::string, std::string>> attributes = {
            {"class", "url"}, {"x", "10"}, {"y", "20"}, {"width", "400"}, {"height", "300"}};
        if (!home.empty())
            attributes.push_back({"homeurl", home});
        return ElementText("g", attributes);
    }
    // A null href omits the attribute, while an empty string writes xlink:href="", which keeps the
    // two cases apart.
    static std::string WidgetElement(const char* href)
    {
        std::vector<std::pair<std::string, std::string>> attributes = {
            {"class", "html"}, {"x", "10"}, {"y", "20"}, {"width", "400"}, {"height", "300"}};
        if (href != nullptr)
            attributes.push_back({"xlink:href", href});
        return ElementText("g", attributes);
    }
    // The widget member owns the object and the returned pointer is borrowed: it holds until the
    // next LoadWidget call or the end of the test. A null object gives a null result, so callers
    // check it before use.
    CoAnnotationWidget* LoadWidget(const char* href, HRESULT* hr)
    {
        widget = Load(WidgetElement(href), &folder, false, hr);
        return dynamic_cast<CoAnnotationWidget*>(widget.p);
    }
    // The 500 by 500 area covers the whole element, which ends at 10 + 400 = 410 and 20 + 300 =
    // 320.
    HRESULT Draw(IAnnotation4Base* object)
    {
        return object->DrawAnnotation(canvas.context, RectF(0, 0, 500, 500), false, 1.0f);
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // widget is released before the server and the folder it was loaded with.
    CTempFilesScope temporary;
    CBrowserWorkingFolder folder;
    CWidgetServer server;
    CComPtr<IAnnotation4Base> widget;
    BrowserCanvas canvas;
};

TEST_F(WebLinkAndWidgetTest, TheFactoryMakesBothKindsByTheirCodes)
{
    // An empty manager is enough here, because creating the objects loads and stores nothing.
    boost::shared_ptr<ITempFileManager> none;
    CComPtr<IAnnotation4Base> link = CreateUrlAnnotation(none);
    CComPtr<IAnnotation4Base> html = CreateHtmlAnnotation(none);
    ASSERT_TRUE(link);
    ASSERT_TRUE(html);
    EXPECT_EQ(ANNOTATION_URL, link->GetAnnotationType());
    EXPECT_EQ(ANNOTATION_WIDGET, html->GetAnnotationType());
    EXPECT_FALSE(link->CanBeDroppedIntoTable());
    EXPECT_FALSE(html->CanBeDroppedIntoTable());
    // The link has its frame; the widget shows only the page.
    EXPECT_TRUE(GetSetting(link, L"chrome"));
    EXPECT_FALSE(GetSetting(html, L"chrome"));
}

TEST_F(WebLinkAndWidgetTest, ALinkSavesItsHomeAddressAndAShortcutPicture)
{
    CComPtr<IAnnotation4Base> link = CreateAnnotationObject(ANNOTATION_URL, &folder);
    // The arguments are left, top, right and bottom, so 410 - 10 gives the width "400.00" checked
    // below.
    link->put_RawPosition(10.0f, 20.0f, 410.0f, 320.0f, false);
    ASSERT_EQ(S_OK, link->PutProperty(CStringProp(kPropHome, CAtlString(L"http://example.org/\u00e9"))));
    std::unique_ptr<TiXmlDocument> saved = Saved(link, XSAVE_NORMAL);
    const TiXmlElement* g = saved->RootElement();
    ASSERT_NE(nullptr, g);
    EXPECT_STREQ("g", g->Value());
    EXPECT_EQ("url", Attribute(g, "class"));
    // The one wide character 00E9 is written as the two UTF-8 bytes C3 A9.
    EXPECT_EQ("http://example.org/\xc3\xa9", Attribute(g, "homeurl"));
    EXPECT_EQ("400.00", Attribute(g, "width"));
    const TiXmlElement* image = g->FirstChildElement("image");
    ASSERT_NE(nullptr, image);
    EXPECT_EQ("http://example.org/\xc3\xa9", Attribute(image, "shortcut"));
    EXPECT_EQ("0", Attribute(image, "shortcutArea"));
}

TEST_F(WebLinkAndWidgetTest, ALinkLoadsAtItsHomeAddressAndNeedsOne)
{
    for (const std::string& home : {std::string(), std::string("")}) {
        HRESULT hr = S_OK;
        CComPtr<IAnnotation4Base> failed = Load(UrlElement(home), &folder, false, &hr);
        EXPECT_TRUE(FAILED(hr));
    }
    // Builds the element by hand to have homeurl present but empty, and loads it directly to see
    // the exact error code.
    TiXmlElement empty("g");
    empty.SetAttribute("class", "url");
    empty.SetAttribute("homeurl", "");
    CoAnnotationUrl direct(&folder);
    EXPECT_EQ(E_FAIL, direct.LoadFromXML(&empty));

    HRESULT hr = E_FAIL;
    CComPtr<IAnnotation4Base> link = Load(UrlElement("http://127.0.0.1/start"), &folder, false, &hr);
    ASSERT_TRUE(link) << std::hex << hr;
    CoAnnotationUrl* url = dynamic_cast<CoAnnotationUrl*>(link.p);
    ASSERT_NE(nullptr, url);
    // After loading, the current address and the home address are both the homeurl value.
    EXPECT_EQ("http://127.0.0.1/start", url->Address());
    EXPECT_EQ("http://127.0.0.1/start", TextProperty(link, kPropHome));
}

TEST_F(WebLinkAndWidgetTest, AnEmptyHomeAddressIsRefused)
{
    CoAnnotationUrl link(nullptr);
    ASSERT_EQ(S_OK, link.PutProperty(CStringProp(kPropHome, CAtlString(L"http://127.0.0.1/a"))));
    // The refused write has to leave the earlier address in place, not clear it.
    EXPECT_EQ(E_FAIL, link.PutProperty(CStringProp(kPropHome, CAtlString())));
    EXPECT_EQ("http://127.0.0.1/a", ToQ(link.HomeAddress()).toStdString());
    // The set-home button follows the comparison with the address.
    link.NavigateTo("http://127.0.0.1/a");
    // Home and current address are equal here, so there is nothing to set and the button is off.
    link.UpdateSetHomeButton();
    SetHomeBrowserButton* setHome = dynamic_cast<SetHomeBrowserButton*>(link.Button(L"setBrowserHome").get());
    ASSERT_NE(nullptr, setHome);
    EXPECT_FALSE(setHome->isEnabled());
    // Home now differs from the current address. No second UpdateSetHomeButton call follows, so
    // PutProperty itself has to refresh the button.
    link.PutProperty(CStringProp(kPropHome, CAtlString(L"http://127.0.0.1/b")));
    EXPECT_TRUE(setHome->isEnabled());
}

TEST_F(WebLinkAndWidgetTest, AWidgetSavesItsTokenAndAnEmptyIndexFileName)
{
    Serve();
    HRESULT hr = E_FAIL;
    CoAnnotationWidget* loaded = LoadWidget("widgets/clock.wgt", &hr);
    ASSERT_NE(nullptr, loaded) << std::hex << hr;
    std::unique_ptr<TiXmlDocument> saved = Saved(loaded, XSAVE_NORMAL);
    const TiXmlElement* g = saved->RootElement();
    ASSERT_NE(nullptr, g);
    EXPECT_EQ("html", Attribute(g, "class"));
    EXPECT_EQ("widgets/clock.wgt", Attribute(g, "xlink:href"));
    // The attribute is present with an empty value; Attribute answers "<missing>" for one that is
    // absent, as in the last check of this test.
    EXPECT_EQ("", Attribute(g, "IndexFileName"));
    EXPECT_EQ("http://www.w3.org/1999/xlink", Attribute(g, "xmlns:xlink"));
    const TiXmlElement* image = g->FirstChildElement("image");
    ASSERT_NE(nullptr, image);
    EXPECT_EQ("<missing>", Attribute(image, "shortcut"));
}

TEST_F(WebLinkAndWidgetTest, TheHandlersVerdictDecidesTheLoad)
{
    Serve();
    HRESULT hr = E_FAIL;
    CoAnnotationWidget* loaded = LoadWidget("widgets/clock.wgt", &hr);
    EXPECT_EQ(S_OK, hr);
    ASSERT_NE(nullptr, loaded);
    ASSERT_EQ(1, server.verified.size());
    // Only the start is compared, which allows for a closing separator after the directory name.
    EXPECT_TRUE(server.verified[0].startsWith(folder.PathOf("widgets/clock.wgt"))) << server.verified[0].toStdString();
    EXPECT_EQ("widgets/clock.wgt", TextProperty(loaded, kPropPackageToken));
    EXPECT_EQ(folder.PathOf("widgets/clock.wgt").toStdString(), TextProperty(loaded, kPropPackagePath));
    // The token is read only.
    loaded->PutProperty(CStringProp(kPropPackageToken, CAtlString(L"other")));
    EXPECT_EQ("widgets/clock.wgt", TextProperty(loaded, kPropPackageToken));

    server.verdict = false;
    TiXmlDocument document;
    document.Parse(WidgetElement("widgets/clock.wgt").c_str());
    CoAnnotationWidget refused(&folder);
    // The token is stored before the verdict counts, so it is still there after a refusal. A token
    // alone does not show that the package was accepted.
    EXPECT_EQ(E_FAIL, refused.LoadFromXML(document.RootElement()));
    EXPECT_EQ("widgets/clock.wgt", ToQ(refused.PackageToken()).toStdString());
}

TEST_F(WebLinkAndWidgetTest, AWidgetNeedsAnAddressAndAWorkingFolder)
{
    Serve();
    TiXmlDocument document;
    document.Parse(WidgetElement(nullptr).c_str());
    CoAnnotationWidget noHref(&folder);
    EXPECT_EQ(E_FAIL, noHref.LoadFromXML(document.RootElement()));
    document.Parse(WidgetElement("widgets/clock.wgt").c_str());
    CoAnnotationWidget noFolder(nullptr);
    EXPECT_EQ(E_FAIL, noFolder.LoadFromXML(document.RootElement()));
    // The stub would accept whatever it is asked, so an empty list shows that both loads stop
    // before the handler.
    EXPECT_TRUE(server.verified.isEmpty());
}

TEST_F(WebLinkAndWidgetTest, TokensThatLeaveTheWorkingFolderAreRefused)
{
    Serve();
    folder.Put("outside-probe/index.html", "x");
    // The list holds climbing, absolute, backslash and empty tokens. "a/../../b" goes one level
    // down and two up, so it ends outside; "widgets/.." ends at the working folder itself and is
    // refused as well.
    const char* const tokens[] = {"../clock.wgt",  "widgets/../../etc", "/etc",    "widgets\\clock.wgt",
                                  "..",            "widgets/..",        "",        "a/../../b"};
    for (const char* token : tokens) {
        TiXmlDocument document;
        document.Parse(WidgetElement(token).c_str());
        CoAnnotationWidget object(&folder);
        EXPECT_EQ(E_FAIL, object.LoadFromXML(document.RootElement())) << token;
        // A refused token leaves no package path behind, and drawing fails without a request to
        // the server.
        EXPECT_EQ("", TextProperty(&object, kPropPackagePath)) << token;
        EXPECT_EQ(E_FAIL, Draw(&object)) << token;
    }
    EXPECT_TRUE(server.verified.isEmpty());
    EXPECT_TRUE(server.asked.isEmpty());
    // Dots are judged by whole path segments: "a..b" and "..widgets" are plain names, and a single
    // "." stays in place. A bare search for ".." would refuse the first three wrongly.
    for (const char* token : {"widgets/clock.wgt", "a..b", "..widgets/x", "./widgets/clock.wgt"})
        EXPECT_TRUE(CoAnnotationWidget::IsSafePackageToken(CAtlString(token))) << token;
}

TEST_F(WebLinkAndWidgetTest, AWidgetNavigatesOnceAtItsFirstDrawing)
{
    Serve();
    HRESULT hr = E_FAIL;
    CoAnnotationWidget* loaded = LoadWidget("widgets/clock.wgt", &hr);
    ASSERT_NE(nullptr, loaded);
    // Loading only remembers the package; the address stays empty until something is drawn.
    EXPECT_EQ("", loaded->Address());
    EXPECT_EQ(S_OK, Draw(loaded));
    EXPECT_TRUE(loaded->HasNavigated());
    EXPECT_EQ("http://127.0.0.1:25899/widget/index.html", loaded->Address());
    ASSERT_EQ(1, server.asked.size());
    // The handler is given the package folder, not the index page inside it.
    EXPECT_EQ(folder.PathOf("widgets/clock.wgt"), server.asked[0]);
    // A repaint succeeds without a second request, so the page is not loaded anew each time.
    EXPECT_EQ(S_OK, Draw(loaded));
    EXPECT_EQ(1, server.asked.size());
}

TEST_F(WebLinkAndWidgetTest, WithoutAHandlerTheLoadAndTheFirstDrawingFail)
{
    // Starts as S_OK so that the failure can only come from Load.
    HRESULT hr = S_OK;
    Load(WidgetElement("widgets/clock.wgt"), &folder, false, &hr);
    EXPECT_TRUE(FAILED(hr));

    TiXmlDocument document;
    document.Parse(WidgetElement("widgets/clock.wgt").c_str());
    CoAnnotationWidget object(&folder);
    EXPECT_EQ(E_FAIL, object.LoadFromXML(document.RootElement()));
    // The failed first drawing uses up the only attempt. The second returns S_OK with the address
    // still empty, so success does not mean that there is content.
    EXPECT_EQ(E_FAIL, Draw(&object));
    EXPECT_EQ(S_OK, Draw(&object));
    EXPECT_EQ("", object.Address());

    // A handler that answers no address leaves the widget without content.
    Serve();
    server.address = CAtlString();
    CoAnnotationWidget unserved(&folder);
    // The verdict is still true, so the load passes; only the drawing meets the empty address, and
    // it asks once for two drawings.
    EXPECT_EQ(S_OK, unserved.LoadFromXML(document.RootElement()));
    EXPECT_EQ(E_FAIL, Draw(&unserved));
    EXPECT_EQ(S_OK, Draw(&unserved));
    EXPECT_EQ(1, server.asked.size());
    EXPECT_EQ("", unserved.Address());
}

TEST_F(WebLinkAndWidgetTest, ImportingAnHtmlPackageMakesAWidget)
{
    Serve();
    IAnnotation4Base* made = nullptr;
    EXPECT_EQ(S_OK, CAnnotationManipulator::CreateAnnotationForHtmlFile(CAtlString(L"widgets/clock.wgt"), &folder,
                                                                       &made));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(ANNOTATION_WIDGET, made->GetAnnotationType());
    // The object came back as a raw pointer with a reference that belongs to the caller.
    made->Release();
}

} // namespace
