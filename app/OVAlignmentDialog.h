// The alignment-guides dialog: guides on, snapping, the two centre guides
// and the guide colour.
#pragma once

#include <QColor>
#include <QDialog>

class QCheckBox;
class QPushButton;

class OVAlignmentDialog : public QDialog
{
    Q_OBJECT
public:
    OVAlignmentDialog(QWidget* parent, bool showGuides, bool snap, bool showCenterHorz, bool showCenterVert,
                      QColor color);

    bool getShowGuides() const;
    bool getSnap() const;
    bool getShowCenterHorzGuide() const;
    bool getShowCenterVertGuide() const;
    QColor getGuideColor() const { return m_color; }
    // Stores the colour and repaints the button; use it rather than setting m_color, or the two
    // fall out of step.
    void setGuideColor(const QColor& color);

    // These hand out the live boxes, which the dialog owns; the pointers are good only while it
    // exists.
    QCheckBox* showGuidesBox() const { return m_pShowGuides; }
    QCheckBox* snapBox() const { return m_pSnap; }
    QCheckBox* centerHorzBox() const { return m_pCenterHorz; }
    QCheckBox* centerVertBox() const { return m_pCenterVert; }

private slots:
    void chooseColor();

private:
    QCheckBox* m_pShowGuides;
    QCheckBox* m_pSnap;
    QCheckBox* m_pCenterHorz;
    QCheckBox* m_pCenterVert;
    QPushButton* m_pColorButton;
    // The value getGuideColor() returns, and the colour the picker starts from.
    QColor m_color;
};
