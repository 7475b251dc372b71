/*
 * Tests how GetDependenciesForAnnotation collects the files an object needs into three lists:
 * images, sounds and attachments. Fake objects answer property requests from prepared values, and
 * the tests compare the lists afterwards. Single objects, a missing object, a real group of fakes
 * and a table with several cell pictures are covered.
 */
#include <gtest/gtest.h>

#include <map>

#include "AnnProp.h"
#include "AnnotationTestSupport.h"
#include "Annotationcollection.h"
#include "IAnnotation4List.h"
#include "CaptureAnnotationManipulator.h"
#include "CaptureTestObjects.h"

// Properties 38 and 82 both feed the image list. For an attachment, PROPID_LINK only decides
// whether it is one, by a prefix compared without regard to case, and PROPID_LINKPATH names the
// actual file. An empty text adds nothing.
TEST(CaptureDependenciesTest, SoundsImagesFillsAndAttachmentLinks)
{
    struct Case {
        const char* what;
        std::map<PROPERTYID, std::wstring> texts;
        size_t images, sounds, attachments;
    } cases[] = {
        {"a picture", {{38, L"/tmp/c/capture.png"}}, 1, 0, 0},
        {"a picture fill and a sound", {{82, L"/tmp/c/fill.png"}, {PROPID_SOUNDPATH, L"/tmp/c/a.wav"}}, 1, 1, 0},
        {"empty values", {{38, L""}, {PROPID_SOUNDPATH, L""}}, 0, 0, 0},
        {"attachment link in capitals",
         {{PROPID_LINK, L"FILE://ATTACHMENTS/n.pdf"}, {PROPID_LINKPATH, L"/tmp/c/n.pdf"}}, 0, 0, 1},
        {"singular prefix is no attachment",
         {{PROPID_LINK, L"file://attachment/n.pdf"}, {PROPID_LINKPATH, L"/tmp/c/n.pdf"}}, 0, 0, 0},
        {"attachment link whose file cannot be read", {{PROPID_LINK, L"file://attachments/n.pdf"}}, 0, 0, 0},
        {"nothing", {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CFileFakeAnnotation object(ANNOTATION_RASTERIMAGE);
        object.texts = c.texts;
        // The collecting call appends, so each row needs new lists; shared ones would carry the
        // counts of earlier rows along.
        COrvelFilePathArray images, sounds, attachments;
        capture::CAnnotationManipulator::GetDependenciesForAnnotation(&object, images, sounds, attachments);
        EXPECT_EQ(c.images, images.GetCount()) << c.what;
        EXPECT_EQ(c.sounds, sounds.GetCount()) << c.what;
        EXPECT_EQ(c.attachments, attachments.GetCount()) << c.what;
    }
}

TEST(CaptureDependenciesTest, ANullObjectAddsNothing)
{
    COrvelFilePathArray images, sounds, attachments;
    // An entry put in beforehand shows that the call leaves existing content alone instead of
    // clearing the lists first.
    images.Add(COrvelFilePath(L"/kept.png"));
    capture::CAnnotationManipulator::GetDependenciesForAnnotation(nullptr, images, sounds, attachments);
    EXPECT_EQ(1u, images.GetCount());
    EXPECT_EQ(0u, sounds.GetCount() + attachments.GetCount());
}

TEST(CaptureDependenciesTest, AGroupListsTheFilesOfItsMembers)
{
    CComPtr<IAnnotation4Base> group;
    group.Attach(new CoAnnotationCollection(nullptr));
    CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> list(group.p);
    // The members are inserted through this interface, so the test stops here if the group does
    // not offer it.
    ASSERT_TRUE(list);
    CComPtr<IAnnotation4Base> picture, sound;
    // The plain pointer is kept because the texts can be set only through the concrete type; after
    // Attach the smart pointer owns the object.
    auto* pictureFake = new CFileFakeAnnotation(ANNOTATION_RASTERIMAGE);
    pictureFake->texts = {{38, L"/tmp/c/capture.png"}};
    picture.Attach(pictureFake);
    auto* soundFake = new CFileFakeAnnotation(ANNOTATION_SHAPE);
    soundFake->texts = {{PROPID_SOUNDPATH, L"/tmp/c/a.wav"}, {PROPID_LINK, L"file://Attachments/n.pdf"},
                        {PROPID_LINKPATH, L"/tmp/c/n.pdf"}};
    sound.Attach(soundFake);
    ASSERT_TRUE(SUCCEEDED(list->InsertAnnotation2(picture, -1)));
    ASSERT_TRUE(SUCCEEDED(list->InsertAnnotation2(sound, -1)));

    COrvelFilePathArray images, sounds, attachments;
    capture::CAnnotationManipulator::GetDependenciesForAnnotation(group, images, sounds, attachments);
    // The group answers its members' common values itself, so a file may be
    // named twice (the package copy keeps the first); each must be there.
    auto has = [](const COrvelFilePathArray& files, const wchar_t* path) {
        size_t count = 0;
        for (size_t i = 0; i < files.GetCount(); ++i)
            count += files[i].GetFilePathString() == CAtlString(path) ? 1 : 0;
        return count;
    };
    EXPECT_EQ(images.GetCount(), has(images, L"/tmp/c/capture.png"));
    EXPECT_GE(has(images, L"/tmp/c/capture.png"), 1u);
    EXPECT_EQ(sounds.GetCount(), has(sounds, L"/tmp/c/a.wav"));
    EXPECT_GE(has(sounds, L"/tmp/c/a.wav"), 1u);
    EXPECT_EQ(attachments.GetCount(), has(attachments, L"/tmp/c/n.pdf"));
    EXPECT_GE(has(attachments, L"/tmp/c/n.pdf"), 1u);
}

namespace {

// A table answering only its list of cell pictures.
class CTableFakeAnnotation : public CFakeAnnotation
{
public:
    CTableFakeAnnotation() : CFakeAnnotation(nullptr, ANNOTATION_TABLE) {}
    // Answers only when both the number 86 and the property's type fit; the cast gives null for
    // any other type. All other requests fail, so the collecting code has to carry on past
    // properties an object does not have.
    HRESULT GetProperty(CAnnProp* property) override
    {
        auto* list = dynamic_cast<CStringArrayProp*>(property);
        if (property->GetPropertyID() != 86 || !list)
            return E_INVALIDARG;
        // Hands out the address of its own array, not a copy, so the property's value is usable
        // only while this object lives.
        list->m_value = &pictures;
        return S_OK;
    }
    CAtlArray<CAtlString> pictures;
};

} // namespace

TEST(CaptureDependenciesTest, ATableListsEveryCellPicture)
{
    CTableFakeAnnotation table;
    table.pictures.Add(L"/tmp/c/cell1.png");
    table.pictures.Add(L"/tmp/c/cell2.png");
    COrvelFilePathArray images, sounds, attachments;
    capture::CAnnotationManipulator::GetDependenciesForAnnotation(&table, images, sounds, attachments);
    // Stops on a wrong count, because the lines below index both entries. They also fix the order:
    // the pictures come out as the table lists them.
    ASSERT_EQ(2u, images.GetCount());
    EXPECT_TRUE(images[0].GetFilePathString() == CAtlString(L"/tmp/c/cell1.png"));
    EXPECT_TRUE(images[1].GetFilePathString() == CAtlString(L"/tmp/c/cell2.png"));
}
