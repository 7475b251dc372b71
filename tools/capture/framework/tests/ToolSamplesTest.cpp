// The sample objects made for a drawing tool, with the real object kinds:
// which kinds get samples, where they go in the list, and that every
// sample of our own XML loads.
#include "XBaseController.h"

#include "AnnotationArray.h"
#include "AnnotationKinds.h"
#include "AnnotationTypes.h"
#include "CaptureAnnotationKinds.h"
#include "CaptureXMLAnnotationHelper.h"
#include "xmlannotation.h"

#include "LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Writes no file and returns 0 for whatever layout it is given, so the tests only exercise how the
// samples are made.
class SampleController : public CXBaseController
{
public:
    int OutputToFile(CLayoutModel*) override { return 0; }
};

// Each test starts with one rectangle already in the list. Where that rectangle ends up tells
// whether new samples were put before or after what the list held.
class ToolSamples : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApplication(); // pictures and stamps need the toolkit
        // The kinds the capture program itself registers.
        ASSERT_TRUE(capture::RegisterCaptureAnnotationKinds());
        samples.Add(Object("<rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>"));
        existing = samples[0];
        ASSERT_TRUE(existing);
    }
    // The registered kinds are shared by the whole process, so the built-in ones are put back for
    // the tests that follow. GoogleTest runs this even when an assertion in SetUp fails.
    void TearDown() override { RegisterBuiltInAnnotationKinds(); }

    // Gives back an empty pointer when the XML does not load, which the tests assert against
    // before using the object.
    static CComPtr<IAnnotation4Base> Object(const char* xml)
    {
        IAnnotation4Base* made = nullptr;
        if (FAILED(capture::CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml, nullptr, &made)) || !made)
            return CComPtr<IAnnotation4Base>();
        // The smart pointer adds its own reference before the one handed over by the factory is
        // released. Exactly one owner is left, and the object is never without a reference in
        // between.
        CComPtr<IAnnotation4Base> object(made);
        made->Release();
        return object;
    }
    // The tests search this text for a telling piece, since the samples have no names to check.
    static std::string Xml(IAnnotation4Base* object)
    {
        CAtlStringA text;
        CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, text, XSAVE_NORMAL);
        return text.GetString();
    }
    static std::vector<float> Position(IAnnotation4Base* object)
    {
        // Zeros to start with, so a call that sets nothing gives an empty box, which the position
        // checks reject.
        float left = 0, top = 0, right = 0, bottom = 0;
        object->get_RawPosition(&left, &top, &right, &bottom);
        return {left, top, right, bottom};
    }

    SampleController controller;
    CAnnotationArray samples;
    CComPtr<IAnnotation4Base> existing;
};

TEST_F(ToolSamples, APenBecomesAWavyStrokePutFirst)
{
    // Both pens go into the same list, which grows from one to two and then to three. The count is
    // therefore compared with the one before the call, and the original rectangle has to stay
    // last.
    for (const char* pen : {"<polyline points=\"0,0 5,5 \" stroke=\"#ff0000\" stroke-width=\"2\"/>",
                            "<polyline hilighter=\"1\" points=\"0,0 5,5 \" stroke=\"#ffff00\" stroke-width=\"9\"/>"})
    {
        CComPtr<IAnnotation4Base> object = Object(pen);
        ASSERT_TRUE(object) << pen;
        const size_t before = samples.GetCount();
        EXPECT_TRUE(controller.CreateAnnotationArray(samples, object)) << pen;
        ASSERT_EQ(samples.GetCount(), before + 1) << pen;
        // Compares addresses: the pen itself is changed and inserted, so the caller's object no
        // longer has its old points.
        EXPECT_EQ(samples[0].p, object.p) << "the tool's own object, reshaped";
        const std::vector<float> box = Position(object);
        // The pen started with a stroke only 5 units wide. The new one has to lie between 9 and
        // 301 and be more than 200 wide and 100 high, loose bounds that leave room for the exact
        // form of the wave.
        EXPECT_GE(box[0], 9.0f) << pen;
        EXPECT_LE(box[2], 301.0f) << pen;
        EXPECT_GT(box[2] - box[0], 200.0f) << "the stroke runs across the rectangle";
        EXPECT_GT(box[3] - box[1], 100.0f) << "and waves up and down in it";
        EXPECT_EQ(samples[samples.GetCount() - 1].p, existing.p);
    }
}

TEST_F(ToolSamples, KindsWithoutSamplesLeaveTheListAsItWas)
{
    // An empty pointer is refused like a kind without samples, with false and an untouched list.
    EXPECT_FALSE(controller.CreateAnnotationArray(samples, CComPtr<IAnnotation4Base>()));
    CComPtr<IAnnotation4Base> text = Object("<text x=\"0\" y=\"0\" width=\"50\" height=\"20\">hello</text>");
    ASSERT_TRUE(text);
    // Makes sure the refusal below is about a text object and not about XML read as something
    // else.
    ASSERT_EQ(text->GetAnnotationType(), ANNOTATION_TEXT);
    EXPECT_FALSE(controller.CreateAnnotationArray(samples, text));
    ASSERT_EQ(samples.GetCount(), 1u);
    EXPECT_EQ(samples[0].p, existing.p);
}

