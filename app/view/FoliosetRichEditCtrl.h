// The rich-text editor laid over the page while a text object is edited in
// place: a text edit in the view's viewport whose 15-pixel frame band holds
// eight round resize handles and moves the editor elsewhere. It attaches to
// the board service on its first show, so that pen contacts on it arrive
// as mouse events.
#pragma once

#include <functional>
#include <memory>

#include <QBasicTimer>
#include <QMouseEvent>
#include <QRegion>
#include <QTextEdit>

#include "OBSDK3.h"

class IBoardServiceFacades;

class CFoliosetRichEditCtrl : public QTextEdit, public COBSDK3MessageReceivedEventHandler, public COBSDK3EventHandler
{
    Q_OBJECT
public:
    // The board service's version-3 client for one editor; null when the
    // program has none.
    using BoardFacadeFactory = std::function<std::unique_ptr<IBoardServiceFacades>()>;

    // A child of the view's viewport; the tracker is not used.
    CFoliosetRichEditCtrl(QWidget* view, QObject* tracker);
    ~CFoliosetRichEditCtrl() override;

    // The editor's zoom percent, set by the editor service: the size of its
    // document's fonts to the size of the text's own.
    void setZoom(int zoom) { m_zoom = zoom; }
    int zoom() const { return m_zoom; }
    // Shows the document this many times its size: a table cell's text is
    // laid out here as the cell lays it out, at its own size, and shown at
    // the size the cell draws it. Clicks, drops and the input method's
    // caret are mapped back onto the document; the document is never
    // scrolled, since the editor grows to show all of it.
    void setShownScale(qreal scale);
    qreal shownScale() const { return m_shownScale; }
    // The document's size as the editor shows it.
    QSizeF shownDocumentSize() const;
    void moveCursorToStart();
    // The text area starts this far inside the frame's top and bottom
    // bands, where the text box the editor stands for starts.
    void setTextAreaInset(int inset) { setViewportMargins(0, inset, 0, inset); }

    // The handles, the band and the band without the handles, in the
    // viewport's coordinates.
    QRegion getResizeRegion() const;
    QRegion getFrameRegion() const;
    QRegion getMoveRegion() const;
    QRegion leftTop() const;
    QRegion leftMiddle() const;
    QRegion leftBottom() const;
    QRegion rightTop() const;
    QRegion rightMiddle() const;
    QRegion rightBottom() const;
    QRegion topMiddle() const;
    QRegion bottomMiddle() const;

    // Called on the board client's thread: only signals.
    void OnMessageReceived() override;

    IBoardServiceFacades* boardFacade() const { return m_boardFacade.get(); }
    bool attachPending() const { return m_attachPending; }
    // Where editors get their board client; the program has no version-3
    // client, so by default there is none.
    static void setBoardFacadeFactory(BoardFacadeFactory factory);

signals:
    void OBSDKProcessDataSignal();

public slots:
    void OBSDKProcessDataSlot();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The circle inscribed in the 15-pixel square at the frame offset.
    QRegion handleAt(int x, int y) const;
    void attachToBoard();
    bool scaled() const { return m_shownScale != 1.0; }
    // The mouse event at the document point under its text area's point.
    QMouseEvent unscaled(const QMouseEvent& event) const;
    void keepUnscrolled();
    // The caret shows again, and blinks from there on.
    void restartBlinking();

    int m_zoom = 100;
    qreal m_shownScale = 1.0;
    // The caret's blinking while the document is shown scaled: the text
    // edit's own is drawn at the document's size.
    QBasicTimer m_blink;
    bool m_caretShown = true;
    std::unique_ptr<IBoardServiceFacades> m_boardFacade;
    // The window id the board service was given, 0 before.
    unsigned long m_attachedWindow = 0;
    bool m_attachPending = true;
};
