/*
 * Checks that coordinates and string formats follow the direction of the interface language. A
 * fake language is installed in a static pointer of the layout manager, and each test flips its
 * flag before calling the functions that mirror points, rectangles and matrices or hand out a
 * format. The formats live in static members too, so the fixture clears both kinds of state after
 * each test.
 */
#include <gtest/gtest.h>

#include "CLayoutManager.h"
#include "SDMatrix.h"
#include "SDStringFormat.h"
#include "layoutmanager.h"

namespace {

// An interface language whose direction the test chooses.
class FakeGUILang : public IGUILang
{
public:
    // Read again on each query, so a test may flip it at any time without installing the language
    // anew.
    bool rightToLeft = false;

    bool IsUIRightToLeft() const override { return rightToLeft; }
    void RefreshCurrentUILanguageCache() override {}
    bool IsCJKLanguage() const override { return false; }
    DWORD GetCurrentUserLanguageID() override { return 0; }
    CAtlString GetCurrentUserLanguageLocaleCode() override { return CAtlString(L"he_IL"); }
    CAtlString GetCurrentUserLanguageLocaleID4ICU() const override { return CAtlString(L"he_IL"); }
};

// The static pointer refers to a member of the fixture, so it must be put back before the fixture
// goes; otherwise later tests would reach a destroyed object. Releasing the formats lets the next
// test start without any.
class LayoutManagerTest : public ::testing::Test
{
protected:
    LayoutManagerTest() : saved(CBasicLayoutManager::m_pGUILang)
    {
        CBasicLayoutManager::m_pGUILang = &language;
    }
    ~LayoutManagerTest() override
    {
        CBasicLayoutManager::m_pGUILang = saved;
        CLayoutManager::ReleaseStringFormat();
    }

    FakeGUILang language;
    IGUILang* saved;
};

// The point is taken by value because TransformPoints writes in place; the caller's point stays as
// it was.
PointF Map(boost::shared_ptr<SDMatrix> const& m, PointF p)
{
    m->TransformPoints(&p, 1);
    return p;
}

} // namespace

TEST_F(LayoutManagerTest, PointsAreMirroredAboutTheAxisOnlyForRightToLeft)
{
    for (bool rtl : {true, false}) {
        language.rightToLeft = rtl;
        PointF points[] = {PointF(10, 5), PointF(30, 7)};
        // The last argument is the axis itself, not a width: x becomes 2 * 50 - x, so 10 gives 90
        // and 30 gives 70.
        CLayoutManager::AdjustPointsAccordingToCurrentGUILang(points, 2, 50);
        EXPECT_FLOAT_EQ(points[0].X, rtl ? 90.0f : 10.0f);
        EXPECT_FLOAT_EQ(points[0].Y, 5.0f);
        EXPECT_FLOAT_EQ(points[1].X, rtl ? 70.0f : 30.0f);
        EXPECT_FLOAT_EQ(points[1].Y, 7.0f);
    }
}

TEST_F(LayoutManagerTest, RectanglesAreMirroredInsideTheClient)
{
    language.rightToLeft = true;
    RectF rect(10, 20, 30, 40);
    // Mirroring swaps the sides, so the new left edge comes from the old right one: 200 - (10 +
    // 30) = 160. The width stays positive.
    CLayoutManager::AdjustTargetRecAccordingtoCurrentGUILang(rect, CRect(0, 0, 200, 100));
    EXPECT_FLOAT_EQ(rect.X, 160.0f);
    EXPECT_FLOAT_EQ(rect.Y, 20.0f);
    EXPECT_FLOAT_EQ(rect.Width, 30.0f);
    EXPECT_FLOAT_EQ(rect.Height, 40.0f);

    CRect box(10, 20, 40, 60);
    CLayoutManager::AdjustTargetRecAccordingtoCurrentGUILang(box, CRect(0, 0, 200, 100));
    EXPECT_EQ(box, CRect(160, 20, 190, 60));

    // An odd client width puts the axis between pixels; the sides stay whole.
    CRect odd(10, 0, 20, 5);
    // The sides become 101 - 20 = 81 and 101 - 10 = 91, so the width of 10 survives without
    // rounding.
    CLayoutManager::AdjustTargetRecAccordingtoCurrentGUILang(odd, CRect(0, 0, 101, 5));
    EXPECT_EQ(odd, CRect(81, 0, 91, 5));
    RectF shifted(0, 0, 10, 10);
    // A client that does not start at 0 mirrors about the sum of its sides: 50 + 151 - (0 + 10) =
    // 191. The rectangle lies outside the client and is not clamped to it.
    CLayoutManager::AdjustTargetRecAccordingtoCurrentGUILang(shifted, CRect(50, 0, 151, 10));
    EXPECT_FLOAT_EQ(shifted.X, 191.0f);

    language.rightToLeft = false;
    RectF same(10, 20, 30, 40);
    CLayoutManager::AdjustTargetRecAccordingtoCurrentGUILang(same, CRect(0, 0, 200, 100));
    EXPECT_FLOAT_EQ(same.X, 10.0f);
    CRect sameBox(10, 20, 40, 60);
    CLayoutManager::AdjustTargetRecAccordingtoCurrentGUILang(sameBox, CRect(0, 0, 200, 100));
    EXPECT_EQ(sameBox, CRect(10, 20, 40, 60));
}

