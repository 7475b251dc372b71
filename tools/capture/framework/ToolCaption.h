// The title strip of a tool window: a gradient bar that moves the window
// when dragged (snapping it to screen edges and keeping it on the
// displays), with an optional centred title, the close and minimize
// buttons at its right end and the collapse and menu buttons at its left.
#pragma once

#include <QWidget>

class CBaseController;
class CCaptionModel;
class CCloseButton;
class CCollapseButton;
class CMinimizeButton;
class CToolCaptionButton;
class QColor;
class QIcon;
class QLabel;
class QMenu;
class QRegion;

class CToolCaption : public QWidget
{
    Q_OBJECT

public:
    // No title: no label. The thickness is the least width and height.
    CToolCaption(int thickness, QWidget* window, CCaptionModel* captionModel, CBaseController* baseController,
                 QString* title);
    ~CToolCaption() override;

    void SetCaptionTitle(const QString& title);
    QString GetCaptionTitle() const;
    void SetColor(const QColor& color);
    // 2 leading (the default), 3 trailing; 1 counts as trailing.
    void SetPosition(int position) { m_position = position; }
    int GetPosition() const { return m_position; }
    bool GetGradientDirection() const;
    void SetRect(int x1, int y1, int x2, int y2);
    void AddToRegion(QRegion* region, unsigned short);

    CCloseButton* EnableCloseButton(int positionNumber);
    CMinimizeButton* EnableMinimizeButton(int positionNumber);
    void EnableCollapseButton(CBaseController* baseController);
    void EnableCaptionButton(QMenu* menu, QIcon* icon);
    void DisableCloseButton();
    void DisableMinimizeButton();
    void DisableCollapseButton();

    void PlaceCloseButton();
    void PlaceMinimizeButton();
    void centerCollapseButton();
    void DrawToolCaptionButton();
    void DrawLabel();
    void DrawItem(QPainter* painter);

    CCloseButton* CloseButton() const { return m_closeButton; }
    CMinimizeButton* MinimizeButton() const { return m_minimizeButton; }
    CCollapseButton* CollapseButton() const { return m_collapseButton; }
    CToolCaptionButton* MenuButton() const { return m_menuButton; }
    QLabel* TitleLabel() const { return m_titleLabel; }
    bool IsDragging() const { return m_dragging; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* m_window;
    bool m_dragging = false;
    int m_position = 2;
    CBaseController* m_controller;
    CCaptionModel* m_captionModel;
    QColor* m_darkColor;
    QColor* m_lightColor;
    CCollapseButton* m_collapseButton = nullptr;
    CCloseButton* m_closeButton = nullptr;
    CMinimizeButton* m_minimizeButton = nullptr;
    CToolCaptionButton* m_menuButton = nullptr;
    QLabel* m_titleLabel = nullptr;
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
    int m_windowStartX = 0;
    int m_windowStartY = 0;
};
