// The designer form of the properties tab: the widget tree that the
// properties window builds on itself and hands, panel by panel, to the tab
// view. It owns nothing; every widget belongs to its Qt parent.
#pragma once

class OVChoiceButtonsWidget;
class OVColorFillWidget;
class OVGradientFillWidget;
class OVImageFillWidget;
class OVPatternFillWidget;
class OVPropertyWidget;
class OVSolidFillWidget;
class PropertiesTabItemView;
class QComboBox;
class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QWidget;

class Ui_PropertiesDialog
{
public:
    PropertiesTabItemView* FillProperties = nullptr;
    QGroupBox* TransparencyBox = nullptr;
    QPushButton* TransparencyDecrease = nullptr;
    QPushButton* TransparencyIncrease = nullptr;
    QSlider* TransparencyPicker = nullptr;
    OVChoiceButtonsWidget* FillEffectChoiceControl = nullptr;
    OVSolidFillWidget* SolidFillControl = nullptr;
    OVGradientFillWidget* GradientFillControl = nullptr;
    OVPatternFillWidget* PatternFillControl = nullptr;
    OVImageFillWidget* ImageFillControl = nullptr;
    PropertiesTabItemView* LineProperties = nullptr;
    QGroupBox* LineStyleBox = nullptr;
    QComboBox* LineStyleCombo = nullptr;
    QGroupBox* LineStartCapBox = nullptr;
    QComboBox* LineStartCapCombo = nullptr;
    QGroupBox* LineEndCapBox = nullptr;
    QComboBox* LineEndCapCombo = nullptr;
    OVColorFillWidget* ColorFillControl = nullptr;
    QGroupBox* LineThicknessPickerBox = nullptr;
    OVPropertyWidget* LineThicknessPicker = nullptr;
    PropertiesTabItemView* TextStyle = nullptr;
    QGroupBox* FontStyleBox = nullptr;
    QWidget* FontStyleButtons = nullptr;
    QPushButton* BoldButton = nullptr;
    QPushButton* UnderlineButton = nullptr;
    QPushButton* SubscriptButton = nullptr;
    QPushButton* ItalicButton = nullptr;
    QPushButton* SuperscriptButton = nullptr;
    QGroupBox* FontFaceBox = nullptr;
    QComboBox* FontFaceCombo = nullptr;
    QGroupBox* FontSizeBox = nullptr;
    QComboBox* FontSizeCombo = nullptr;
    QFrame* line = nullptr;
    QGroupBox* ObjectAnimationBox = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* label_6 = nullptr;
    QComboBox* typeCombo = nullptr;
    QComboBox* directionCombo = nullptr;
    QComboBox* speedCombo = nullptr;
    QComboBox* occursCombo = nullptr;
    QComboBox* repeatsCombo = nullptr;
    QGroupBox* PageRecordingBox = nullptr;
    QPushButton* recordButton = nullptr;
    QPushButton* playButton = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
    // Widens the record button, never below the form's width for it, until
    // its label fits, whichever of its two texts it shows; the play button
    // keeps its distance to it. For the panel as it is shown: the form
    // itself keeps its designed places.
    void fitRecordButton();
};
