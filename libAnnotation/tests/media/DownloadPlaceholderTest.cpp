#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <tinyxml.h>

#include "AnnProp.h"
#include "AnnotationDownloadImage.h"
#include "AnnotationTestSupport.h"
#include "IAnnotationDownloadHelper.h"
#include "annotationhelper.h"

namespace {

typedef CAnnotationManipulator M;

// A placeholder kind that keeps the attributes of the element it was read
// from, in document order.
class CTestDownloadImage : public CoAnnotationDownloadImage
{
public:
    explicit CTestDownloadImage(ITempFileManager* manager, ANNOTATION_TYPE type = ANNOTATION_DOWNLOADIMAGE)
        : CoAnnotationDownloadImage(manager), m_type(type)
    {
    }

    HRESULT LoadFromXML(TiXmlElement* element) override
    {
        for (const TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next())
            attributes.emplace_back(a->Name(), a->Value());
        return CAnnotationBase::LoadFromXML(element);
    }
    HRESULT SaveToXML(XSAVE, IORVELXMLWriter*, long) override { return S_OK; }
    HRESULT DrawAnnotation(const SDGraphicsContextPtr&, RectF, bool, float) override { return S_OK; }
    ANNOTATION_TYPE GetAnnotationType() override { return m_type; }

    std::vector<std::pair<std::string, std::string>> attributes;

private:
    ANNOTATION_TYPE m_type;
};

// The whiteboard view's side of the placeholders: it shares, cancels and
// restarts downloads as the view does, with the user's answer scripted.
class CFakeWhiteBoardView : public IAnnotationDownloadHelper
{
public:
    void ConfirmAnnotationDelete(ANNOTATION_ID id) override { queuedDeletes.push_back(id); }

    void PerformAnnotationDelete(CComPtr<IAnnotation4Base> object) override
    {
        ++performs;
        bool registered = M::DecrementDownloadRefCount(object);
        if (registered && M::GetDownloadRefCount(object) == 0)
            cancelled.push_back(M::GetDownloadTag(object));
    }

    bool ConfirmDownloadCancellation(CComPtr<IAnnotation4Base> object) override
    {
        if (!M::DecrementDownloadRefCount(object) || M::GetDownloadRefCount(object) > 0)
            return true;
        ++questions;
        if (userCancels) {
            cancelled.push_back(M::GetDownloadTag(object));
            return true;
        }
        M::IncrementDownloadRefCount(object);
        return false;
    }

    bool HandleRedoDownload(CComPtr<IAnnotation4Base> object) override
    {
        if (M::GetDownloadRefCount(object) > 0)
            M::IncrementDownloadRefCount(object);
        else
            restarted.push_back(M::GetDownloadTag(object));
        return true;
    }

    bool ConfirmDownloadCancellationForPage(CComPtr<IAnnotation4Base>) override
    {
        ++pageQuestions;
        return pageMayGo;
    }

    std::vector<ANNOTATION_ID> queuedDeletes;
    std::vector<long> cancelled;
    std::vector<long> restarted;
    int performs = 0;
    int questions = 0;
    int pageQuestions = 0;
    bool userCancels = true;
    bool pageMayGo = true;
};

class DownloadPlaceholderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAnnotationFactory::RegisterKind(ANNOTATION_DOWNLOADIMAGE, [](ITempFileManager* m) -> IAnnotation4Base* {
            return new CTestDownloadImage(m);
        });
        CAnnotationFactory::RegisterKind(ANNOTATION_LEARNINGOBJECT, [](ITempFileManager* m) -> IAnnotation4Base* {
            return new CTestDownloadImage(m, ANNOTATION_LEARNINGOBJECT);
        });
    }

    // Clears every object the test tagged, emptying the registry entries
    // whatever their counts.
    void TearDown() override
    {
        for (IAnnotation4Base* object : tagged) {
            while (M::DecrementDownloadRefCount(object) && M::GetDownloadRefCount(object) > 0) {
            }
            M::ClearDownloadProperties(object);
        }
        CAnnotationFactory::UnregisterKind(ANNOTATION_DOWNLOADIMAGE);
        CAnnotationFactory::UnregisterKind(ANNOTATION_LEARNINGOBJECT);
    }

    CComPtr<IAnnotation4Base> NewPlaceholder()
    {
        CComPtr<IAnnotation4Base> object;
        object.Attach(new CTestDownloadImage(&manager));
        tagged.push_back(object);
        return object;
    }

    CComPtr<IAnnotation4Base> NewPlainObject()
    {
        CComPtr<IAnnotation4Base> object;
        object.Attach(new CFakeAnnotation(&manager));
        tagged.push_back(object);
        return object;
    }

    CFakeTempFileManager manager;
    std::vector<CComPtr<IAnnotation4Base>> tagged;
};

