/*
 * Builds the widgets of the properties form at fixed pixel places, gives them their translated
 * texts and fits the record button to its label. setupUi must run first and once, because it
 * creates the widgets that the other two methods use without a null check. It makes the fill, line
 * and text panels, puts the animation and recording boxes directly on the dialog, then calls
 * retranslateUi and connects slots by name. Small helpers make each widget with its parent, name
 * and place, so the Qt parent owns it.
 */
#include "PropertiesForm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

#include "OVChoiceButtonsWidget.h"
#include "OVColorFillWidget.h"
#include "OVGradientFillWidget.h"
#include "OVImageFillWidget.h"
#include "OVPatternFillWidget.h"
#include "OVPropertyWidget.h"
#include "OVSolidFillWidget.h"
#include "PropertiesTabView.h"

namespace {

// The record button's drawn width, the least it is made.
const int kRecordButtonWidth = 91;

// W needs a constructor that takes just the parent. The name is more than a label:
// PropertiesTab.cpp finds the style buttons by it, and connectSlotsByName matches slots by it. The
// place is relative to the parent.
template <typename W> W* Make(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    W* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(QRect(x, y, w, h));
    return widget;
}

QGroupBox* FlatBox(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    QGroupBox* box = Make<QGroupBox>(parent, name, x, y, w, h);
    box->setFlat(true);
    return box;
}

// Makes a square button of 41 pixels. With TabFocus it is reached by the Tab key, while a mouse
// click leaves the keyboard focus where it was.
QPushButton* IconButton(QWidget* parent, const char* name, int x, int y, const char* icon)
{
    QPushButton* button = Make<QPushButton>(parent, name, x, y, 41, 41);
    button->setFocusPolicy(Qt::TabFocus);
    QIcon picture;
    picture.addFile(QString::fromLatin1(icon), QSize(), QIcon::Normal, QIcon::Off);
    button->setIcon(picture);
    return button;
}

QPushButton* StyleButton(QWidget* parent, const char* name, int x, int y, const char* icon)
{
    QPushButton* button = IconButton(parent, name, x, y, icon);
    // Without this, setChecked would have no effect and the button could not show whether its
    // style is on.
    button->setCheckable(true);
    return button;
}

// Starts from the widget's present font, so family and slant stay. The default of -1 leaves the
// size alone. On QFont's scale of 0 to 99 used here, 50 is normal and 75 is bold.
QFont Weighted(QWidget* widget, int weight, int points = -1)
{
    QFont font = widget->font();
    if (points > 0)
        font.setPointSize(points);
    font.setWeight(weight);
    return font;
}

// Takes the fill editors as well as plain boxes, since they derive from QGroupBox.
void Flat(QGroupBox* box)
{
    box->setFlat(true);
}

} // namespace

