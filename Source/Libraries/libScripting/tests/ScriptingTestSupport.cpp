#include "ScriptingTestSupport.h"

#include "AnnotationKinds.h"
#include "CrashRecovery.h"
#include "FoliosetNotifier.h"
#include "ScriptingAccessors.h"
#include "orvelfileutils.h"
#include "ruby_core.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QTemporaryDir>

#include <clocale>

namespace {

// The folders made for the test process: a document working area and an
// installation's resource folder, whose deeper Ruby folder anyone may write.
class ScriptingEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        setlocale(LC_NUMERIC, "C");
        setlocale(LC_CTYPE, "C.UTF-8");
        static int argc = 1;
        static char name[] = "scripting_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QApplication(argc, argv);
        RegisterBuiltInAnnotationKinds();
        root.reset(new QTemporaryDir);
        COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(CAtlString(root->path())));
        const QString resources = root->path() + "/resources";
        QDir().mkpath(resources + "/ruby_support/ruby/1.8");
        QFile::setPermissions(resources + "/ruby_support/ruby/1.8", QFileDevice::Permissions(0x7777));
        fakeHost().resources = resources.toStdString();
        fakeHost().runtime = SCRIPTING_TEST_SCRIPTS;
        fakeHost().document = makeDocument();
        Scripting::SetRubyEngine(Scripting::GetRubyHost());
    }

    void TearDown() override { Scripting::SetRubyEngine(nullptr); }

    std::unique_ptr<QTemporaryDir> root;
};

const bool kRegistered = (::testing::AddGlobalTestEnvironment(new ScriptingEnvironment), true);

} // namespace

FakeHost& fakeHost()
{
    static FakeHost host;
    return host;
}

namespace {

// A document whose recovery writer the tests reach.
class CTestDocument : public CFoliosetDocument
{
public:
    using CFoliosetDocument::CFoliosetDocument;
    CCrashRecovery& Writer() { return dynamic_cast<CCrashRecovery&>(*GetCrashRecovery()); }
};

} // namespace

boost::shared_ptr<CFoliosetDocument> makeDocument()
{
    boost::shared_ptr<CFoliosetDocument> document(new CTestDocument(L"Untitled", nullptr, L" ", L"", L"", -1));
    EXPECT_EQ(S_OK, document->InitializeNewEmptyFolioset());
    return document;
}

CCrashRecovery& recoveryWriter()
{
    return dynamic_cast<CTestDocument&>(*fakeHost().document).Writer();
}

void ensureRubyStarted()
{
    if (!Scripting::ruby_started())
        Scripting::start_ruby();
}

namespace Scripting {

IFoliosetDocument* getCurrentDocument()
{
    return fakeHost().document.get();
}

INotePageModel* getCurrentPageModel()
{
    FakeHost& host = fakeHost();
    if (!host.document || !host.hasPage)
        return nullptr;
    return host.document->GetPageListModel()->GetPageModel(host.page).get();
}

INotePageController* getCurrentPageController()
{
    INotePageModel* page = getCurrentPageModel();
    return page ? fakeHost().document->GetPageListModel()->GetPageController(page->GetUniquePageID()).get()
                : nullptr;
}

IAnnotation4Base* getAnnotationByGuid(CAtlString& guid)
{
    INotePageModel* page = getCurrentPageModel();
    return page && !guid.IsEmpty() ? page->AnnotationForGUID(guid).p : nullptr;
}

float getWhiteboardPageZoom()
{
    return fakeHost().zoom;
}

CAtlStringA getRuntimePath()
{
    return CAtlStringA(fakeHost().runtime.c_str());
}

CAtlStringA getResourcesPath()
{
    return CAtlStringA(fakeHost().resources.c_str());
}

void applicationAddMenuItem(char*, char*) {}

void applicationShowAlertBox(char*) {}

} // namespace Scripting

CBagObject::CBagObject(ANNOTATION_TYPE type, RectF bounds) : CAnnotationBase(nullptr), m_type(type)
{
    SetBoundingRect(bounds);
}

CBagObject::~CBagObject() {}

HRESULT CBagObject::GetProperty(CAnnProp* property)
{
    const auto found = m_bag.find(property->GetPropertyID());
    if (found == m_bag.end())
        return CAnnotationBase::GetProperty(property);
    property->CopyFrom(*found->second);
    return S_OK;
}

HRESULT CBagObject::StoreProperty(const CAnnProp& property)
{
    const int id = property.GetPropertyID();
    // The base class keeps what it owns (GUID, id, animation settings).
    if (id == 7 || id == 71 || (id >= 65 && id <= 70) || id == 123 || id == 124)
        return CAnnotationBase::StoreProperty(property);
    m_bag[id].reset(property.Clone());
    return S_OK;
}

const CAnnProp* CBagObject::Written(int id) const
{
    const auto found = m_bag.find(id);
    return found == m_bag.end() ? nullptr : found->second.get();
}

HRESULT CBagObject::GetAnnotationAsVectorList(bool, CAtlArray<tagPenPointF>& list, bool)
{
    for (const PointF& point : points)
        list.Add(tagPenPointF{point.X, point.Y, true, -1});
    return S_OK;
}

HRESULT CBagObject::InitializeAnnotationFromVectorList(CAtlArray<PointF>& list)
{
    points.clear();
    for (size_t i = 0; i < list.GetCount(); ++i)
        points.push_back(list[i]);
    return S_OK;
}

void RubyTest::SetUp()
{
    FakeHost& host = fakeHost();
    host.hasPage = true;
    host.page = 0;
    host.zoom = 1.0f;
    ensureRubyStarted();
    Scripting::tick_ruby();
    Scripting::run_ruby_script_now("$fired.clear");
}

void RubyTest::TearDown()
{
    Scripting::tick_ruby();
}

INotePageModel* RubyTest::Page()
{
    return Scripting::getCurrentPageModel();
}

INotePageController* RubyTest::Controller()
{
    return Scripting::getCurrentPageController();
}

CFoliosetNotifier* RubyTest::Notifier()
{
    return fakeHost().document->GetNotifier();
}

ANNOTATION_ID RubyTest::AddObject(CComPtr<IAnnotation4Base> object, bool foreground)
{
    const ANNOTATION_ID id = Page()->AddToMasterList(object, true);
    if (foreground) {
        EXPECT_EQ(Page()->AddToForeground(id, 0xFFFFFFFFu), S_OK);
    }
    return id;
}

ANNOTATION_ID RubyTest::AddBag(ANNOTATION_TYPE type, CBagObject** made)
{
    CBagObject* bag = new CBagObject(type);
    CComPtr<IAnnotation4Base> object;
    object.Attach(bag);
    if (made)
        *made = bag;
    return AddObject(object);
}

CAtlString RubyTest::GuidOf(IAnnotation4Base* object)
{
    CStringProp guid(PROPID_GUID);
    object->GetProperty(&guid);
    return guid.m_value;
}

std::string RubyTest::Eval(const std::string& expression)
{
    return evalInspect(expression);
}

std::string evalInspect(const std::string& expression)
{
    const std::string source = "begin\n(" + expression + ").inspect\nrescue Exception => e\n\"#{e.class}: #{e.message}\"\nend";
    try {
        VALUE result = RUBY_CPP::eval_string(source.c_str());
        return std::string(RSTRING_PTR(result), static_cast<size_t>(RSTRING_LEN(result)));
    } catch (const RUBY_CPP::Error& error) {
        return error.what();
    }
}
