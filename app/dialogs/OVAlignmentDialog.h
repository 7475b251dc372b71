// The alignment-guides dialog: guides that follow the moved object,
// snapping to them, the two centre guides of the page and the guide
// colour. The main window reads the answers; the dialog changes nothing.
#pragma once

#include <QColor>
#include <QDialog>

#include <memory>

class QAction;
class QCheckBox;
class QToolButton;
struct Ui_AlignmentDialog;

class OVAlignmentDialog : public QDialog
{
    Q_OBJECT
public:
    OVAlignmentDialog(QWidget* parent, bool showGuides, bool snapToGuides, bool showCenterHorz, bool showCenterVert,
                      QColor guideColor);
    ~OVAlignmentDialog() override;

    // The new colour of the guides, shown on the colour button.
    void setGuideColor(const QColor& color);

    QCheckBox* showGuidesBox() const;
    QCheckBox* snapBox() const;
    QCheckBox* centerHorzBox() const;
    QCheckBox* centerVertBox() const;
    QToolButton* colorButton() const;

public slots:
    bool getShowGuides() const;
    bool getSnap() const;
    bool getShowCenterHorzGuide() const;
    bool getShowCenterVertGuide() const;
    QColor getGuideColor() const { return m_guideColor; }
    // Opens a colour menu at the cursor; the action is not used.
    void slotPickColor(QAction* action);

private:
    QPixmap colorPixmap() const;

    std::unique_ptr<Ui_AlignmentDialog> ui;
    QColor m_guideColor;
    QAction* m_colorAction = nullptr;
};
