/*
 * Pins how widget models become XML and come back, and how style names map to numbers. A model
 * writes just the values that differ from its defaults, so a missing attribute means the default
 * when the element is read again. Several tests follow from that rule: text that equals its
 * default apart from case is dropped, a tooltip borrowed from the label is saved as if it were the
 * widget's own, and private triggers are left out. The rest covers lenient number parsing, exact
 * id comparison and setters that subclasses can watch.
 */
#include "OvlTestSupport.h"

#include "OvlPanelModel.h"
#include "OvlToolbarCustomizationDialogModel.h"
#include "OvlWidgetModel.h"
#include "OvlWidgetStyle.h"

#include <cmath>
#include <limits>

using namespace ovl_test;

namespace {

// A plain widget, which the factory does not make, read through its own
// Initialize.
boost::shared_ptr<OvlWidgetModel> widgetFrom(const char* xml)
{
    // A failed load is reported with its XML, but the widget is returned all the same, so the
    // caller's own checks still run.
    boost::shared_ptr<OvlWidgetModel> widget(new OvlWidgetModel());
    EXPECT_TRUE(initialize(*widget, xml)) << xml;
    return widget;
}

} // namespace

TEST(OvlWidgetModel, AtItsDefaultsItIsABareElement)
{
    OvlWidgetModel widget;
    EXPECT_EQ(compact(widget), "<Widget />");
    EXPECT_EQ(widget.GetTransparency(), 255u);
    EXPECT_TRUE(widget.IsVisible());
    EXPECT_TRUE(widget.IsEnabled());
}

TEST(OvlWidgetModel, WritesOnlyWhatDiffersAndReadsItBack)
{
    // The expected text holds decimal points, and printf-style number output follows the numeric
    // locale of the C library.
    CNumericLocale locale;
    OvlWidgetModel widget;
    widget.SetId(CAtlString(L"pen"));
    widget.SetRect(0.1f, -2.0f, 32.0f, 48.5f);
    widget.SetZOrder(3);
    widget.SetTransparency(128);
    widget.SetVisible(false);
    widget.SetStyle(CAtlString(L"flat"));
    widget.SetToolTipString(CAtlString(L"Stift \u00fc"));
    const boost::shared_ptr<TiXmlElement> element = widget.GetXmlElement();
    // The order of the attributes is part of the expectation: position first, size only after
    // visibility. Numbers carry six decimals, so a finer fraction would not survive saving. The
    // umlaut leaves as the two UTF-8 bytes c3 bc.
    EXPECT_EQ(compact(*element), "<Widget id=\"pen\" fX=\"0.100000\" fY=\"-2.000000\" iZOrder=\"3\" "
                                 "iTransparency=\"128\" bVisible=\"false\" fWidth=\"32.000000\" "
                                 "fHeight=\"48.500000\" style=\"flat\" tooltip=\"Stift \xc3\xbc\" />");

    OvlWidgetModel copy;
    bool ok = true;
    copy.LoadAttributesFromXmlElement(element.get(), ok);
    EXPECT_EQ(compact(copy), compact(*element));
    EXPECT_EQ(narrow(copy.GetId()), "pen");
    EXPECT_FLOAT_EQ(copy.GetX(), 0.1f);
    EXPECT_FLOAT_EQ(copy.GetY(), -2.0f);
    EXPECT_FLOAT_EQ(copy.GetWidth(), 32.0f);
    EXPECT_FLOAT_EQ(copy.GetHeight(), 48.5f);
    EXPECT_EQ(copy.GetZOrder(), 3u);
    EXPECT_EQ(copy.GetTransparency(), 128u);
    EXPECT_FALSE(copy.IsVisible());
    EXPECT_EQ(narrow(copy.GetStyle()), "flat");
    EXPECT_EQ(copy.GetToolTipString(), CAtlString(L"Stift \u00fc"));
}

