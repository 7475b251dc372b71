// The frame of theme mode: the whiteboard view with a theme name field and
// Save and Cancel.
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

class FoliosetThemeView : public QWidget
{
    Q_OBJECT
public:
    explicit FoliosetThemeView(QWidget* parent);

    void SetThemeName(QString& name);
    QString themeName() const;
    // Puts the widget into the frame, shows it and focuses the name field.
    void InsertWhiteboardWidget(QWidget* widget);
    void RemoveWhiteboardWidget();
    QWidget* whiteboardWidget() const { return m_pWhiteboard; }
    // While a contextual toolbar shows, leaves 36 pixels free for it at the
    // top, or at the bottom when the main toolbar is there.
    void doLayout(bool contextualToolbarShowing, bool mainToolbarAtBottom);
    // True while the view leaves the strip for a shown contextual toolbar;
    // atBottom then tells whether the strip is below the whiteboard.
    bool isAdjustedForToolbar(bool& atBottom) const;

    QPushButton* saveButton() const { return m_pSave; }
    QPushButton* cancelButton() const { return m_pCancel; }

signals:
    void OnSavedClicked(QString name);
    void OnCancelClicked();

private:
    QVBoxLayout* m_pLayout;
    QLineEdit* m_pName;
    QPushButton* m_pSave;
    QPushButton* m_pCancel;
    QWidget* m_pWhiteboard = nullptr;
};
