// The properties window: a dialog that is never shown itself. It builds the
// properties form, hands its panels to the tab model and the side dock's
// tab view, and turns every edit into a setting change of the tab model and
// then a property change for the application (or a Ruby command).
#pragma once

#include <boost/shared_ptr.hpp>

#include <cstdint>

#include <QColor>
#include <QDialog>
#include <QPointer>

#include "AtlString.h"

class CPropertiesTab;
enum enPROPTABITEM : int32_t;
class IPropertiesChangeNotifier;
class OVEyedropper;
class PropertiesTabView;
class QComboBox;
class SDBrushConfigure;
class Ui_PropertiesDialog;

class OVPropertiesTabWindow : public QDialog
{
    Q_OBJECT
public:
    explicit OVPropertiesTabWindow(QWidget* parent);
    ~OVPropertiesTabWindow() override;

    void Setup(boost::shared_ptr<IPropertiesChangeNotifier> notifier);
    void Initialize(PropertiesTabView* view, bool withAnimationGroups);

    // The panel of the properties tab; none until the dock names it.
    QWidget* propertiesTabView() const { return m_tabView; }
    void setPropertiesTabView(QWidget* view) { m_tabView = view; }

    Ui_PropertiesDialog* form() const { return m_form; }
    boost::shared_ptr<CPropertiesTab>& propertiesTab() { return m_tab; }
    // Shows the tab's group of that kind, when it is shown at all.
    void showPropertyGroup(enPROPTABITEM kind);

    static int CalculateTransparencyValueFromPos(int position);
    // Whether the page recorder runs (one state for the whole program).
    static bool isRecording();
    // The animation lists are filled once for the program; after this the
    // next window asks the scripting host again.
    static void forgetAnimationLists();

public slots:
    void onOutlineColorChange(QColor color);
    void onLineThicknessChange(int thickness);
    void onLineStyleChange(int index);
    void onLineStartCapChange(int index);
    void onLineEndCapChange(int index);
    void onBrushChange(SDBrushConfigure* pBrush);
    void onFillChoiceChanged(int nType);
    void onTransparencyChange(int value);
    void onTransparencyDecrease();
    void onTransparencyIncrease();
    void onFontFaceChange(int);
    void onFontSizeChange(int);
    void onFontBoldChange(bool bBold);
    void onFontItalicChange(bool bItalic);
    void onFontUnderlineChange(bool bUnderline);
    void onFontSubscriptChange(bool bSubscript);
    void onFontSuperscriptChange(bool bSuperscript);
    void onAnimationTypeChange(int index);
    void onAnimationOptionsChange(int index);
    void onAnimationSpeedChange(int index);
    void onAnimationOccursChange(int index);
    void onAnimationRepeatsChange(int index);
    void onPageRecordButton();
    void onPagePlayButton();

private:
    void setupSignalSlotConnections();
    void fillLineCapComboBox(QComboBox* box, bool isStart);
    void fillDashStyleComboBox(QComboBox* box);
    void initializeObjectAnimationCombos();
    void reportLong(unsigned long long setting, int property, long value);
    void reportFont(unsigned long long setting, const class CFontInfo& font, bool flag);
    void runPreview();
    // Before the dock has given a notifier or a tab, edits reach nothing.
    template <typename V> void changeSetting(unsigned long long id, V value);
    void notify(class CAnnProp const& property);
    void runScript(char const* script);

    Ui_PropertiesDialog* m_form = nullptr;
    // The panel belongs to whichever widget holds it at the time.
    QPointer<QWidget> m_tabView;
    boost::shared_ptr<IPropertiesChangeNotifier> m_notifier;
    boost::shared_ptr<CPropertiesTab> m_tab;
    OVEyedropper* m_eyedropper = nullptr;
    bool m_demoSuppressed = false;
};
