// The scripting tests' world: a real interpreter (one per process, started
// by the first test that needs it), the application's accessors answered by
// a test document, and page objects that keep their properties in a bag.
#pragma once

#include "AnnProp.h"
#include "AnnotationBase.h"
#include "FoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "ruby_util.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>

// What the fake accessors answer.
struct FakeHost {
    boost::shared_ptr<CFoliosetDocument> document;
    // Null while the test wants no page.
    bool hasPage = true;
    // Where the current page stands in the document.
    unsigned page = 0;
    float zoom = 1.0f;
    std::string runtime;
    std::string resources;
};
FakeHost& fakeHost();

// A new document with one empty page.
boost::shared_ptr<CFoliosetDocument> makeDocument();
class CCrashRecovery;
// The recovery writer of the test document.
CCrashRecovery& recoveryWriter();

// A page object whose properties live in a bag: what a test put there is
// read back, anything else is the base class's answer.
class CBagObject : public CAnnotationBase
{
public:
    explicit CBagObject(ANNOTATION_TYPE type, RectF bounds = RectF(10, 20, 100, 50));
    ~CBagObject() override;

    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT StoreProperty(const CAnnProp& property) override;
    HRESULT SaveToXML(XSAVE, IORVELXMLWriter*, long) override { return S_OK; }
    HRESULT DrawAnnotation(const SDGraphicsContextPtr&, RectF, bool, float) override { return S_OK; }
    ANNOTATION_TYPE GetAnnotationType() override { return m_type; }
    HITTEST HitTestAnnotationAgainstPoint(PointF, float, unsigned long long, CAtlString&) override
    {
        return HITTEST_NOTHING;
    }
    HRESULT GetAnnotationAsVectorList(bool, CAtlArray<tagPenPointF>& points, bool) override;
    HRESULT InitializeAnnotationFromVectorList(CAtlArray<PointF>& points) override;

    // The record written last under the code; null when none.
    const CAnnProp* Written(int id) const;
    RectF Box() const { return m_boundingRect; }

    std::vector<PointF> points;

private:
    ANNOTATION_TYPE m_type;
    std::map<int, std::unique_ptr<CAnnProp>> m_bag;
};

// A test with the interpreter running on the current test document: the
// queue is empty and the recorded events are cleared at its start.
class RubyTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    INotePageModel* Page();
    INotePageController* Controller();
    CFoliosetNotifier* Notifier();
    // Puts a new bag object on the current page; its id.
    ANNOTATION_ID AddObject(CComPtr<IAnnotation4Base> object, bool foreground = true);
    ANNOTATION_ID AddBag(ANNOTATION_TYPE type, CBagObject** made = nullptr);
    CAtlString GuidOf(IAnnotation4Base* object);

    // The inspected value of the expression; the error class's name and
    // message when it raised.
    static std::string Eval(const std::string& expression);

    // The events the test API script recorded, inspected.
    static std::string Fired() { return Eval("$fired"); }
};

// Runs the body in a new process of this test program, where the interpreter
// has never been started; the body answers an empty text or what went wrong.
#define EXPECT_IN_FRESH_PROCESS(...)                                                                               \
    EXPECT_EXIT(                                                                                                   \
        {                                                                                                          \
            const std::string problem = (__VA_ARGS__)();                                                                \
            if (!problem.empty())                                                                                  \
                std::fprintf(stderr, "%s\n", problem.c_str());                                                     \
            std::exit(problem.empty() ? 0 : 1);                                                                    \
        },                                                                                                         \
        ::testing::ExitedWithCode(0), "")

// The inspected value of the Ruby expression; the error class's name and
// message when it raised.
std::string evalInspect(const std::string& expression);

// Starts the interpreter (once) with the test API scripts on the test
// document.
void ensureRubyStarted();