TEST(OvlWidgetModel, ReadsNumbersAndBooleansLikeTheCLibrary)
{
    // Numbers are read up to the first character that does not fit, so "1.5px" gives 1.5, "7th"
    // gives 7 and "abc" gives 0. Transparency outside 0 to 255 ends at 255 from either side, as
    // 300 and -1 show. "no" is not a false value, so the widget stays visible, while "FALSE" hides
    // it. A z-order of -1 wraps to the largest unsigned value.
    struct Case {
        const char* xml;
        float x;
        uint32_t z;
        uint32_t transparency;
        bool visible;
    } const cases[] = {
        {"<Widget/>", 0.0f, 0, 255, true},
        {"<Widget fX='1.5px' iZOrder='7th' bVisible='FALSE'/>", 1.5f, 7, 255, false},
        {"<Widget fX='abc' iZOrder='x' bVisible='no'/>", 0.0f, 0, 255, true},
        {"<Widget iTransparency='300'/>", 0.0f, 0, 255, true},
        {"<Widget iTransparency='-1'/>", 0.0f, 0, 255, true},
        {"<Widget iTransparency='0' bVisible='True'/>", 0.0f, 0, 0, true},
        {"<Widget iZOrder='-1'/>", 0.0f, 0xFFFFFFFFu, 255, true},
    };
    for (const Case& c : cases) {
        auto widget = widgetFrom(c.xml);
        EXPECT_FLOAT_EQ(widget->GetX(), c.x) << c.xml;
        EXPECT_EQ(widget->GetZOrder(), c.z) << c.xml;
        EXPECT_EQ(widget->GetTransparency(), c.transparency) << c.xml;
        EXPECT_EQ(widget->IsVisible(), c.visible) << c.xml;
    }
}

TEST(OvlWidgetModel, OddValuesAreWrittenAsStored)
{
    CNumericLocale locale;
    OvlWidgetModel widget;
    // An unsigned value above the signed range is written as its negative reading.
    widget.SetZOrder(0x80000000u);
    // NaN compares unequal to everything, the default included, so it counts as a difference and
    // is written. Just its presence is checked, because C libraries spell it differently.
    widget.SetX(std::numeric_limits<float>::quiet_NaN());
    auto element = widget.GetXmlElement();
    EXPECT_EQ(attribute(*element, "iZOrder"), "-2147483648");
    EXPECT_NE(attribute(*element, "fX"), "<missing>");
    EXPECT_EQ(attribute(*element, "fY"), "<missing>");
}

TEST(OvlWidgetModel, TextEqualToItsDefaultApartFromCaseIsNotWritten)
{
    // The dialog's default id is "ovl.dialog".
    OvlToolbarCustomizationDialogModel dialog;
    // The comparison with the default ignores case, so this id is not saved and comes back in the
    // default's spelling. IsId does heed case, so a lookup for "OVL.Dialog" would not match after
    // a reload.
    dialog.SetId(CAtlString(L"OVL.Dialog"));
    EXPECT_EQ(attribute(*dialog.GetXmlElement(), "id"), "<missing>");
    auto back = roundTrip<OvlToolbarCustomizationDialogModel>(dialog);
    ASSERT_TRUE(back);
    EXPECT_EQ(narrow(back->GetId()), "ovl.dialog");

    dialog.SetId(CAtlString(L"custom"));
    EXPECT_EQ(attribute(*dialog.GetXmlElement(), "id"), "custom");
}

TEST(OvlWidgetModel, TooltipFallsBackToTheLabelAndIsSavedSo)
{
    OvlPanelModel panel;
    panel.SetLabel(CAtlString(L"Pen"));
    EXPECT_EQ(narrow(panel.GetToolTipString()), "Pen");
    // No tooltip was set, yet one is written: saving takes the value that GetToolTipString
    // answers, which here is the label.
    auto element = panel.GetXmlElement();
    EXPECT_EQ(attribute(*element, "tooltip"), "Pen");

    auto back = roundTrip<OvlPanelModel>(panel);
    ASSERT_TRUE(back);
    EXPECT_EQ(narrow(back->GetToolTipString()), "Pen");
    // It is now the widget's own tooltip and stays when the label changes.
    back->SetLabel(CAtlString(L"Brush"));
    EXPECT_EQ(narrow(back->GetToolTipString()), "Pen");
}

TEST(OvlWidgetModel, IdsCompareExactly)
{
    OvlWidgetModel widget;
    widget.SetId(CAtlString(L"Pen"));
    EXPECT_TRUE(widget.IsId(CAtlString(L"Pen")));
    EXPECT_FALSE(widget.IsId(CAtlString(L"pen")));
    EXPECT_FALSE(widget.IsId(CAtlString(L"Pen ")));
}