LONG Progress(IAnnotation4Base* object)
{
    return dynamic_cast<CoAnnotationDownloadImage*>(object)->GetDownloadProgress();
}

} // namespace

TEST_F(DownloadPlaceholderTest, TagIsPropertyEightyNineAndCopiesAcross)
{
    CComPtr<IAnnotation4Base> object = NewPlainObject();
    EXPECT_FALSE(M::IsDownloadAnnotation(object));
    EXPECT_EQ(M::GetDownloadTag(object), -1);
    EXPECT_FALSE(M::IsDownloadAnnotation(nullptr));
    EXPECT_EQ(M::GetDownloadTag(nullptr), -1);

    object->PutProperty(CLongProp(PROPID_DOWNLOADTAG, 0));
    EXPECT_TRUE(M::IsDownloadAnnotation(object)) << "tag 0 is a tag";

    CComPtr<IAnnotation4Base> copy = NewPlainObject();
    object->PutProperty(CLongProp(PROPID_DOWNLOADTAG, 4711));
    M::CopyDownloadProperties(object, copy);
    EXPECT_EQ(M::GetDownloadTag(copy), 4711);
    M::CopyDownloadProperties(nullptr, copy);
    M::CopyDownloadProperties(object, nullptr);
    EXPECT_EQ(M::GetDownloadTag(copy), 4711);
    EXPECT_EQ(M::FindDownloadIndexForTag(4711), -1) << "copying registers nothing";
}

TEST_F(DownloadPlaceholderTest, SecondInitialisationSharesTheEntryAndKeepsTheFirstHelper)
{
    CFakeWhiteBoardView first, second;
    first.userCancels = false;
    CComPtr<IAnnotation4Base> a = NewPlaceholder();
    CComPtr<IAnnotation4Base> b = NewPlaceholder();
    M::InitializeDownloadProperties(a, 501, &first, true);
    M::InitializeDownloadProperties(b, 501, &second, true);

    int index = M::FindDownloadIndexForTag(501);
    ASSERT_GE(index, 0);
    EXPECT_EQ(M::GetDownloadRefCount(a), 2);
    EXPECT_EQ(M::GetDownloadRefCount(b), 2);
    EXPECT_EQ(M::GetDownloadTag(b), 501);

    EXPECT_FALSE(M::ConfirmDownloadAnnotationDelete(b));
    EXPECT_EQ(first.queuedDeletes.size(), 1u);
    EXPECT_TRUE(second.queuedDeletes.empty());

    // Without the reference flag the object is tagged but not counted.
    CComPtr<IAnnotation4Base> c = NewPlaceholder();
    M::InitializeDownloadProperties(c, 501, &second, false);
    EXPECT_EQ(M::GetDownloadRefCount(c), 2);
    EXPECT_EQ(M::FindDownloadIndexForTag(501), index);

    M::InitializeDownloadProperties(nullptr, 502, &first, true);
    EXPECT_EQ(M::FindDownloadIndexForTag(502), -1);
}

TEST_F(DownloadPlaceholderTest, CountsNeverGoBelowZero)
{
    CFakeWhiteBoardView view;
    CComPtr<IAnnotation4Base> a = NewPlaceholder();
    M::InitializeDownloadProperties(a, 510, &view, false);
    EXPECT_EQ(M::GetDownloadRefCount(a), 0);
    EXPECT_TRUE(M::DecrementDownloadRefCount(a));
    EXPECT_EQ(M::GetDownloadRefCount(a), 0);
    EXPECT_TRUE(M::IncrementDownloadRefCount(a));
    EXPECT_TRUE(M::IncrementDownloadRefCount(a));
    EXPECT_TRUE(M::DecrementDownloadRefCount(a));
    EXPECT_EQ(M::GetDownloadRefCount(a), 1);
}

TEST_F(DownloadPlaceholderTest, ObjectsWithoutARegisteredTagNeverReachTheHelper)
{
    CFakeWhiteBoardView view;
    CComPtr<IAnnotation4Base> untagged = NewPlaceholder();
    CComPtr<IAnnotation4Base> unregistered = NewPlaceholder();
    unregistered->PutProperty(CLongProp(PROPID_DOWNLOADTAG, 520));
    IAnnotation4Base* objects[] = {untagged, unregistered, nullptr};
    for (IAnnotation4Base* object : objects) {
        SCOPED_TRACE(object == nullptr ? "null" : object == untagged ? "untagged" : "unregistered tag");
        EXPECT_FALSE(M::IncrementDownloadRefCount(object));
        EXPECT_FALSE(M::DecrementDownloadRefCount(object));
        EXPECT_EQ(M::GetDownloadRefCount(object), 0);
        EXPECT_FALSE(M::HandleRedoDownload(object));
        EXPECT_TRUE(M::ConfirmDownloadCancellation(object));
        EXPECT_TRUE(M::ConfirmDownloadCancellationForPage(object));
        EXPECT_TRUE(M::ConfirmDownloadAnnotationDelete(object));
        EXPECT_TRUE(M::PerformDownloadAnnotationDelete(object));
    }
    M::SetDownloadProgress(unregistered, 40);
    EXPECT_EQ(Progress(unregistered), 0);
    EXPECT_EQ(M::ClearDownloadProperties(nullptr), E_INVALIDARG);
    EXPECT_TRUE(view.queuedDeletes.empty());
}