TEST_F(ToolSamples, AShapeGetsTwelveOutlinesFromTheCircleToTheCross)
{
    // The rectangle in the list also serves as the tool's object. Twelve new outlines are added
    // before it, so the count becomes 12 + 1 = 13.
    EXPECT_TRUE(controller.CreateAnnotationArray(samples, existing));
    ASSERT_EQ(samples.GetCount(), 13u);
    EXPECT_EQ(samples[12].p, existing.p) << "the outlines go before what the list held";
    for (size_t i = 0; i < 12; ++i)
    {
        ASSERT_TRUE(samples[i]);
        EXPECT_EQ(samples[i]->GetAnnotationType(), ANNOTATION_SHAPE) << i;
        // The outlines all fill the same square, 717 - 523 = 194 wide and 272 - 78 = 194 high.
        // Half a unit of tolerance allows for rounding in the path data.
        const std::vector<float> box = Position(samples[i]);
        EXPECT_NEAR(box[0], 523.0f, 0.5f) << i;
        EXPECT_NEAR(box[1], 78.0f, 0.5f) << i;
        EXPECT_NEAR(box[2], 717.0f, 0.5f) << i;
        EXPECT_NEAR(box[3], 272.0f, 0.5f) << i;
    }
    // The order matters as well as the number. The circle is recognised by its element, the others
    // by a coordinate that appears in their path, such as the top left corner, 523 and 78, for the
    // square.
    EXPECT_NE(Xml(samples[0]).find("ellipse"), std::string::npos) << Xml(samples[0]);
    EXPECT_NE(Xml(samples[11]).find("160.45"), std::string::npos) << "the cross: " << Xml(samples[11]);
    EXPECT_NE(Xml(samples[10]).find("96.07"), std::string::npos) << "the check mark: " << Xml(samples[10]);
    EXPECT_NE(Xml(samples[1]).find("523.00 78.00"), std::string::npos) << "the square: " << Xml(samples[1]);
}

TEST_F(ToolSamples, AStraightLineIsPlacedAndPutFirst)
{
    CComPtr<IAnnotation4Base> line = Object("<line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"10\" stroke=\"#000000\"/>");
    ASSERT_TRUE(line);
    ASSERT_EQ(line->GetAnnotationType(), ANNOTATION_STRAIGHTLINE);
    EXPECT_TRUE(controller.CreateAnnotationArray(samples, line));
    ASSERT_EQ(samples.GetCount(), 2u);
    EXPECT_EQ(samples[0].p, line.p);
    // The line's own ends at 0 and 10 are replaced by fixed ones. The values are whole numbers,
    // which a float holds exactly, so no tolerance is needed.
    EXPECT_EQ(Position(line), std::vector<float>({70, 100, 200, 280}));
}

TEST_F(ToolSamples, GroupsAndPicturesGetFiveClipArtSamplesPutLast)
{
    CComPtr<IAnnotation4Base> group = Object("<g class=\"group\"><rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/></g>");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetAnnotationType(), ANNOTATION_COLLECTION);
    EXPECT_TRUE(controller.CreateAnnotationArray(samples, group));
    // Five samples join the one in the list. Unlike pens, shapes and lines they go behind it, so
    // the rectangle keeps index 0 and the samples begin at 1.
    ASSERT_EQ(samples.GetCount(), 6u) << "every clip-art sample loads";
    EXPECT_EQ(samples[0].p, existing.p);
    EXPECT_EQ(samples[1]->GetAnnotationType(), ANNOTATION_COLLECTION) << "the smiley face";
    for (size_t i = 2; i < 6; ++i)
        EXPECT_EQ(samples[i]->GetAnnotationType(), ANNOTATION_SHAPE) << i;
}

TEST_F(ToolSamples, ACreativePenGetsSevenPensPutFirst)
{
    CComPtr<IAnnotation4Base> pen = Object("<g class=\"fancypen\" pentype=\"1\" stroke-width=\"5\" points=\"0,0 5,5 \">"
                                           "<g class=\"penink\" inkstyle=\"1\"/></g>");
    ASSERT_TRUE(pen);
    ASSERT_EQ(pen->GetAnnotationType(), ANNOTATION_FANCYPEN);
    EXPECT_TRUE(controller.CreateAnnotationArray(samples, pen));
    // Seven pens plus the rectangle. The count is asserted first because the loop below indexes
    // the list without checking.
    ASSERT_EQ(samples.GetCount(), 8u) << "every creative pen loads";
    EXPECT_EQ(samples[7].p, existing.p);
    // Put first one after the other: the soft pen leads, the flower ends.
    const char* penTypes[] = {"pentype=\"1\"", "pentype=\"1\"", "pentype=\"2\"", "pentype=\"2\"",
                              "pentype=\"3\"", "pentype=\"3\"", "pentype=\"3\""};
    for (size_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(samples[i]->GetAnnotationType(), ANNOTATION_FANCYPEN) << i;
        EXPECT_NE(Xml(samples[i]).find(penTypes[i]), std::string::npos) << i << ": " << Xml(samples[i]);
    }
    // The two pens of type 2 share their pen type, so the tile size, 20 and then 30, shows which
    // comes first.
    EXPECT_NE(Xml(samples[2]).find("tiled_size=\"20\""), std::string::npos) << Xml(samples[2]);
    EXPECT_NE(Xml(samples[3]).find("tiled_size=\"30\""), std::string::npos) << Xml(samples[3]);
}

} // namespace