TEST(OvlWidgetModel, PrivateTriggersAreNeverWritten)
{
    OvlWidgetModel widget;
    widget.SetId(CAtlString(L"w"));
    // AddTrigger returns the new trigger, so it can be marked private after it is already in the
    // list. It still counts in Triggers(); just the writing skips it.
    widget.AddTrigger(TRIGGER_MOUSE_ENTER, CAtlString(L"w"), CAtlString(L"tooltip start"))
        ->SetPrivate(true);
    auto click = widget.AddTrigger(TRIGGER_BUTTON_CLICK, CAtlString(L"app"), CAtlString(L"go"));
    EXPECT_EQ(widget.Triggers()->size(), 2u);
    EXPECT_EQ(widget.Triggers()->back(), click);
    EXPECT_EQ(narrow(widget.GetXmlElementString()),
              "<Widget id=\"w\"><Trigger type=\"button.click\" target=\"app\" command=\"go\"/></Widget>");
}

TEST(OvlWidgetModel, SizeAndPositionGoThroughTheSetters)
{
    // A subclass that watches its setters, as overriding models do.
    struct Watched : OvlWidgetModel {
        std::string calls;
        void SetX(float x) override { calls += "x"; OvlWidgetModel::SetX(x); }
        void SetY(float y) override { calls += "y"; OvlWidgetModel::SetY(y); }
        void SetWidth(float w) override { calls += "w"; OvlWidgetModel::SetWidth(w); }
        void SetHeight(float h) override { calls += "h"; OvlWidgetModel::SetHeight(h); }
    } watched;
    watched.SetSize(1, 2);
    watched.SetPosition(3, 4);
    watched.SetRect(5, 6, 7, 8);
    // SetSize adds "wh", SetPosition "xy" and SetRect "xywh". If one of them stored its values
    // directly, a model that overrides a single setter would miss the change.
    EXPECT_EQ(watched.calls, "whxyxywh");
    EXPECT_FLOAT_EQ(watched.GetHeight(), 8.0f);
}

TEST(OvlWidgetStyle, NamesAndNumbers)
{
    EXPECT_EQ(narrow(OvlWidgetStyle::GetStyle(STYLE_TESSARO_PANEL_TAB_HOT)), "tessaro.panel.tab.hot");
    EXPECT_EQ(OvlWidgetStyle::GetStyle(CAtlString(L"tessaro.panel.tab.hot")), 28);
    // Numbers outside the table, here 30 and -1, give an empty name, and names that are not in it
    // give 0. Case counts, so "Flat" is not found.
    EXPECT_EQ(narrow(OvlWidgetStyle::GetStyle(static_cast<WidgetStyleEnum>(30))), "");
    EXPECT_EQ(narrow(OvlWidgetStyle::GetStyle(static_cast<WidgetStyleEnum>(-1))), "");
    EXPECT_EQ(narrow(OvlWidgetStyle::GetStyle(STYLE_NONE)), "");
    EXPECT_EQ(OvlWidgetStyle::GetStyle(CAtlString(L"Flat")), 0);
    EXPECT_EQ(OvlWidgetStyle::GetStyle(CAtlString(L"")), 0);
    EXPECT_EQ(OvlWidgetStyle::GetStyle(CAtlString(L"flat.")), 0);
    // Every number from 1 to 29 names a style that maps back to it.
    for (int i = 1; i <= 29; ++i) {
        const CAtlString name = OvlWidgetStyle::GetStyle(static_cast<WidgetStyleEnum>(i));
        EXPECT_FALSE(name.IsEmpty()) << i;
        // Two numbers sharing a name would fail here, since the lookup by name can answer just one
        // of them.
        EXPECT_EQ(OvlWidgetStyle::GetStyle(name), i) << narrow(name);
    }
    EXPECT_EQ(OvlWidgetStyle::QUENDA.Compare(L"quenda"), 0);
    EXPECT_EQ(OvlWidgetStyle::PLAIN_PANEL.Compare(L"plain"), 0);
    EXPECT_EQ(OvlWidgetStyle::ARDENOSCRATCHPAD.Compare(L"ardeno.scratchpad"), 0);
}
