// A hidden 1 x 1 widget that, once activated, holds mouse and keyboard
// with an eyedropper cursor and reports the colour of the screen pixel under
// the next mouse release anywhere on the desktop; Escape gives up.
#pragma once

#include <QColor>
#include <QWidget>

class QPixmap;

class OVEyedropper : public QWidget
{
    Q_OBJECT
public:
    explicit OVEyedropper(QWidget* parent);
    ~OVEyedropper() override;

    QSize sizeHint() const override;
    static QString GetCursorImageFile();

    // Starts a pick unless one runs.
    void Activate();
    // Ends the pick without reporting.
    void Release();

    bool isActive() const { return m_active; }
    // Opaque white while a pick runs, then the picked colour.
    QColor color() const { return m_color; }
    // Null when the eyedropper image could not be loaded.
    const QPixmap* cursorImage() const { return m_cursorImage; }

signals:
    void colorPicked(const QColor& color);

protected slots:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor m_color;
    bool m_active = false;
    QPixmap* m_cursorImage = nullptr;
};
