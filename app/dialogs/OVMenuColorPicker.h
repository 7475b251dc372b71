// The colour picker of the colour menus: an outline grid and a fill grid
// side by side, each with its "More...", and a "No Fill" button; it can
// shrink to the outline grid alone for a single colour (a fill or font
// colour). Choices are reported by signals.
#pragma once

#include <QColor>
#include <QWidget>

#include <memory>

class OVColorPicker;
class QPushButton;
class QSpacerItem;
struct Ui_MenuColorPicker;

class OVMenuColorPicker : public QWidget
{
    Q_OBJECT
public:
    // The parent is the menu; a choice in a grid or "No Fill" hides it.
    explicit OVMenuColorPicker(QWidget* parent);
    ~OVMenuColorPicker() override;

    // singleGrid: the outline grid alone; hideOutlineLabel: without its
    // "Outline Color" label.
    void displaySingleColorPicker(bool singleGrid, bool hideOutlineLabel);
    bool singleColorPicker() const { return m_single; }
    // Selects the colour in the fill grid, "No Fill" keeping its state; no
    // colour (invalid or transparent black) selects none and shows "No
    // Fill" pressed as noFillDown says.
    void setFillColor(const QColor& color, bool noFillDown);
    // Selects the colour in the outline grid; no colour selects none.
    void setOutlineColor(const QColor& color);

    OVColorPicker* outlineGrid() const;
    OVColorPicker* fillGrid() const;
    QPushButton* noFillButton() const;

signals:
    // In single mode the one colour comes as the outline colour; "No Fill"
    // sends transparent black as the fill.
    void outlineColorChanged(const QColor& color);
    void fillColorChanged(const QColor& color);

private slots:
    void SlotDisplayColorPropertiesDialog();
    void SlotClearFillColor();

private:
    void showOutlineLabel(bool show);
    void showFillPart(bool show);

    std::unique_ptr<Ui_MenuColorPicker> ui;
    bool m_single = false;
    bool m_labelShown = true;
    // The spacer beside "No Fill" leaves the layout while one grid shows,
    // so that it takes no width; this is where it goes back.
    bool m_spacerTakenOut = false;
    int m_spacerRow = 0;
    int m_spacerColumn = 0;
    int m_spacerRowSpan = 1;
    int m_spacerColumnSpan = 1;
};
