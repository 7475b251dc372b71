// The formatting toolbar of the text edited in place: font family and size,
// bold, italic, underline, alignment, text colour, bullet, subscript and
// superscript. It shows the format at the cursor, or the merged format of
// the selection with blanks where the selection mixes values, and applies
// a change to the typing position or, attribute by attribute, to every run
// of the selection.
#pragma once

#include <QTextCharFormat>
#include <QToolBar>

class OVColorMenu;
class OVColorToolButton;
class OVMenuColorPicker;
class QActionGroup;
class QComboBox;
class QTextEdit;

class CRichEditToolBar : public QToolBar
{
    Q_OBJECT
public:
    // Which attribute a change carries.
    enum Kind {
        KindSize = 0,
        KindFamily = 1,
        KindWeight = 2,
        KindUnderline = 3,
        KindItalic = 4,
        KindVerticalAlignment = 5,
        KindColor = 7
    };

    // The view is not used.
    CRichEditToolBar(QTextEdit* editor, QWidget* view, QWidget* parent);

    // The merged format of the selection goes into merged; the answer is
    // the format of the first selected run.
    QTextCharFormat selectionFormat(QTextCharFormat& merged) const;
    // Marks in first every attribute on which the two formats differ.
    static void merge(QTextCharFormat& first, const QTextCharFormat& second);

    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void setSubscript(bool on);
    void setSuperscript(bool on);

    void changeSelectionProperties(int kind, const QTextCharFormat& change);
    static void applyFormating(QTextCharFormat& into, int kind, const QTextCharFormat& change);
    void setBlkFormat(const QTextCharFormat& format);

    // The controls, for the view and the tests.
    QAction* boldAction() const { return m_boldAction; }
    QAction* italicAction() const { return m_italicAction; }
    QAction* underlineAction() const { return m_underlineAction; }
    QAction* leftAlignAction() const { return m_leftAlignAction; }
    QAction* centerAlignAction() const { return m_centerAlignAction; }
    QAction* rightAlignAction() const { return m_rightAlignAction; }
    QAction* bulletAction() const { return m_bulletAction; }
    QAction* subscriptAction() const { return m_subscriptAction; }
    QAction* superscriptAction() const { return m_superscriptAction; }
    QComboBox* sizeList() const { return m_sizeList; }
    QComboBox* familyList() const { return m_familyList; }
    OVColorToolButton* colorButton() const { return m_colorButton; }
    OVColorMenu* colorMenu() const { return m_colorMenu; }
    OVMenuColorPicker* colorPicker() const { return m_colorPicker; }
    // The colour the colour button shows.
    QColor shownColor() const { return m_shownColor; }

signals:
    void selectionChanged();

public slots:
    void onActionTriggered(QAction* action);
    void onFontColorChanged(QColor colour);
    void onFontFamilyChanged(QString family);
    void onFontSizeChanged(QString text);
    void updateOutlineColor(QColor colour);
    void updateToolBarStatus(QTextCharFormat format);
    void selChanged();
    void formatChanged();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // One attribute of the selection's runs, or of the typing position.
    void applyChange(int kind, const QTextCharFormat& change, const QTextCharFormat& typing);
    // The editor's zoom percent (100 for a plain editor).
    int zoomPercent() const;
    void connectEditor();
    void disconnectEditor();
    void focusEditor(bool focus);

    QAction* m_boldAction = nullptr;
    QAction* m_italicAction = nullptr;
    QAction* m_underlineAction = nullptr;
    QAction* m_rightAlignAction = nullptr;
    QAction* m_leftAlignAction = nullptr;
    QAction* m_centerAlignAction = nullptr;
    QAction* m_bulletAction = nullptr;
    QAction* m_subscriptAction = nullptr;
    QAction* m_superscriptAction = nullptr;
    OVColorMenu* m_colorMenu = nullptr;
    QActionGroup* m_alignmentGroup = nullptr;
    OVMenuColorPicker* m_colorPicker = nullptr;
    QTextEdit* m_editor;
    OVColorToolButton* m_colorButton = nullptr;
    QComboBox* m_sizeList = nullptr;
    QComboBox* m_familyList = nullptr;
    QColor m_shownColor;
};
