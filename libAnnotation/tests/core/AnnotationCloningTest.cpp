/*
 * Checks how CAnnotationManipulator clones objects, collects the files they depend on, walks
 * object trees and takes a group's rotation out of its children. A clone is made by saving the
 * source to XML and reading it back through the factory, so tests that clone first create a
 * registration object and keep it in scope. The dependency tests collect into a DependencyLists
 * and compare the entries, their order and the files copied to disk. The helper classes extend a
 * probe with further interfaces through QueryInterface and pass reference counting on to the
 * probe, so one count serves the whole object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <tinyxml.h>

#include "AnnProp.h"
#include "CompoundTestSupport.h"
#include "FakeAnnotation4List.h"
#include "IAnnotation3D.h"
#include "IAnnotation4Graph2D.h"
#include "IAnnotation4Parent.h"
#include "IAnnotation4Table.h"
#include "IFlashAnnotation.h"
#include "annotationhelper.h"

namespace {

// Tests store text under these numbers in a probe's texts map, where the dependency walk finds it.
// The first two feed the image list, kWidgetPath feeds the widget list, and kModelFolder names the
// folder made below "collada" for a model.
const PROPERTYID kImagePath = 38;
const PROPERTYID kTexturePath = 82;
const PROPERTYID kModelFolder = 160;
const PROPERTYID kWidgetPath = 170;

// The property record carries the number of the value wanted, and GetProperty fills in m_value.
// The result code is not looked at, so a refusal is not reported to the caller.
CAtlString GuidOf(IAnnotation4Base* object)
{
    CStringProp guid(PROPID_GUID);
    object->GetProperty(&guid);
    return guid.m_value;
}

// Reads the identity an object had in the XML it was loaded from. In a clone this is the source's
// GUID, while GuidOf gives the new one.
CAtlString LoadedGuidOf(IAnnotation4Base* object)
{
    CStringProp guid(PROPID_LOADEDGUID);
    object->GetProperty(&guid);
    return guid.m_value;
}

CComPtr<IAnnotation4List> ListOf(IAnnotation4Base* object)
{
    // The pointer is empty when the object does not answer as a list, so callers may use the
    // result directly just for objects they know to be lists.
    return CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List>(object);
}

CComPtr<IAnnotation4List> NewLooseList()
{
    CComPtr<IAnnotation4List> list;
    list.Attach(new CFakeAnnotation4List());
    return list;
}

// A 2D-graph-like parent of type 5: it keeps its children itself, reads
// them from its element and names some of them as labels.
class CFakeParent : public CProbeAnnotation, public IAnnotation4Parent, public IAnnotation4Graph2D
{
public:
    // Reports itself as a collection, the kind that CParentKindRegistration reads back as a
    // CFakeParent.
    CFakeParent() : CProbeAnnotation(RectF(0, 0, 10, 10), ANNOTATION_COLLECTION) {}

    // The interface bases lie at different addresses inside the object, so the cast must come
    // before the pointer is stored as void*. Storing plain this would make callers use the wrong
    // method table.
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override
    {
        // One pointer answers both requests, because the list methods are reached through the
        // parent interface.
        if (riid == UUID_IAnnotation4Parent || riid == UUID_IAnnotation4List) {
            *ppvObject = static_cast<IAnnotation4Parent*>(this);
            AddRef();
            return S_OK;
        }
        if (riid == UUID_IAnnotation4Graph2D) {
            *ppvObject = static_cast<IAnnotation4Graph2D*>(this);
            AddRef();
            return S_OK;
        }
        return CProbeAnnotation::QueryInterface(riid, ppvObject);
    }
    // Calls to AddRef and Release through any of the interface bases end up at the probe's single
    // counter. This is what lets smart pointers of different interface types share the object.
    ULONG AddRef() override { return CProbeAnnotation::AddRef(); }
    ULONG Release() override { return CProbeAnnotation::Release(); }

    unsigned GetCount() override { return unsigned(children.GetCount()); }
    CComPtr<IAnnotation4Base> GetSubAnnotationByIndex(unsigned index) override
    {
        // An index past the end gives an empty pointer and not a failure, so the caller has to
        // test the result.
        return index < children.GetCount() ? children[index] : CComPtr<IAnnotation4Base>();
    }
    unsigned GetIndexForAnnotation(IAnnotation4Base*) override { return 0xFFFFFFFFu; }
    HRESULT RemoveAnnotation(IAnnotation4Base*) override { return S_FALSE; }
    HRESULT FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>&) override { return S_FALSE; }
    HRESULT InsertAnnotation(IAnnotation4Base* object, int) override
    {
        // The position is ignored and the object goes to the end, so the children stand in the
        // order of the calls.
        children.Add(CComPtr<IAnnotation4Base>(object));
        return S_OK;
    }
    HRESULT InsertAnnotations(IAnnotation4List*) override { return S_OK; }
    HRESULT InsertAnnotation2(IAnnotation4Base* object, int position) override
    {
        return InsertAnnotation(object, position);
    }
    HRESULT RemoveAll() override
    {
        // Counted so that a test can see that cloning emptied the new parent before it filled it
        // again.
        ++removeAlls;
        children.RemoveAll();
        return S_OK;
    }
    CComPtr<IAnnotation4Base> GetSubAnnotationByPoint(PointF, float, unsigned long long, HITTEST*,
                                                      ANNOTATION_TYPE) override
    {
        return CComPtr<IAnnotation4Base>();
    }
    HRESULT RecalculateBoundingRect(bool) override { return S_OK; }
    bool HasAnnotation(ANNOTATION_ID) override { return false; }
    bool EnclosesAnnotation(IAnnotation4Base*) override { return true; }
    bool CanActAsParentForAnnotationType(ANNOTATION_TYPE) override { return true; }
    HRESULT GetSnapPointsForPoint(const PointF&, CAtlArray<PointF>&, bool) override { return S_OK; }
    bool SupportsSnapTo() override { return false; }
    void highlightSnapLine(bool) override {}
    void setHighlightSnapPoint(const PointF&) override {}
    void GetChildGUIDList(CAtlArray<CAtlString>&) override {}

    // The map runs from role to object, so this searches it backwards by pointer. An object
    // without a role gives -1: with the title registered, the title gives LABEL_TITLE and an
    // ordinary child gives -1.
    int GetLabelType(CComPtr<IAnnotation4Base> object) override
    {
        for (const auto& label : labels) {
            if (label.second == object.p)
                return label.first;
        }
        return -1;
    }
    CAtlString GetLabelGuid(LabelType_t) override { return CAtlString(); }
    CComPtr<IAnnotation4Base> SetLabel(CComPtr<IAnnotation4Base> object, const LabelType_t& role) override
    {
        // Clearing calls are recorded too, with a null object, so a test can check the full
        // sequence and not just the final roles.
        labelCalls.push_back(std::make_pair(int(role), object.p));
        // An object takes over the role, replacing any earlier holder, while an empty pointer
        // removes the role altogether.
        if (object)
            labels[int(role)] = object.p;
        else
            labels.erase(int(role));
        // The map and the call record hold plain pointers. This array keeps the objects alive for
        // as long as the parent lives, even after a role has passed to another object.
        labelHolders.Add(object);
        return CComPtr<IAnnotation4Base>();
    }
    void AssessOrphanDataSets() override {}
    float GetDrawerHeight() override { return 0.0f; }

    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long) override
    {
        // The attributes must be written after the element is opened and before the first child,
        // since they belong to its start tag. The children go inside the element, so a parent that
        // is read back already has its own versions of them.
        writer->startElement("g");
        writer->WriteTextAttribute("class", "group");
        AddAttributes(mode, writer);
        for (size_t i = 0; i < children.GetCount(); ++i)
            children[i]->SaveToXML(mode, writer, 0);
        writer->endElement("g");
        return S_OK;
    }
    HRESULT LoadFromXML(TiXmlElement* element) override
    {
        // Calls the version two levels up, passing over the direct base class, and then reads the
        // child elements into this object's own array.
        CFakeAnnotation::LoadFromXML(element);
        return CXMLAnnotationHelper::LoadSubAnnotationsFromNode(children, element, nullptr);
    }

    CAnnotationArray children;
    CAnnotationArray labelHolders;
    // Holds plain pointers. SetLabel keeps its objects alive through labelHolders, but a test that
    // writes here directly must hold the object itself.
    std::map<int, IAnnotation4Base*> labels;
    std::vector<std::pair<int, IAnnotation4Base*>> labelCalls;
    int removeAlls = 0;
};

// Shapes read back as probes; groups as fake parents.
class CParentKindRegistration
{
public:
    // The kinds belong to the factory and not to this object, so the destructor takes them out
    // again to keep them from reaching later tests. An instance has to stay in scope across the
    // whole clone call.
    CParentKindRegistration()
    {
        // A shape gets the file manager of the read passed on, whereas the collection kind below
        // ignores it.
        CAnnotationFactory::RegisterKind(ANNOTATION_SHAPE, [](ITempFileManager* manager) -> IAnnotation4Base* {
            return new CProbeAnnotation(RectF(0, 0, 10, 10), ANNOTATION_SHAPE, manager);
        });
        CAnnotationFactory::RegisterKind(ANNOTATION_COLLECTION,
                                         [](ITempFileManager*) -> IAnnotation4Base* { return new CFakeParent(); });
    }
    ~CParentKindRegistration()
    {
        CAnnotationFactory::UnregisterKind(ANNOTATION_SHAPE);
        CAnnotationFactory::UnregisterKind(ANNOTATION_COLLECTION);
    }
};

} // namespace

TEST(AnnotationCloning, ACopyOfAnObjectHasANewIdentityAndRemembersTheOld)
{
    CProbeKindRegistration kinds;
    CComPtr<IAnnotation4Base> source = NewProbe(10, 20, 30, 40);
    source->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"http://example.org/")));
    // Taken before cloning, so that the later comparison shows whether the source's own identity
    // was touched.
    CAtlString sourceGuid = GuidOf(source);

    CComPtr<IAnnotation4Base> copy = CAnnotationManipulator::CloneAnnotation(source, nullptr);
    ASSERT_TRUE(!!copy);
    EXPECT_FALSE(copy.p == source.p);
    EXPECT_EQ(copy->GetAnnotationType(), ANNOTATION_SHAPE);
    EXPECT_TRUE(RectFIs(AsFake(copy)->Bounds(), 10, 20, 30, 40));
    EXPECT_EQ(Str(AsFake(copy)->Link()), "http://example.org/");
    EXPECT_FALSE(GuidOf(copy) == sourceGuid);
    EXPECT_TRUE(CAnnotationBase::IsWellFormedGUID(GuidOf(copy)));
    // The copy has a new GUID of its own and remembers the source's as the loaded one, which
    // allows the two to be matched later.
    EXPECT_TRUE(LoadedGuidOf(copy) == sourceGuid);
    EXPECT_TRUE(GuidOf(source) == sourceGuid);
    // Counts of 1 on both sides show that the copy does not hold its source and that no reference
    // was left over from the reading.
    EXPECT_EQ(AsFake(source)->RefCount(), 1u);
    EXPECT_EQ(AsFake(copy)->RefCount(), 1u);
}

TEST(AnnotationCloning, ACopiedGroupRenewsEveryGuidInsideAndLeavesTheSourceAlone)
{
    CProbeKindRegistration kinds;
    CComPtr<IAnnotation4Base> holder;
    // The holder owns the group, and the returned raw pointer gives access to the group's own
    // methods. It stays valid just as long as the holder does.
    CTestGroup* group = NewGroup(holder);
    CComPtr<IAnnotation4Base> innerHolder;
    CTestGroup* inner = NewGroup(innerHolder);
    CComPtr<IAnnotation4Base> a = NewProbe(0, 0, 10, 10);
    CComPtr<IAnnotation4Base> b = NewProbe(20, 0, 10, 10);
    inner->InsertAnnotation(b, -1);
    group->InsertAnnotation(a, -1);
    group->InsertAnnotation(innerHolder, -1);
    // The order is outer group, a, inner group, b. The copies are gathered in the same order
    // below, so index 3 is b in both arrays.
    const CAtlString guids[] = {GuidOf(holder), GuidOf(a), GuidOf(innerHolder), GuidOf(b)};

    CComPtr<IAnnotation4Base> copy = CAnnotationManipulator::CloneAnnotation(holder, nullptr);
    ASSERT_TRUE(!!copy);
    EXPECT_EQ(copy->GetAnnotationType(), ANNOTATION_COLLECTION);
    CComPtr<IAnnotation4List> copyList = ListOf(copy);
    ASSERT_EQ(copyList->GetCount(), 2u);
    CComPtr<IAnnotation4Base> copyA = copyList->GetSubAnnotationByIndex(0);
    CComPtr<IAnnotation4Base> copyInner = copyList->GetSubAnnotationByIndex(1);
    ASSERT_EQ(ListOf(copyInner)->GetCount(), 1u);
    CComPtr<IAnnotation4Base> copyB = ListOf(copyInner)->GetSubAnnotationByIndex(0);

    const CAtlString copies[] = {GuidOf(copy), GuidOf(copyA), GuidOf(copyInner), GuidOf(copyB)};
    // Compares all 16 pairs, not just the four matching ones, so a copy that took the GUID of some
    // other source object is noticed too.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            EXPECT_FALSE(copies[i] == guids[j]) << i << " " << j;
    }
    EXPECT_TRUE(LoadedGuidOf(copyB) == guids[3]);
    // The source keeps its identities.
    EXPECT_TRUE(GuidOf(holder) == guids[0]);
    EXPECT_TRUE(GuidOf(a) == guids[1]);
    EXPECT_TRUE(GuidOf(innerHolder) == guids[2]);
    EXPECT_TRUE(GuidOf(b) == guids[3]);
    // The source was never read from XML, so its loaded GUID must still be empty after cloning.
    EXPECT_TRUE(group->LoadedGUID().IsEmpty());
}

// A null source, a failed save and an element that cannot be read all end the same way, with an
// empty pointer. Callers need just this one test and get no reason for the failure.
TEST(AnnotationCloning, FailuresGiveAnEmptyCopy)
{
    CProbeKindRegistration kinds;
    EXPECT_TRUE(!CAnnotationManipulator::CloneAnnotation(nullptr, nullptr));
    CComPtr<IAnnotation4Base> failing = NewProbe(0, 0, 1, 1);
    // The probe returns this value from its save, the first half of cloning, so there is no XML to
    // read back.
    AsProbe(failing)->saveResult = E_FAIL;
    EXPECT_TRUE(!CAnnotationManipulator::CloneAnnotation(failing, nullptr));
    // An element no registered kind reads.
    CComPtr<IAnnotation4Base> text = Hold(new CFakeAnnotation(nullptr, ANNOTATION_TEXT));
    EXPECT_TRUE(!CAnnotationManipulator::CloneAnnotation(text, nullptr));
}

TEST(AnnotationCloning, AParentsChildrenAreClonedOneByOneWithTheirLabelRoles)
{
    CParentKindRegistration kinds;
    CFakeParent* parent = new CFakeParent();
    CComPtr<IAnnotation4Base> source = Hold(parent);
    CComPtr<IAnnotation4Base> plain = NewProbe(0, 0, 10, 10);
    CComPtr<IAnnotation4Base> title = NewProbe(0, 20, 10, 10);
    CComPtr<IAnnotation4Base> last = NewProbe(0, 40, 10, 10);
    parent->InsertAnnotation(plain, -1);
    parent->InsertAnnotation(title, -1);
    parent->InsertAnnotation(last, -1);
    // Written straight into the map and not through SetLabel, so labelCalls stays empty on the
    // source. The local variable title keeps the object alive.
    parent->labels[LABEL_TITLE] = title;
    const CAtlString childGuid = GuidOf(plain);

    CComPtr<IAnnotation4Base> copy = CAnnotationManipulator::CloneAnnotation(source, nullptr);
    ASSERT_TRUE(!!copy);
    // The cast succeeds because the registered collection kind creates a CFakeParent. The test
    // must stop if it fails, since the fields below are read through this pointer.
    CFakeParent* copyParent = dynamic_cast<CFakeParent*>(copy.p);
    ASSERT_NE(copyParent, nullptr);
    // The children read with the element were dropped and cloned again.
    EXPECT_EQ(copyParent->removeAlls, 1);
    // The title is handed to SetLabel and not inserted as a child, so two of the three children
    // remain. Index 0 is plain and index 1 is last, recognised by its y of 40.
    ASSERT_EQ(copyParent->children.GetCount(), 2u);
    EXPECT_TRUE(RectFIs(AsFake(copyParent->children[1])->Bounds(), 0, 40, 10, 10));
    EXPECT_FALSE(GuidOf(copyParent->children[0]) == childGuid);
    EXPECT_TRUE(LoadedGuidOf(copyParent->children[0]) == childGuid);
    // The three label roles were cleared, then the title set to the copy.
    ASSERT_EQ(copyParent->labelCalls.size(), 4u);
    // The call index equals the role number for the first three entries, each of which carries a
    // null object. Entry 3 is the one that sets the title.
    for (int role = 0; role < 3; ++role) {
        EXPECT_EQ(copyParent->labelCalls[role].first, role);
        EXPECT_EQ(copyParent->labelCalls[role].second, nullptr);
    }
    EXPECT_EQ(copyParent->labelCalls[3].first, int(LABEL_TITLE));
    ASSERT_NE(copyParent->labelCalls[3].second, nullptr);
    EXPECT_TRUE(RectFIs(AsFake(copyParent->labelCalls[3].second)->Bounds(), 0, 20, 10, 10));
}

TEST(AnnotationCloning, NewGuidsReachIntoGroupsButNotIntoParents)
{
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    CComPtr<IAnnotation4Base> child = NewProbe(0, 0, 1, 1);
    group->InsertAnnotation(child, -1);
    CAtlString before = GuidOf(child);
    CAtlString groupBefore = GuidOf(holder);
    // The walk renews the group and goes on to its members, so both GUIDs must change.
    CAnnotationManipulator::GenerateGUIDs(holder);
    EXPECT_FALSE(GuidOf(holder) == groupBefore);
    EXPECT_FALSE(GuidOf(child) == before);

    CFakeParent* parent = new CFakeParent();
    CComPtr<IAnnotation4Base> parentHolder = Hold(parent);
    CComPtr<IAnnotation4Base> kept = NewProbe(0, 0, 1, 1);
    parent->InsertAnnotation(kept, -1);
    CAtlString keptGuid = GuidOf(kept);
    CAtlString parentGuid = GuidOf(parentHolder);
    // CFakeParent also answers as a list, so being a list is not enough for the walk to enter an
    // object. The parent's own GUID changes and its child's stays.
    CAnnotationManipulator::GenerateGUIDs(parentHolder);
    EXPECT_FALSE(GuidOf(parentHolder) == parentGuid);
    EXPECT_TRUE(GuidOf(kept) == keptGuid);

    // Has nothing to compare: the test passes if the call returns.
    CAnnotationManipulator::GenerateGUIDs(nullptr);
}

// ---------------------------------------------------------------------------
// Files of exported objects

namespace {

// Groups the eight lists that one dependency walk fills. Collect does not empty them itself, so
// the tests take a fresh instance for each object that is expected to add entries.
struct DependencyLists {
    COrvelFilePathArray images, sounds, flash, video, attachments, resources3D, widgets, metadata;

    HRESULT Collect(IAnnotation4Base* object, const QString& exportFolder)
    {
        // The eight lists have the same type, so two arguments in the wrong order would still
        // compile and would quietly send entries to the wrong list. Keep the order equal to that
        // of the function's parameters.
        return CAnnotationManipulator::GetDependenciesForAnnotation(
            object, COrvelDirectoryPath(FromQ(exportFolder)), images, sounds, flash, video, attachments, resources3D,
            widgets, metadata);
    }
    // Checked together with the single counts, this shows that no entry strayed into a list the
    // test does not look at.
    size_t Total() const
    {
        return images.GetCount() + sounds.GetCount() + flash.GetCount() + video.GetCount() + attachments.GetCount() +
               resources3D.GetCount() + widgets.GetCount() + metadata.GetCount();
    }
};

QString PathOf(const COrvelFilePath& path)
{
    return ToQ(path.GetFilePathString());
}

// The folders are made first, because opening a file for writing does not create them. The result
// is true just when every byte was accepted, and the file is closed when it leaves scope.
bool WriteFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A Flash or video object whose movie lies in a folder of its own.
class CMovieAnnotation : public CProbeAnnotation, public IFlashAnnotation
{
public:
    // The type is a parameter so that the same class can play both a Flash and a video object,
    // which differ in the list they fill and in where their files are copied.
    CMovieAnnotation(ANNOTATION_TYPE type, const QString& movie)
        : CProbeAnnotation(RectF(0, 0, 10, 10), type), m_movie(FromQ(movie))
    {
    }
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override
    {
        if (riid == UUID_IFlashAnnotation) {
            *ppvObject = static_cast<IFlashAnnotation*>(this);
            AddRef();
            return S_OK;
        }
        return CProbeAnnotation::QueryInterface(riid, ppvObject);
    }
    ULONG AddRef() override { return CProbeAnnotation::AddRef(); }
    ULONG Release() override { return CProbeAnnotation::Release(); }
    // The folder that contains this file is the one whose tree is listed and copied.
    COrvelFilePath GetTempFilePath() override { return m_movie; }
    HRESULT DrawGalleryThumbnail(const boost::shared_ptr<SDGraphicsContext>&) override { return S_OK; }

private:
    COrvelFilePath m_movie;
};

// A table whose cells hold the objects given and whose cells' textures are
// property 86.
class CTableWithCells : public CProbeAnnotation, public IAnnotation4Table
{
public:
    CTableWithCells() : CProbeAnnotation(RectF(0, 0, 10, 10), ANNOTATION_TABLE) {}
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override
    {
        if (riid == UUID_IAnnotation4Table) {
            *ppvObject = static_cast<IAnnotation4Table*>(this);
            AddRef();
            return S_OK;
        }
        return CProbeAnnotation::QueryInterface(riid, ppvObject);
    }
    ULONG AddRef() override { return CProbeAnnotation::AddRef(); }
    ULONG Release() override { return CProbeAnnotation::Release(); }
    // Adds to a list the caller has already created: *list must point to one, as none is made
    // here.
    HRESULT QuerySubAnnotations(IAnnotation4List** list) override
    {
        for (size_t i = 0; i < cells.GetCount(); ++i)
            (*list)->InsertAnnotation(cells[i], -1);
        return S_OK;
    }
    HRESULT GetProperty(CAnnProp* property) override
    {
        // The caller supplies the array for property 86 and the texture paths are copied into it,
        // so the result does not depend on the table staying alive. A record of another type, or
        // one without an array, is refused.
        if (property->m_propertyID == 86) {
            CStringArrayProp* value = dynamic_cast<CStringArrayProp*>(property);
            if (value == nullptr || value->m_value == nullptr)
                return E_INVALIDARG;
            value->m_value->Copy(textures);
            return S_OK;
        }
        return CProbeAnnotation::GetProperty(property);
    }
    CAnnotationArray cells;
    CAtlArray<CAtlString> textures;
};

// A 3D object whose model files are given by the test.
class CModelAnnotation : public CProbeAnnotation, public IAnnotation3D
{
public:
    CModelAnnotation() : CProbeAnnotation(RectF(0, 0, 10, 10), ANNOTATION_3D) {}
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override
    {
        if (riid == UUID_IAnnotation3D) {
            *ppvObject = static_cast<IAnnotation3D*>(this);
            AddRef();
            return S_OK;
        }
        return CProbeAnnotation::QueryInterface(riid, ppvObject);
    }
    ULONG AddRef() override { return CProbeAnnotation::AddRef(); }
    ULONG Release() override { return CProbeAnnotation::Release(); }
    void Query3DResourceFiles(COrvelFilePathArray& files) override
    {
        for (const QString& file : resources)
            files.Add(COrvelFilePath(FromQ(file)));
    }
    // The two lists run in parallel: the folder at position i is where the file at position i goes
    // below the model folder. A test must therefore give both the same length.
    bool GetPathList(std::vector<CAtlString>& folders, std::vector<CAtlString>& files) override
    {
        for (const QString& folder : relativeFolders)
            folders.push_back(FromQ(folder));
        for (const QString& file : sources)
            files.push_back(FromQ(file));
        return true;
    }
    HRESULT GetProperty(CAnnProp* property) override
    {
        // Works the other way round from the table's property 86. The record is pointed at an
        // array that this object owns, so the pointer must not be used after the model is gone or
        // freed by the reader.
        if (property->m_propertyID == 161) {
            CStringArrayProp* value = dynamic_cast<CStringArrayProp*>(property);
            if (value == nullptr)
                return E_INVALIDARG;
            // Points the record at its own list.
            value->m_value = &labelImages;
            return S_OK;
        }
        return CProbeAnnotation::GetProperty(property);
    }
    QStringList resources;
    QStringList relativeFolders;
    QStringList sources;
    CAtlArray<CAtlString> labelImages;
};

} // namespace

TEST(AnnotationDependencies, AttachmentLinksAddTheirWorkingFolderFile)
{
    CFakeTempFileManager manager;
    ASSERT_TRUE(WriteFile(manager.PathOf("ATTACHMENTS/doc.pdf")));
    CComPtr<IAnnotation4Base> linked = Hold(new CProbeAnnotation(RectF(0, 0, 1, 1), ANNOTATION_SHAPE, &manager));
    // The part after the scheme is a path relative to the working folder, and the list receives
    // the full path below the manager's root. The scheme is in capitals here and is still
    // recognised.
    linked->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"FILE://ATTACHMENTS/doc.pdf")));
    DependencyLists lists;
    EXPECT_EQ(lists.Collect(linked, manager.Root()), S_OK);
    ASSERT_EQ(lists.attachments.GetCount(), 1u);
    EXPECT_EQ(PathOf(lists.attachments[0]), manager.PathOf("ATTACHMENTS/doc.pdf"));
    EXPECT_EQ(lists.Total(), 1u);

    CComPtr<IAnnotation4Base> web = Hold(new CProbeAnnotation(RectF(0, 0, 1, 1), ANNOTATION_SHAPE, &manager));
    // The file scheme and the folder name occur in the middle of a web link, which must not make
    // it an attachment.
    web->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"http://example.org/file://attachments")));
    DependencyLists none;
    EXPECT_EQ(none.Collect(web, manager.Root()), S_OK);
    EXPECT_EQ(none.Total(), 0u);
    // A null object adds nothing and still counts as success.
    EXPECT_EQ(none.Collect(nullptr, manager.Root()), S_OK);
    EXPECT_EQ(none.Total(), 0u);
}

TEST(AnnotationDependencies, EachPropertyGoesToItsListAndGroupsComeBeforeTheirMembers)
{
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    // The group's own sound is listed ahead of the sounds of its members.
    group->PutProperty(CStringProp(PROPID_SOUND, CAtlString(L"group.mp3")));
    CComPtr<IAnnotation4Base> picture = NewProbe(0, 0, 1, 1, ANNOTATION_RASTERIMAGE);
    AsProbe(picture)->texts[kImagePath] = L"/work/picture.png";
    CComPtr<IAnnotation4Base> text = NewProbe(0, 0, 1, 1, ANNOTATION_TEXT);
    text->PutProperty(CStringProp(PROPID_SOUND, CAtlString(L"text.mp3")));
    CComPtr<IAnnotation4Base> shape = NewProbe(0, 0, 1, 1, ANNOTATION_SHAPE);
    AsProbe(shape)->texts[kTexturePath] = L"/work/texture.png";
    AsProbe(shape)->texts[PROPID_CUSTOMPROPERTIESFILE] = L"/work/meta.xml";
    AsProbe(shape)->texts[kWidgetPath] = L"/work/widget";
    AsProbe(shape)->texts[kImagePath] = L"";  // empty: nothing
    group->InsertAnnotation(picture, -1);
    group->InsertAnnotation(text, -1);
    group->InsertAnnotation(shape, -1);

    DependencyLists lists;
    EXPECT_EQ(lists.Collect(holder, "/tmp/export"), S_OK);
    ASSERT_EQ(lists.sounds.GetCount(), 2u);
    EXPECT_EQ(PathOf(lists.sounds[0]), "group.mp3");
    EXPECT_EQ(PathOf(lists.sounds[1]), "text.mp3");
    // The group reads the other properties over its members: the picture
    // paths disagree (the shape's is empty), the texture and the widget
    // have one answer, which the group lists as its own, the texture before
    // its members' entries and the widget after them.
    ASSERT_EQ(lists.images.GetCount(), 3u);
    EXPECT_EQ(PathOf(lists.images[0]), "/work/texture.png");
    EXPECT_EQ(PathOf(lists.images[1]), "/work/picture.png");
    EXPECT_EQ(PathOf(lists.images[2]), "/work/texture.png");
    // Unlike the texture and the widget, the metadata file is listed once, for the shape alone.
    ASSERT_EQ(lists.metadata.GetCount(), 1u);
    EXPECT_EQ(PathOf(lists.metadata[0]), "/work/meta.xml");
    ASSERT_EQ(lists.widgets.GetCount(), 2u);
    EXPECT_EQ(PathOf(lists.widgets[0]), "/work/widget");
    // The sum is 2 sounds, 3 images, 1 metadata file and 2 widgets, so nothing landed in the other
    // lists.
    EXPECT_EQ(lists.Total(), 8u);
}

TEST(AnnotationDependencies, FlashFolderFilesAreListedAndTheTreeCopied)
{
    // Two separate folders keep the copied tree apart from its source. Both are removed from disk
    // when the variables leave scope.
    QTemporaryDir work, exportDir;
    const QString movieFolder = work.path() + "/clip";
    ASSERT_TRUE(WriteFile(movieFolder + "/movie.swf"));
    ASSERT_TRUE(WriteFile(movieFolder + "/README"));
    ASSERT_TRUE(WriteFile(movieFolder + "/assets/a.png"));
    CComPtr<IAnnotation4Base> flash = Hold(new CMovieAnnotation(ANNOTATION_FLASH, movieFolder + "/movie.swf"));

    DependencyLists lists;
    EXPECT_EQ(lists.Collect(flash, exportDir.path()), S_OK);
    // Two of the three files are listed. README, a name without an extension, is left out of the
    // list, yet it is copied with the rest of the folder.
    ASSERT_EQ(lists.flash.GetCount(), 2u);
    EXPECT_EQ(PathOf(lists.flash[0]).toStdString(), (movieFolder + "/movie.swf").toStdString());
    EXPECT_EQ(PathOf(lists.flash[1]).toStdString(), (movieFolder + "/assets/a.png").toStdString());
    EXPECT_EQ(lists.video.GetCount(), 0u);
    // The copied tree keeps the name of the movie's folder, here "clip". For Flash it goes below
    // "flash" in the export folder, for video directly below the export folder.
    const QString copied = exportDir.path() + "/flash/clip";
    EXPECT_TRUE(QFile::exists(copied + "/movie.swf"));
    EXPECT_TRUE(QFile::exists(copied + "/README"));
    EXPECT_TRUE(QFile::exists(copied + "/assets/a.png"));

    CComPtr<IAnnotation4Base> video = Hold(new CMovieAnnotation(ANNOTATION_VIDEO, movieFolder + "/movie.swf"));
    DependencyLists videoLists;
    EXPECT_EQ(videoLists.Collect(video, exportDir.path()), S_OK);
    EXPECT_EQ(videoLists.video.GetCount(), 2u);
    EXPECT_EQ(videoLists.flash.GetCount(), 0u);
    EXPECT_TRUE(QFile::exists(exportDir.path() + "/clip/assets/a.png"));
}

TEST(AnnotationDependencies, AFlashObjectWithoutItsMovieInterfaceFailsAfterItsEarlierEntries)
{
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    // Has the Flash type but is a plain probe, so the query for the movie interface fails.
    CComPtr<IAnnotation4Base> broken = NewProbe(0, 0, 1, 1, ANNOTATION_FLASH);
    broken->PutProperty(CStringProp(PROPID_SOUND, CAtlString(L"first.mp3")));
    CComPtr<IAnnotation4Base> after = NewProbe(0, 0, 1, 1);
    after->PutProperty(CStringProp(PROPID_SOUND, CAtlString(L"after.mp3")));
    group->InsertAnnotation(broken, -1);
    group->InsertAnnotation(after, -1);
    DependencyLists lists;
    // The sound is read before the movie, so first.mp3 is already listed when the failure comes.
    // The walk then stops and after.mp3 is never reached. After a failure the lists are therefore
    // partly filled.
    EXPECT_EQ(lists.Collect(holder, "/tmp/export"), E_FAIL);
    ASSERT_EQ(lists.sounds.GetCount(), 1u);
    EXPECT_EQ(PathOf(lists.sounds[0]), "first.mp3");
}

TEST(AnnotationDependencies, TablesAddTheirCellTexturesAndTheObjectsInTheirCells)
{
    CTableWithCells* table = new CTableWithCells();
    CComPtr<IAnnotation4Base> holder = Hold(table);
    table->textures.Add(CAtlString(L"/work/cell1.png"));
    table->textures.Add(CAtlString(L"/work/cell2.png"));
    CComPtr<IAnnotation4Base> cellPicture = NewProbe(0, 0, 1, 1, ANNOTATION_RASTERIMAGE);
    AsProbe(cellPicture)->texts[kImagePath] = L"/work/in-cell.png";
    table->cells.Add(cellPicture);
    DependencyLists lists;
    EXPECT_EQ(lists.Collect(holder, "/tmp/export"), S_OK);
    // The cell textures come first, in their own order, and the objects inside the cells follow,
    // so the picture stands at index 2.
    ASSERT_EQ(lists.images.GetCount(), 3u);
    EXPECT_EQ(PathOf(lists.images[0]), "/work/cell1.png");
    EXPECT_EQ(PathOf(lists.images[2]), "/work/in-cell.png");
}

TEST(AnnotationDependencies, ModelFilesAreCopiedOnlyInsideTheExportFolder)
{
    QTemporaryDir work, exportDir;
    ASSERT_TRUE(WriteFile(work.path() + "/model.dae"));
    ASSERT_TRUE(WriteFile(work.path() + "/wood.png"));
    ASSERT_TRUE(WriteFile(work.path() + "/evil.png"));
    CModelAnnotation* model = new CModelAnnotation();
    CComPtr<IAnnotation4Base> holder = Hold(model);
    model->resources << work.path() + "/model.dae";
    // These entries pair up with the sources below: model.dae goes straight into the model folder,
    // wood.png into its "textures" folder, and evil.png would go two levels up.
    model->relativeFolders << "" << "textures/" << "../../outside";
    model->sources << work.path() + "/model.dae" << work.path() + "/wood.png" << work.path() + "/evil.png";
    model->texts[kModelFolder] = L"globe";
    model->labelImages.Add(CAtlString(L"/work/label.png"));

    DependencyLists lists;
    EXPECT_EQ(lists.Collect(holder, exportDir.path()), S_OK);
    // Just the file from Query3DResourceFiles is listed. The paths from GetPathList are used for
    // copying and add no entries.
    ASSERT_EQ(lists.resources3D.GetCount(), 1u);
    const QString modelFolder = exportDir.path() + "/collada/globe";
    EXPECT_TRUE(QFile::exists(modelFolder + "/model.dae"));
    EXPECT_TRUE(QFile::exists(modelFolder + "/textures/wood.png"));
    // A folder that would lead out of the model folder is passed over.
    EXPECT_FALSE(QFile::exists(exportDir.path() + "/outside/evil.png"));
    EXPECT_FALSE(QFile::exists(modelFolder + "/../../outside/evil.png"));
    // The label image comes through property 161 and is listed among the images, not among the 3D
    // resources.
    ASSERT_EQ(lists.images.GetCount(), 1u);
    EXPECT_EQ(PathOf(lists.images[0]), "/work/label.png");

    // A model name that leads out of the export folder copies nothing.
    QTemporaryDir second;
    model->texts[kModelFolder] = L"../escaped";
    DependencyLists escaped;
    EXPECT_EQ(escaped.Collect(holder, second.path() + "/export"), S_OK);
    EXPECT_FALSE(QFileInfo::exists(second.path() + "/escaped"));
}

// ---------------------------------------------------------------------------
// Object trees

TEST(AnnotationTrees, AllSubAnnotationsAreTheLeavesDepthFirst)
{
    CComPtr<IAnnotation4List> target = NewLooseList();
    CComPtr<IAnnotation4Base> pen = NewProbe(0, 0, 1, 1, ANNOTATION_PEN);
    // With true as the last argument, a single object that is not a group adds nothing. With false
    // it adds itself.
    CAnnotationManipulator::QueryAllSubAnnotations(pen, target, true);
    EXPECT_EQ(target->GetCount(), 0u);
    CAnnotationManipulator::QueryAllSubAnnotations(pen, target, false);
    EXPECT_EQ(target->GetCount(), 1u);
    target->RemoveAll();

    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    CComPtr<IAnnotation4Base> innerHolder;
    CTestGroup* inner = NewGroup(innerHolder);
    // The three probes are alike in type and place, so the order below can be checked just by
    // comparing pointers.
    CComPtr<IAnnotation4Base> a = NewProbe(0, 0, 1, 1), b = NewProbe(0, 0, 1, 1), c = NewProbe(0, 0, 1, 1);
    inner->InsertAnnotation(b, -1);
    inner->InsertAnnotation(c, -1);
    group->InsertAnnotation(a, -1);
    group->InsertAnnotation(innerHolder, -1);
    CAnnotationManipulator::QueryAllSubAnnotations(holder, target, true);
    // The groups themselves do not appear in the result, just a, then b and c from the inner group
    // at the place where that group stood.
    ASSERT_EQ(target->GetCount(), 3u);
    EXPECT_TRUE(target->GetSubAnnotationByIndex(0) == a.p);
    EXPECT_TRUE(target->GetSubAnnotationByIndex(1) == b.p);
    EXPECT_TRUE(target->GetSubAnnotationByIndex(2) == c.p);

    // An empty target and a null source are both passed over, so the three entries from before are
    // still there.
    CComPtr<IAnnotation4List> empty;
    CAnnotationManipulator::QueryAllSubAnnotations(holder, empty, false);
    CAnnotationManipulator::QueryAllSubAnnotations(nullptr, target, false);
    EXPECT_EQ(target->GetCount(), 3u);
}

TEST(AnnotationTrees, ContentTestsLookIntoNestedGroupsOnly)
{
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    CComPtr<IAnnotation4Base> innerHolder;
    CTestGroup* inner = NewGroup(innerHolder);
    // The probe is a temporary, so the group's reference is what keeps it alive after this
    // statement.
    inner->InsertAnnotation(NewProbe(0, 0, 1, 1, ANNOTATION_SHAPE), -1);
    group->InsertAnnotation(NewProbe(0, 0, 1, 1, ANNOTATION_SHAPE), -1);
    group->InsertAnnotation(innerHolder, -1);
    ASSERT_EQ(group->GetCount(), 2u);
    EXPECT_FALSE(CAnnotationManipulator::CollectionHasTextAnnotations(holder));
    EXPECT_FALSE(CAnnotationManipulator::HasMathToolAnnotation(holder));
    EXPECT_FALSE(CAnnotationManipulator::HasFlashOrVideoAnnotation(holder));

    // The new members go into the inner group, so a test that looked at the direct members of the
    // outer group alone would still answer false.
    inner->InsertAnnotation(NewProbe(0, 0, 1, 1, ANNOTATION_TEXT), -1);
    inner->InsertAnnotation(NewProbe(0, 0, 1, 1, ANNOTATION_RULER), -1);
    inner->InsertAnnotation(NewProbe(0, 0, 1, 1, ANNOTATION_VIDEO), -1);
    EXPECT_TRUE(CAnnotationManipulator::CollectionHasTextAnnotations(holder));
    EXPECT_TRUE(CAnnotationManipulator::CollectionHasMathToolAnnotations(holder));
    EXPECT_TRUE(CAnnotationManipulator::HasMathToolAnnotation(holder));
    EXPECT_TRUE(CAnnotationManipulator::CollectionHasFlashOrVideoAnnotations(holder));
    EXPECT_TRUE(CAnnotationManipulator::HasFlashOrVideoAnnotation(holder));

    // Single objects: only the Has... forms answer for themselves.
    CComPtr<IAnnotation4Base> text = NewProbe(0, 0, 1, 1, ANNOTATION_TEXT);
    // The Collection... forms answer for the members of a group, so a text object asked about
    // itself gives false.
    EXPECT_FALSE(CAnnotationManipulator::CollectionHasTextAnnotations(text));
    CComPtr<IAnnotation4Base> graph = NewProbe(0, 0, 1, 1, ANNOTATION_GRAPH2D);
    // A 2D graph counts as a math tool, as the ruler did above.
    EXPECT_TRUE(CAnnotationManipulator::HasMathToolAnnotation(graph));
    EXPECT_FALSE(CAnnotationManipulator::CollectionHasMathToolAnnotations(graph));
    CComPtr<IAnnotation4Base> flash = NewProbe(0, 0, 1, 1, ANNOTATION_FLASH);
    EXPECT_TRUE(CAnnotationManipulator::HasFlashOrVideoAnnotation(flash));
    // The five tests share one signature, so their addresses fit in one list and each can be
    // called with null in turn.
    for (auto test : {&CAnnotationManipulator::HasMathToolAnnotation,
                      &CAnnotationManipulator::CollectionHasMathToolAnnotations,
                      &CAnnotationManipulator::CollectionHasTextAnnotations,
                      &CAnnotationManipulator::HasFlashOrVideoAnnotation,
                      &CAnnotationManipulator::CollectionHasFlashOrVideoAnnotations})
        EXPECT_FALSE(test(nullptr));
}

// ---------------------------------------------------------------------------
// Turning

TEST(AnnotationTurning, GroupRotationIsTakenOutOfTheChildrenAroundTheFirst)
{
    CComPtr<IAnnotation4Base> holder;
    CTestGroup* group = NewGroup(holder);
    // On the page the centres are (10, 10) for a and (50, 10) for b. Undoing a clockwise quarter
    // turn changes the offset (40, 0) into (0, -40), which is why b ends up above a.
    CComPtr<IAnnotation4Base> a = NewProbe(0, 0, 20, 20, ANNOTATION_RASTERIMAGE);
    CComPtr<IAnnotation4Base> b = NewProbe(40, 0, 20, 20, ANNOTATION_RASTERIMAGE);
    AsFake(a)->SetRotation(90.0f);
    AsFake(b)->SetRotation(90.0f);
    group->InsertAnnotation2(a, -1);
    group->InsertAnnotation2(b, -1);
    CAnnotationArray children;
    children.Add(a);
    children.Add(b);

    // Read as written by a group turned 90: b lies to the right of a on the
    // page, so in the group's frame it lies above a.
    EXPECT_EQ(CAnnotationManipulator::FixGroupRotations(ListOf(holder), children, 90.0f), S_OK);
    // The group's 90 degrees are subtracted from the child's own 90, which leaves 0.
    EXPECT_FLOAT_EQ(a->get_Rotation(), 0.0f);
    EXPECT_FLOAT_EQ(b->get_Rotation(), 0.0f);
    PointF ca = CAnnotationManipulator::GetAnnotationCenter(a);
    PointF cb = CAnnotationManipulator::GetAnnotationCenter(b);
    EXPECT_NEAR(cb.X - ca.X, 0.0f, 0.001f);
    EXPECT_NEAR(cb.Y - ca.Y, -40.0f, 0.001f);
    // Turned by the group, the first child shows where it was read.
    PointF shown = ca;
    // The children covered 60 by 20 on the page, with the middle at (30, 10). In the group's frame
    // a lies at (30, 30), 20 below that middle, and a quarter turn brings it back to (10, 10).
    TransformAroundPoint(shown, CAnnotationManipulator::GetAnnotationCenter(holder), 90.0f);
    EXPECT_TRUE(Near(shown, 10, 10, 0.001f));
    // The new bounds enclose both children: 20 wide, and 60 high from 40 between the centres plus
    // half a child at each end.
    EXPECT_TRUE(RectFIs(group->Bounds(), ca.X - 10, cb.Y - 10, 20, 60, 0.001f));

    // No angle: only the bounds follow the children.
    group->SetBounds(RectF(0, 0, 1, 1));
    // The bounds were set to a wrong rectangle just before, so the check below passes just when
    // they are worked out again even for an angle of zero.
    EXPECT_EQ(CAnnotationManipulator::FixGroupRotations(ListOf(holder), children, 0.0f), S_OK);
    EXPECT_FLOAT_EQ(b->get_Rotation(), 0.0f);
    EXPECT_TRUE(RectFIs(group->Bounds(), ca.X - 10, cb.Y - 10, 20, 60, 0.001f));
    EXPECT_EQ(CAnnotationManipulator::FixGroupRotations(nullptr, children, 90.0f), E_INVALIDARG);
}

// With y growing downwards, a positive angle turns clockwise: (10, 0) goes to (0, 10). In the
// second case the offset from the centre is (10, 0), which -90 turns into (0, -10), and adding the
// centre (5, 5) gives (5, -5).
TEST(AnnotationTurning, TransformAroundPointTurnsClockwiseOnScreen)
{
    struct Case {
        PointF point;
        PointF centre;
        float angle;
        PointF expected;
    };
    const Case cases[] = {
        {PointF(10, 0), PointF(0, 0), 90.0f, PointF(0, 10)},
        {PointF(15, 5), PointF(5, 5), -90.0f, PointF(5, -5)},
        {PointF(3, 4), PointF(1, 1), 0.0f, PointF(3, 4)},
        {PointF(2, 1), PointF(1, 1), 180.0f, PointF(0, 1)},
    };
    for (const Case& c : cases) {
        // The function changes its argument in place, so each case works on a copy of its constant
        // point.
        PointF point = c.point;
        TransformAroundPoint(point, c.centre, c.angle);
        // Sines and cosines of these angles are not exact in floating point, hence a small
        // tolerance and not plain equality.
        EXPECT_TRUE(Near(point, c.expected.X, c.expected.Y, 0.0001f)) << c.angle;
    }
}