void Ui_PropertiesDialog::setupUi(QDialog* dialog)
{
    // A name given by the caller is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("PropertiesDialog"));
    dialog->resize(1043, 532);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A new policy object starts without the dialog's height-for-width setting, so it is carried
    // over by hand.
    policy.setHeightForWidth(dialog->sizePolicy().hasHeightForWidth());
    dialog->setSizePolicy(policy);
    dialog->setSizeGripEnabled(false);

    // The three panels stand side by side, each 250 wide: line at 0, fill at 250 and text at 500.
    FillProperties = Make<PropertiesTabItemView>(dialog, "FillProperties", 250, 10, 250, 501);
    TransparencyBox = FlatBox(FillProperties, "TransparencyBox", 10, 10, 250, 80);
    TransparencyDecrease =
        IconButton(TransparencyBox, "TransparencyDecrease", 0, 30, ":/resources/Transparency_Fade1_24X24.png");
    TransparencyDecrease->setIconSize(QSize(24, 24));
    TransparencyDecrease->setFlat(true);
    TransparencyIncrease =
        IconButton(TransparencyBox, "TransparencyIncrease", 180, 30, ":/resources/Transparency_Fade5_24X24.png");
    TransparencyIncrease->setIconSize(QSize(24, 24));
    TransparencyIncrease->setFlat(true);
    TransparencyPicker = Make<QSlider>(TransparencyBox, "TransparencyPicker", 50, 40, 121, 24);
    TransparencyPicker->setMinimum(0);
    // Six positions, 0 to 5. PropertiesTab.cpp turns a position into a stored value as 51 * (5 -
    // position), so 0 stands for 255 and 5 for 0. A new range here needs new conversions there.
    TransparencyPicker->setMaximum(5);
    TransparencyPicker->setSingleStep(1);
    TransparencyPicker->setPageStep(1);
    TransparencyPicker->setValue(0);
    TransparencyPicker->setOrientation(Qt::Horizontal);
    TransparencyPicker->setInvertedAppearance(false);
    TransparencyPicker->setInvertedControls(false);
    TransparencyPicker->setTickPosition(QSlider::TicksBelow);
    TransparencyPicker->setTickInterval(1);
    FillEffectChoiceControl = Make<OVChoiceButtonsWidget>(FillProperties, "FillEffectChoiceControl", 10, 90, 250, 121);
    Flat(FillEffectChoiceControl);
    // The four fill editors share one place, so the form alone does not keep them apart. The
    // gradient editor would end at 170 + 560 = 730, well below the panel's height of 501.
    SolidFillControl = Make<OVSolidFillWidget>(FillProperties, "SolidFillControl", 10, 170, 250, 180);
    Flat(SolidFillControl);
    GradientFillControl = Make<OVGradientFillWidget>(FillProperties, "GradientFillControl", 10, 170, 250, 560);
    Flat(GradientFillControl);
    PatternFillControl = Make<OVPatternFillWidget>(FillProperties, "PatternFillControl", 10, 170, 250, 400);
    Flat(PatternFillControl);
    ImageFillControl = Make<OVImageFillWidget>(FillProperties, "ImageFillControl", 10, 170, 250, 250);
    Flat(ImageFillControl);

    LineProperties = Make<PropertiesTabItemView>(dialog, "LineProperties", 0, 10, 250, 501);
    LineStyleBox = FlatBox(LineProperties, "LineStyleBox", 0, 320, 250, 50);
    LineStyleCombo = Make<QComboBox>(LineStyleBox, "LineStyleCombo", 50, 20, 100, 22);
    LineStartCapBox = FlatBox(LineProperties, "LineStartCapBox", 0, 380, 250, 50);
    LineStartCapCombo = Make<QComboBox>(LineStartCapBox, "LineStartCapCombo", 50, 20, 100, 22);
    LineEndCapBox = FlatBox(LineProperties, "LineEndCapBox", 0, 440, 250, 50);
    LineEndCapCombo = Make<QComboBox>(LineEndCapBox, "LineEndCapCombo", 50, 20, 100, 22);
    // Covers 170 to 350, which overlaps the thickness box made next at 180. Qt stacks a later
    // sibling above an earlier one, so the order of these lines matters as long as both are shown
    // here.
    ColorFillControl = Make<OVColorFillWidget>(LineProperties, "ColorFillControl", 10, 170, 250, 180);
    Flat(ColorFillControl);
    LineThicknessPickerBox = FlatBox(LineProperties, "LineThicknessPickerBox", 0, 180, 250, 121);
    // Made without the helper, because its constructor also takes the kind of property and a size.
    // Name and place are therefore set by hand.
    LineThicknessPicker = new OVPropertyWidget(LineThicknessPickerBox, OVPropertyWidget::LineWidth, QSize());
    LineThicknessPicker->setObjectName(QStringLiteral("LineThicknessPicker"));
    LineThicknessPicker->setGeometry(QRect(0, 20, 250, 91));

    TextStyle = Make<PropertiesTabItemView>(dialog, "TextStyle", 500, 10, 250, 501);
    FontStyleBox = FlatBox(TextStyle, "FontStyleBox", 0, 130, 250, 130);
    FontStyleButtons = Make<QWidget>(FontStyleBox, "FontStyleButtons", 50, 30, 121, 81);
    FontStyleButtons->setWindowFlags(Qt::WindowFlags());
    // The buttons stand in steps of 40 but are 41 wide, so neighbours share a line of pixels. Qt's
    // default Tab order follows creation: bold, underline, subscript, italic, superscript, which
    // differs from the order on screen.
    BoldButton = StyleButton(FontStyleButtons, "BoldButton", 0, 0, ":/resources/bold.png");
    UnderlineButton = StyleButton(FontStyleButtons, "UnderlineButton", 80, 0, ":/resources/underline.png");
    SubscriptButton = StyleButton(FontStyleButtons, "SubscriptButton", 0, 40, ":/resources/subscript.png");
    ItalicButton = StyleButton(FontStyleButtons, "ItalicButton", 40, 0, ":/resources/italic.png");
    SuperscriptButton = StyleButton(FontStyleButtons, "SuperscriptButton", 40, 40, ":/resources/superscript.png");
    FontFaceBox = FlatBox(TextStyle, "FontFaceBox", 0, 10, 250, 50);
    FontFaceCombo = Make<QComboBox>(FontFaceBox, "FontFaceCombo", 30, 20, 160, 22);
    FontSizeBox = FlatBox(TextStyle, "FontSizeBox", 0, 70, 250, 50);
    FontSizeCombo = Make<QComboBox>(FontSizeBox, "FontSizeCombo", 30, 20, 50, 22);

    line = Make<QFrame>(dialog, "line", 770, 240, 261, 16);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    ObjectAnimationBox = FlatBox(dialog, "ObjectAnimationBox", 760, 10, 261, 231);
    // Children inherit the bold font of the box, so the labels below set weight 50 for themselves.
    ObjectAnimationBox->setFont(Weighted(ObjectAnimationBox, 75));
    label_2 = Make<QLabel>(ObjectAnimationBox, "label_2", 20, 20, 57, 17);
    label_2->setFont(Weighted(label_2, 50));
    label_3 = Make<QLabel>(ObjectAnimationBox, "label_3", 20, 70, 57, 17);
    label_3->setFont(Weighted(label_3, 50, 9));
    label_4 = Make<QLabel>(ObjectAnimationBox, "label_4", 170, 70, 57, 17);
    label_4->setFont(Weighted(label_4, 50));
    label_5 = Make<QLabel>(ObjectAnimationBox, "label_5", 20, 120, 57, 17);
    label_5->setFont(Weighted(label_5, 50, 9));
    label_6 = Make<QLabel>(ObjectAnimationBox, "label_6", 20, 170, 57, 17);
    label_6->setFont(Weighted(label_6, 50));
    // Each row points at the member to fill, so the loop can create the combo and store it in one
    // step. A new combo needs a member in the class and a row here.
    const struct { QComboBox** member; const char* name; int x, y, w; } combos[] = {
        {&typeCombo, "typeCombo", 20, 40, 161},     {&directionCombo, "directionCombo", 20, 90, 141},
        {&speedCombo, "speedCombo", 170, 90, 81},   {&occursCombo, "occursCombo", 20, 140, 231},
        {&repeatsCombo, "repeatsCombo", 20, 190, 231}};
    for (const auto& combo : combos) {
        *combo.member = Make<QComboBox>(ObjectAnimationBox, combo.name, combo.x, combo.y, combo.w, 26);
        QFont font = (*combo.member)->font();
        font.setPointSize(9);
        (*combo.member)->setFont(font);
    }

    PageRecordingBox = FlatBox(dialog, "PageRecordingBox", 770, 260, 261, 131);
    PageRecordingBox->setFont(Weighted(PageRecordingBox, 75));
    // Ends at 30 + 91 = 121, which leaves a gap of 9 before the play button at 130.
    // fitRecordButton keeps that gap.
    recordButton = Make<QPushButton>(PageRecordingBox, "recordButton", 30, 30, kRecordButtonWidth, 61);
    QSizePolicy minimum(QSizePolicy::Minimum, QSizePolicy::Minimum);
    minimum.setHeightForWidth(recordButton->sizePolicy().hasHeightForWidth());
    // Minimum lets a layout widen the button but not make it smaller than its size hint.
    recordButton->setSizePolicy(minimum);
    QFont recordFont = Weighted(recordButton, 50);
    recordFont.setItalic(false);
    recordButton->setFont(recordFont);
    playButton = Make<QPushButton>(PageRecordingBox, "playButton", 130, 30, 71, 61);
    playButton->setFont(Weighted(playButton, 50));

    // Has to follow the creation of all widgets above, since it sets their texts through the
    // members.
    retranslateUi(dialog);
    // Comes last, because it searches the dialog's children by object name for slots of the form
    // on_name_signal.
    QMetaObject::connectSlotsByName(dialog);
}

