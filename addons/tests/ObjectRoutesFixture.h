// The object routes' test world: a two-page document, the route handler,
// and ways to put objects on pages and send requests as a host.
#pragma once

#include "AddonTestSupport.h"
#include "RouteTestSupport.h"

#include "AnnotationRoutes.h"

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "IAnnotation4List.h"
#include "InkRecognizerTestSupport.h"
#include "xmlannotation.h"

#include "UnixWinEmul.h"
#include "message.h"

#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ObjectRoutes : public ::testing::Test
{
protected:
    // Each test gets its own document and route handler, and the object kinds are registered
    // before any object is made. The two pages make Page(0) and Page(1) valid.
    void SetUp() override
    {
        EnsureWidgetApplication();
        RegisterBuiltInAnnotationKinds();
        app.OpenDocument(2);
        routes.reset(new v1_0_0::Annotation(server));
    }

    // Calls the handler directly, without a host key and without the server. The changed area is
    // dropped, so repaints have to be tested through the server. A true result means that the path
    // was recognised, not that the request worked: a request answered with 500 returns true as
    // well.
    boost::shared_ptr<Tallix::Message> Send(Tallix::Methods::Enumeration method, const std::string& path,
                                            const std::string& body = std::string())
    {
        boost::shared_ptr<Tallix::Message> message = MakeRequest(method, "/1.0.0/object/" + path, body);
        CRect dirty(0, 0, 0, 0);
        EXPECT_TRUE(routes->doRouteForMessage(message, dirty)) << path;
        return message;
    }

    // As the host that the server gave a key to.
    boost::shared_ptr<Tallix::Message> SendAs(const std::string& host, Tallix::Methods::Enumeration method,
                                              const std::string& path, const std::string& body = std::string())
    {
        boost::shared_ptr<Tallix::Message> message =
            MakeRequest(method, "/1.0.0/object/" + path, body, std::string(), server->IssueHostKey(host));
        CRect dirty(0, 0, 0, 0);
        EXPECT_TRUE(routes->doRouteForMessage(message, dirty)) << path;
        return message;
    }

    PAGE_ID Page(unsigned index) { return app.document->GetPageListModel()->GetIDFromIndex(index); }

    boost::shared_ptr<INotePageModel> Model(unsigned index)
    {
        return app.document->GetPageListModel()->GetPageModel(Page(index));
    }

    // Puts the object on a page and answers its guid.
    std::string Put(unsigned page, const CComPtr<IAnnotation4Base>& object)
    {
        // Adds under a host name of its own, "host.test", which keeps this set-up apart from the
        // requests that a test sends under another host.
        EXPECT_TRUE(object);
        EXPECT_TRUE(v1_0_0::Annotation::addToPage(
            app.document->GetPageListController()->GetPageController(Page(page)), object, "host.test"));
        return Guid(object);
    }

    // Goes through a JSON string to turn the property's text into the std::string that the request
    // paths are built from.
    static std::string Guid(IAnnotation4Base* object)
    {
        CStringProp guid(PROPID_GUID);
        object->GetProperty(&guid);
        return json::jobject(guid.m_value).stringValue();
    }

    static CComPtr<IAnnotation4Base> FromXml(const char* xml)
    {
        CComPtr<IAnnotation4Base> object;
        EXPECT_EQ(S_OK, CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml, nullptr, &object, false)) << xml;
        return object;
    }

    // Makes a pen object that runs through the points in the order given. They are copied into an
    // ATL array because the initialiser takes its points in that form.
    static CComPtr<IAnnotation4Base> Stroke(std::vector<PointF> points)
    {
        CComPtr<IAnnotation4Base> pen = CreateAnnotationObject(ANNOTATION_PEN, nullptr);
        CAtlArray<PointF> list;
        for (const PointF& p : points)
            list.Add(p);
        EXPECT_EQ(S_OK, pen->InitializeAnnotationFromVectorList(list));
        return pen;
    }

    static std::string Text(const boost::shared_ptr<Tallix::Message>& reply) { return ReplyBody(reply); }

    // Before the document's world, which would otherwise make a plain GUI
    // application that texts cannot be laid out in.
    bool widgets = (EnsureWidgetApplication(), true);
    // Members are built in the order they are declared, so this has to stay below the widget
    // application. They are destroyed in reverse, so the fixture lets go of the routes first, then
    // the server, then the document.
    CTestApplication app;
    boost::shared_ptr<CAPIServer> server{new CAPIServer(0)};
    boost::shared_ptr<v1_0_0::Annotation> routes;
};

// Without its line the ellipse reaches from (20,20) to (80,60), since it is 50 ± 30 across and 40
// ± 20 down.
inline const char kEllipse[] = "<ellipse cx=\"50\" cy=\"40\" rx=\"30\" ry=\"20\" stroke=\"#000000\" stroke-width=\"2\"/>";
inline const char kTriangle[] = "<path d=\"M0.00 0.00 L100.00 0.00 L100.00 50.00 z\" fill=\"#ff0000\" stroke-width=\"2\"/>";