TEST_F(DownloadPlaceholderTest, ATagRegisteredWithoutAHelperCountsButIsNotForwarded)
{
    CComPtr<IAnnotation4Base> a = NewPlaceholder();
    M::InitializeDownloadProperties(a, 525, nullptr, true);
    EXPECT_EQ(M::GetDownloadRefCount(a), 1);
    EXPECT_TRUE(M::ConfirmDownloadCancellation(a));
    EXPECT_TRUE(M::ConfirmDownloadAnnotationDelete(a));
    EXPECT_FALSE(M::HandleRedoDownload(a));
}

TEST_F(DownloadPlaceholderTest, ClearingASharedPlaceholderKeepsTheEntryForTheOthers)
{
    CFakeWhiteBoardView view;
    CComPtr<IAnnotation4Base> a = NewPlaceholder();
    CComPtr<IAnnotation4Base> b = NewPlaceholder();
    M::InitializeDownloadProperties(a, 530, &view, true);
    M::InitializeDownloadProperties(b, 530, &view, false);
    ASSERT_EQ(M::GetDownloadRefCount(a), 1);

    EXPECT_EQ(M::ClearDownloadProperties(a), S_OK);
    EXPECT_EQ(M::GetDownloadTag(a), -1);
    EXPECT_GE(M::FindDownloadIndexForTag(530), 0);
    EXPECT_FALSE(M::ConfirmDownloadAnnotationDelete(b)) << "b still finds its helper";
    EXPECT_EQ(view.queuedDeletes.size(), 1u);

    EXPECT_TRUE(M::DecrementDownloadRefCount(b));
    EXPECT_EQ(M::ClearDownloadProperties(b), S_OK);
    EXPECT_EQ(M::FindDownloadIndexForTag(530), -1);
}

TEST_F(DownloadPlaceholderTest, RemovingAMiddleEntryKeepsTheLaterTagsWithTheirOwnHelpersAndCounts)
{
    CFakeWhiteBoardView views[3];
    CComPtr<IAnnotation4Base> objects[3];
    const long tags[3] = {540, 541, 542};
    const int counts[3] = {1, 0, 2};
    for (int i = 0; i < 3; ++i) {
        objects[i] = NewPlaceholder();
        M::InitializeDownloadProperties(objects[i], tags[i], &views[i], false);
        for (int n = 0; n < counts[i]; ++n)
            M::IncrementDownloadRefCount(objects[i]);
    }
    int firstIndex = M::FindDownloadIndexForTag(540);
    M::ClearDownloadProperties(objects[1]);
    EXPECT_EQ(M::FindDownloadIndexForTag(541), -1);
    EXPECT_EQ(M::FindDownloadIndexForTag(540), firstIndex);
    EXPECT_EQ(M::FindDownloadIndexForTag(542), firstIndex + 1);
    EXPECT_EQ(M::GetDownloadRefCount(objects[0]), 1);
    EXPECT_EQ(M::GetDownloadRefCount(objects[2]), 2);
    M::ConfirmDownloadAnnotationDelete(objects[2]);
    EXPECT_TRUE(views[0].queuedDeletes.empty());
    EXPECT_EQ(views[2].queuedDeletes.size(), 1u);
}

TEST_F(DownloadPlaceholderTest, ProgressGoesOnlyToRegisteredPlaceholders)
{
    CFakeWhiteBoardView view;
    CComPtr<IAnnotation4Base> placeholder = NewPlaceholder();
    CComPtr<IAnnotation4Base> plain = NewPlainObject();
    M::InitializeDownloadProperties(placeholder, 550, &view, true);
    M::InitializeDownloadProperties(plain, 550, &view, true);
    M::SetDownloadProgress(placeholder, 37);
    M::SetDownloadProgress(plain, 37);
    M::SetDownloadProgress(nullptr, 37);
    EXPECT_EQ(Progress(placeholder), 37);
}