TEST_F(LayoutManagerTest, MirroringMatrixFlipsAcrossTheClientOrIsTheIdentity)
{
    language.rightToLeft = true;
    boost::shared_ptr<SDMatrix> m =
        CLayoutManager::GetMirroringMatrixAccordingToCurrentGUILang(CRect(0, 0, 200, 100));
    PointF p = Map(m, PointF(10, 5));
    EXPECT_FLOAT_EQ(p.X, 190.0f);
    EXPECT_FLOAT_EQ(p.Y, 5.0f);
    // The client's left side counts here as well: 20 + 60 - 25 = 55.
    p = Map(CLayoutManager::GetMirroringMatrixAccordingToCurrentGUILang(CRect(20, 0, 60, 9)),
            PointF(25, 3));
    EXPECT_FLOAT_EQ(p.X, 55.0f);

    language.rightToLeft = false;
    m = CLayoutManager::GetMirroringMatrixAccordingToCurrentGUILang(CRect(0, 0, 200, 100));
    p = Map(m, PointF(10, 5));
    EXPECT_FLOAT_EQ(p.X, 10.0f);
    EXPECT_FLOAT_EQ(p.Y, 5.0f);
}

TEST_F(LayoutManagerTest, StringFormatsAreSharedPerDirectionUntilReleased)
{
    language.rightToLeft = false;
    SDStringFormat* ltr = CLayoutManager::GetStringFormat();
    ASSERT_NE(ltr, nullptr);
    EXPECT_EQ(CLayoutManager::GetStringFormat(), ltr);
    EXPECT_EQ(ltr, CLayoutManager::m_pStringFormatLtoR.get());
    EXPECT_EQ(int(ltr->GetFormatFlags()), 0);
    EXPECT_EQ(ltr->GetLineAlignment(), SDStringAlignmentCenter);
    // Left to right is not forced: with the automatic direction Qt takes it from the text. The
    // other format below does force its direction.
    EXPECT_EQ(ltr->GetRawSF()->textDirection(), Qt::LayoutDirectionAuto);

    // The direction is asked on every call.
    language.rightToLeft = true;
    SDStringFormat* rtl = CLayoutManager::GetStringFormat();
    EXPECT_EQ(rtl, CLayoutManager::m_pStringFormatRtoL.get());
    EXPECT_NE(rtl, ltr);
    EXPECT_EQ(int(rtl->GetFormatFlags()), 1);
    EXPECT_EQ(rtl->GetRawSF()->textDirection(), Qt::RightToLeft);
    EXPECT_EQ(rtl->GetLineAlignment(), SDStringAlignmentCenter);

    // The pointers ltr and rtl are borrowed from the static members and must not be used after
    // this call.
    CLayoutManager::ReleaseStringFormat();
    EXPECT_FALSE(CLayoutManager::m_pStringFormatLtoR);
    EXPECT_FALSE(CLayoutManager::m_pStringFormatRtoL);
    // Only a missing format is made again.
    CLayoutManager::InitStringFormat();
    SDStringFormat* const again = CLayoutManager::m_pStringFormatRtoL.get();
    ASSERT_NE(again, nullptr);
    CLayoutManager::InitStringFormat();
    EXPECT_EQ(CLayoutManager::m_pStringFormatRtoL.get(), again);
    EXPECT_EQ(CLayoutManager::GetStringFormat(), again);
}

TEST_F(LayoutManagerTest, WithoutALanguageTheSystemSettingsAreInstalledFirst)
{
    // Stands for a program that has not set a language yet; the fixture puts the former pointer
    // back afterwards.
    CBasicLayoutManager::m_pGUILang = nullptr;
    PointF point(10, 0);
    CLayoutManager::AdjustPointsAccordingToCurrentGUILang(&point, 1, 50);
    ASSERT_NE(CBasicLayoutManager::m_pGUILang, nullptr);
    // The direction depends on the machine that runs the test, so the expected side is asked from
    // the language just installed.
    bool const rtl = CBasicLayoutManager::m_pGUILang->IsUIRightToLeft();
    EXPECT_FLOAT_EQ(point.X, rtl ? 90.0f : 10.0f);
}
