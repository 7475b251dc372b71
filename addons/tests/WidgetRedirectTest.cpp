/*
 * Loads a widget object from page markup with a CWidgetHandler in place and checks both ends of
 * the link between them. The first test follows the object's id into the start URL and back to the
 * folder; the second shows that loading itself verifies the folder. Each registers the widget kind
 * with the annotation factory and takes it out again at the end, since that registration is not
 * tied to any object in the test.
 */
#include "WidgetHandler.h"

#include "AddonTestApplication.h"
#include "AnnotationFactory.h"
#include "AnnotationWidget.h"
#include "BrowserTestSupport.h"
#include "FSSDKSettings.h"
#include "PackageTestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>

// A widget object on a page gets its local start page, with the key its
// API calls must present, and its folder is then served.
TEST(WidgetRedirect, AWidgetObjectGetsItsStartPageWithItsHostKey)
{
    EnsureWidgetApplication();
    CoAnnotationWidget::RegisterWithFactory();
    FSSDK::Settings::ClearForTesting();
    // The folder below has no manifest, so it would not pass the check without this mode.
    FSSDK::Settings::SetSetting(L"ExtensionDeveloperMode", L"true");
    {
        CTempFilesScope temporary;
        CBrowserWorkingFolder folder;
        folder.Put("widgets/clock.wgt/index.html", "<html></html>");
        CWidgetHandler handler(25001, {CAtlString(L"1.0.0")});
        std::string keyFor;
        // Remembers which host the key was requested for, so that it can be compared with the
        // object's id.
        handler.SetHostKeyIssuer([&keyFor](const std::string& host) {
            keyFor = host;
            return std::string("K123");
        });
        HRESULT hr = E_FAIL;
        CComPtr<IAnnotation4Base> widget =
            Load(ElementText("g", {{"class", "html"}, {"x", "10"}, {"y", "20"}, {"width", "400"}, {"height", "300"},
                                   {"xlink:href", "widgets/clock.wgt"}}),
                 &folder, false, &hr);
        ASSERT_TRUE(widget);
        // The value read here is the id that appears in the URL and names the host.
        CStringProp guid(PROPERTYID(71));
        ASSERT_TRUE(SUCCEEDED(widget->GetProperty(&guid)));
        const std::string id(CAtlStringA(guid.m_value).GetString());
        const CAtlString url = handler.GetRedirectUrl(widget, COrvelFilePath());
        // The port comes from the handler's constructor, index.html is the only page in the
        // folder, and K123 is what the issuer returned.
        EXPECT_EQ("http://127.0.0.1:25001/widget/" + id + "/index.html?hostkey=K123",
                  std::string(CAtlStringA(url).GetString()));
        EXPECT_EQ(id, keyFor);
        // The id now leads to the folder although the test never called RememberWidgetFolder.
        EXPECT_FALSE(handler.ResolveRedirectUrl(CAtlString(("/widget/" + id + "/index.html").c_str())).IsEmptyPath());
        EXPECT_TRUE(handler.GetWidgetFolder(guid.m_value).DirectoryExists());
    }
    FSSDK::Settings::ClearForTesting();
    CAnnotationFactory::UnregisterKind(ANNOTATION_WIDGET);
}

// A lesson's widget is checked against its signed manifest as the page
// loads: a folder as signed loads (losing files the manifest does not
// list), a changed file keeps the object from loading.
TEST(WidgetRedirect, LoadingAWidgetObjectChecksItsSignedFolder)
{
    EnsureWidgetApplication();
    CoAnnotationWidget::RegisterWithFactory();
    FSSDK::Settings::ClearForTesting();
    const TestKey key = MakeKey();
    const std::string page = "<p>clock</p>";
    // The hash is always taken from the original page, and both cases use the same signed
    // manifest. Only the index.html on disk differs.
    const std::string manifest = "<?xml version=\"1.0\"?>\n<manifest><id>clock</id><version>1.0.0</version>"
                                 "<minimum-version>1.0.0</minimum-version><access-level>widget</access-level>"
                                 "<content><file path=\"index.html\" hash=\"" + Sha1Hex(page) + "\"/></content></manifest>";
    const struct {
        const char* what;
        std::string index;
        bool loads;
    } cases[] = {{"as signed", page, true}, {"changed after signing", "<p>other</p>", false}};
    for (const auto& c : cases) {
        CTempFilesScope temporary;
        CBrowserWorkingFolder folder;
        folder.Put("widgets/clock.wgt/index.html", QByteArray::fromStdString(c.index));
        folder.Put("widgets/clock.wgt/manifest.xml", QByteArray::fromStdString(manifest));
        folder.Put("widgets/clock.wgt/manifest.sig", QByteArray::fromStdString(Sign(key, manifest)));
        folder.Put("widgets/clock.wgt/planted.js", "alert(1)");
        // The handler and its key must be in place before the load, because the folder is checked
        // while the object loads. Developer mode is off here, as the settings were cleared above.
        CWidgetHandler handler(25001, {CAtlString(L"1.0.0")});
        handler.UseVerificationKeys({key.publicText});
        HRESULT hr = E_FAIL;
        CComPtr<IAnnotation4Base> widget =
            Load(ElementText("g", {{"class", "html"}, {"x", "10"}, {"y", "20"}, {"width", "400"}, {"height", "300"},
                                   {"xlink:href", "widgets/clock.wgt"}}),
                 &folder, false, &hr);
        // Loading counts as successful only with both a success code and an object.
        EXPECT_EQ(c.loads, SUCCEEDED(hr) && widget != nullptr) << c.what;
        // The removal of planted.js is expected only when the folder has passed; nothing is
        // claimed about it after a failed check.
        if (c.loads) {
            EXPECT_FALSE(QFileInfo::exists(folder.PathOf("widgets/clock.wgt/planted.js"))) << c.what;
        }
    }
    CAnnotationFactory::UnregisterKind(ANNOTATION_WIDGET);
}
