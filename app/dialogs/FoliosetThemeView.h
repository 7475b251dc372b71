// The screen of theme design mode: a name field for the theme, the whiteboard
// view in the middle, and Save and Cancel. It makes room of its own for the
// contextual toolbar while that shows.
#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

// The view's form.
class Ui_widgetThemeView
{
public:
    QVBoxLayout* vboxLayout;
    QHBoxLayout* hboxLayout;
    QLabel* labelThemeName;
    QLineEdit* editThemeName;
    QHBoxLayout* hboxLayout1;
    QWidget* widgetPagePlaceHolder;
    QHBoxLayout* hboxLayout2;
    QSpacerItem* spacerItem;
    QPushButton* pushBtnSave;
    QPushButton* pushBtnCancel;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

class FoliosetThemeView : public QWidget
{
    Q_OBJECT
public:
    explicit FoliosetThemeView(QWidget* parent);

    void SetThemeName(QString& themeName);
    QString themeName() const;
    // Puts the widget in place of the placeholder, shows it and gives the
    // name field the focus, so the name can be typed at once.
    void InsertWhiteboardWidget(QWidget* whiteboardWidget);
    // Takes the whiteboard widget out again (neither hidden nor re-parented:
    // its next place takes it) and puts the placeholder back.
    void RemoveWhiteboardWidget();
    // The widget in the middle row, or null while the placeholder is there.
    QWidget* whiteboardWidget() const;
    // Takes or gives back a strip of 36 pixels of the view's geometry for the
    // contextual toolbar: at the top, or at the bottom when the main toolbar
    // is there.
    void doLayout(bool toolbarShowing, bool toolbarAtBottom);
    // False before the first layout; otherwise whether room was last made
    // for a showing toolbar, with its side in atBottom.
    bool isAdjustedForToolbar(bool& atBottom) const;

    const Ui_widgetThemeView& form() const { return m_ui; }
    QPushButton* saveButton() const;
    QPushButton* cancelButton() const;

signals:
    void OnSavedClicked(QString strThemeName);
    void OnCancelClicked();

private slots:
    void SlotSaveClicked();
    void SlotCancelClicked();

private:
    Ui_widgetThemeView m_ui;
    bool m_bLaidOut = false;
    bool m_bToolbarShowing = false;
    bool m_bToolbarAtBottom = false;
};