// May run again after a change of language. The record button then reads "Start Recording"
// whatever it showed before, so a running recording must set its own text again.
void Ui_PropertiesDialog::retranslateUi(QDialog* dialog)
{
    // The context has to be the same as in fitRecordButton, or that method would measure other
    // translations than those shown.
    auto tr = [](const char* text) { return QCoreApplication::translate("PropertiesDialog", text); };
    dialog->setWindowTitle(tr("Properties"));
    TransparencyBox->setTitle(tr("Object transparency"));
    TransparencyDecrease->setText(QString());
    TransparencyIncrease->setText(QString());
    LineStyleBox->setTitle(tr("Style"));
    LineStartCapBox->setTitle(tr("Start"));
    LineEndCapBox->setTitle(tr("End"));
    LineThicknessPickerBox->setTitle(tr("Thickness"));
    FontStyleBox->setTitle(tr("Style"));
    BoldButton->setText(QString());
    UnderlineButton->setText(QString());
    SubscriptButton->setText(QString());
    ItalicButton->setText(QString());
    SuperscriptButton->setText(QString());
    FontFaceBox->setTitle(tr("Font"));
    FontSizeBox->setTitle(tr("Size"));
    ObjectAnimationBox->setTitle(tr("Object Animation"));
    label_2->setText(tr("Type"));
    label_3->setText(tr("Direction"));
    label_4->setText(tr("Speed"));
    label_5->setText(tr("Occurs"));
    label_6->setText(tr("Repeats"));
    PageRecordingBox->setTitle(tr("Page Recording"));
    recordButton->setText(tr("Start Recording"));
    playButton->setText(tr("Play"));
}