TEST_F(DownloadPlaceholderTest, DeletesAreHandedToTheHelperWithTheObjectId)
{
    CFakeWhiteBoardView view;
    CComPtr<IAnnotation4Base> a = NewPlaceholder();
    a->PutProperty(CLongProp(PROPID_ANNOTATIONID, 77));
    M::InitializeDownloadProperties(a, 560, &view, true);
    EXPECT_FALSE(M::ConfirmDownloadAnnotationDelete(a));
    ASSERT_EQ(view.queuedDeletes.size(), 1u);
    EXPECT_EQ(view.queuedDeletes[0], 77);

    // Deleting the page: the view asks once, then each placeholder goes.
    view.pageMayGo = false;
    EXPECT_FALSE(M::ConfirmDownloadCancellationForPage(a));
    view.pageMayGo = true;
    EXPECT_TRUE(M::ConfirmDownloadCancellationForPage(a));
    EXPECT_FALSE(M::PerformDownloadAnnotationDelete(a));
    EXPECT_EQ(view.performs, 1);
    EXPECT_EQ(view.cancelled, std::vector<long>{560});
}

TEST_F(DownloadPlaceholderTest, UndoAndRedoShareCancelAndRestartTheDownload)
{
    CFakeWhiteBoardView view;
    view.userCancels = false;
    CComPtr<IAnnotation4Base> a = NewPlaceholder();
    CComPtr<IAnnotation4Base> b = NewPlaceholder();
    M::InitializeDownloadProperties(a, 570, &view, true);
    M::InitializeDownloadProperties(b, 570, &view, true);

    // Removing one of two: nobody is asked.
    EXPECT_TRUE(M::ConfirmDownloadCancellation(a));
    EXPECT_EQ(view.questions, 0);
    EXPECT_EQ(M::GetDownloadRefCount(b), 1);

    // Removing the last: the user keeps the download, the count comes back.
    EXPECT_FALSE(M::ConfirmDownloadCancellation(b));
    EXPECT_EQ(view.questions, 1);
    EXPECT_EQ(M::GetDownloadRefCount(b), 1);

    // This time the user cancels it.
    view.userCancels = true;
    EXPECT_TRUE(M::ConfirmDownloadCancellation(b));
    EXPECT_EQ(view.cancelled, std::vector<long>{570});
    EXPECT_EQ(M::GetDownloadRefCount(b), 0);

    // Redo with nothing sharing restarts; with a sharer it counts again.
    EXPECT_TRUE(M::HandleRedoDownload(b));
    EXPECT_EQ(view.restarted, std::vector<long>{570});
    M::IncrementDownloadRefCount(b);
    EXPECT_TRUE(M::HandleRedoDownload(a));
    EXPECT_EQ(M::GetDownloadRefCount(a), 2);
    EXPECT_EQ(view.restarted.size(), 1u);
}

TEST_F(DownloadPlaceholderTest, PlaceholderElementCarriesTheBoxAndTheEscapedSource)
{
    const CAtlString source(L"gallery/\"odd\" <name> & 'more'.png");
    CComPtr<IAnnotation4Base> object = M::CreateDownloadAnnotation(&manager, 10.5f, 20.0f, 200.0f, 150.25f, source);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetAnnotationType(), ANNOTATION_DOWNLOADIMAGE);
    const auto& attributes = static_cast<CTestDownloadImage*>(object.p)->attributes;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"x", "10.500000"},
        {"y", "20.000000"},
        {"width", "200.000000"},
        {"height", "150.250000"},
        {"xlink:href", Str(source)}};
    EXPECT_EQ(attributes, expected);

    CComPtr<IAnnotation4Base> empty = M::CreateDownloadAnnotation(&manager, 0, 0, 200, 200, CAtlString());
    ASSERT_TRUE(empty);
    EXPECT_EQ(static_cast<CTestDownloadImage*>(empty.p)->attributes.back().second, "");
}

TEST_F(DownloadPlaceholderTest, LearningObjectElementPutsTheTitleFirst)
{
    CComPtr<IAnnotation4Base> object =
        M::CreateLearningObjectAnnotation(&manager, CAtlString(L"Gr\u00fc\u00dfe \"1\""), CAtlString(L"lo/a.zip"),
                                          1, 2, 3, 4);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetAnnotationType(), ANNOTATION_LEARNINGOBJECT);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"title", "Gr\xc3\xbc\xc3\x9f" "e \"1\""},
        {"x", "1.000000"},
        {"y", "2.000000"},
        {"width", "3.000000"},
        {"height", "4.000000"},
        {"xlink:href", "lo/a.zip"}};
    EXPECT_EQ(static_cast<CTestDownloadImage*>(object.p)->attributes, expected);

    CAnnotationFactory::UnregisterKind(ANNOTATION_LEARNINGOBJECT);
    EXPECT_FALSE(M::CreateLearningObjectAnnotation(&manager, CAtlString(), CAtlString(), 0, 0, 1, 1));
}
