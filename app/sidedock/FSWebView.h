// A plain widget that shows one page of the out-of-process browser: it
// passes its input to the browser delegate, paints the page picture the
// delegate hands back, and is the delegate's host for repaints and for the
// window questions (at 1:1, with no document behind it).
#pragma once

#include "IAnnotationBrowserDelegate.h"
#include "IAppWindowInformation.h"
#include "IOVRequestRedraw.h"

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <boost/shared_ptr.hpp>

class FSWebView : public QWidget, public IOVRequestRedraw, public IAppWindowInformation
{
public:
    explicit FSWebView(QWidget* parent);
    // Withdraws itself as the delegate's host: the delegate is shared and
    // may outlive the view.
    ~FSWebView() override;

    // Creates the delegate when there is none yet, registers the view as
    // its host (again on every call) and loads the address.
    void setUrl(const QString& url);
    boost::shared_ptr<IAnnotationBrowserDelegate> getBrowserDelegate() const { return m_delegate; }
    // Where the last mouse press, release or move that reached the
    // delegate happened, in widget coordinates.
    QPoint lastMousePosition() const { return m_lastMousePosition; }

    // IOVRequestRedraw
    void RequestRedraw() override;
    void RequestRedraw(RectF const& rect) override;

    // IAppWindowInformation
    PointF ConvertFromDocumentToScreenCoordinates(PointF point) override;
    float GetRenderZoom() override { return 1.0f; }
    void StartDragAndDrop() override {}
    void CreateTextAnnotation(const std::string&, const std::string&, float, const std::string&) override {}
    void CreateImageAnnotation(const std::string&, const std::string&) override {}
    void CreateTextAnnotationForLinks(const std::vector<std::string>&) override {}
    std::string GetTranslatedString(const std::string& text) override { return text; }
    QWidget* GetParentWindow() override { return parentWidget(); }
    float GetRawZoom() override { return 1.0f; }
    CRect ConvertDocumentRectToDeviceRect(CRect rect) override { return rect; }
    PointF ConvertFromDocumentToDeviceCoordinates(PointF point) override { return point; }

    // The Qt cursor for the delegate's cursor code.
    static Qt::CursorShape cursorForCode(int code);

protected:
    // When the view gets its browser: a browser starts a renderer process
    // of its own, which a pane that may never load a page should not cost.
    enum class BrowserStart { AtOnce, WithFirstAddress };
    FSWebView(QWidget* parent, BrowserStart start);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_lastMousePosition;
    boost::shared_ptr<IAnnotationBrowserDelegate> m_delegate;
    QPixmap m_pagePixmap;
};