// Needs the widgets and their final fonts. It may be called again: the width is worked out from
// the form's 91 each time, so the button can also shrink back after a change of language.
void Ui_PropertiesDialog::fitRecordButton()
{
    auto tr = [](const char* text) { return QCoreApplication::translate("PropertiesDialog", text); };
    // Measured before the button is resized; afterwards the old distance would be lost.
    const int playGap = playButton->x() - (recordButton->x() + recordButton->width());
    const QFontMetrics metrics(recordButton->font());
    int width = kRecordButtonWidth;
    // Measures the text shown now and both translated labels, so switching between start and stop
    // needs no new width.
    for (const QString& text : {recordButton->text(), tr("Start Recording"), tr("Stop Recording")}) {
        QStyleOptionButton option;
        option.initFrom(recordButton);
        option.text = text;
        const QSize label(metrics.horizontalAdvance(text), metrics.height());
        // The style adds its frame and margins to the bare text size, so the result suits the
        // platform's look.
        width = std::max(width, recordButton->style()->sizeFromContents(QStyle::CT_PushButton, &option, label,
                                                                         recordButton).width());
    }
    recordButton->resize(width, recordButton->height());
    // If the label needs 120, the record button ends at 150 and the play button moves to 159. With
    // the designed sizes the play button stays inside its box up to a record width of 151, as 30 +
    // 151 + 9 + 71 = 261.
    playButton->move(recordButton->x() + width + playGap, playButton->y());
}
