#include "WidgetHandler.h"

#include "AnnotationFactory.h"
#include "AnnotationWidget.h"
#include "BrowserTestSupport.h"
#include "FSSDKSettings.h"

#include <gtest/gtest.h>

#include <string>

// A widget object on a page gets its local start page, with the key its
// API calls must present, and its folder is then served.
TEST(WidgetRedirect, AWidgetObjectGetsItsStartPageWithItsHostKey)
{
    EnsureGuiApplication();
    CoAnnotationWidget::RegisterWithFactory();
    FSSDK::Settings::ClearForTesting();
    FSSDK::Settings::SetSetting(L"ExtensionDeveloperMode", L"true");
    {
        CTempFilesScope temporary;
        CBrowserWorkingFolder folder;
        folder.Put("widgets/clock.wgt/index.html", "<html></html>");
        CWidgetHandler handler(25001, {CAtlString(L"1.0.0")});
        std::string keyFor;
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
        CStringProp guid(PROPERTYID(71));
        ASSERT_TRUE(SUCCEEDED(widget->GetProperty(&guid)));
        const std::string id(CAtlStringA(guid.m_value).GetString());
        const CAtlString url = handler.GetRedirectUrl(widget, COrvelFilePath());
        EXPECT_EQ("http://127.0.0.1:25001/widget/" + id + "/index.html?hostkey=K123",
                  std::string(CAtlStringA(url).GetString()));
        EXPECT_EQ(id, keyFor);
        EXPECT_FALSE(handler.ResolveRedirectUrl(CAtlString(("/widget/" + id + "/index.html").c_str())).IsEmptyPath());
        EXPECT_TRUE(handler.GetWidgetFolder(guid.m_value).DirectoryExists());
    }
    FSSDK::Settings::ClearForTesting();
    CAnnotationFactory::UnregisterKind(ANNOTATION_WIDGET);
}
