// The renderer's painting: the engine's repaint requests are collected and
// painted at most once a tick into the shared page buffer, and each paint
// is announced to the plug-in.
#include "PageRenderer.h"

#include "BrowserWebPage.h"
#include "DummyView.h"
#include "MemoryMappedFile.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWebFrame>

void PageRenderer::repaintRequested(const QRect& rect)
{
    if (m_paintingSuspended || !m_paintTimer)
        return;
    if (!m_paintTimer->isActive())
        m_paintTimer->start();
    m_dirtyRect |= rect;
}

// The scroll offsets do not matter: the scrolled area is painted anew.
void PageRenderer::scrollRequested(int, int, const QRect& rect)
{
    repaintRequested(rect);
}

void PageRenderer::delayPaint()
{
    if (m_dirtyRect.isNull()) {
        m_paintTimer->stop();
        return;
    }
    update(m_dirtyRect);
    m_dirtyRect = QRect();
}

void PageRenderer::paintEvent(QPaintEvent* event)
{
    if (!m_buffer || !m_buffer->data() || !m_page || !m_semaphore)
        return;
    const QSize size = m_page->viewportSize();
    const QRegion region = event->region();
    // The semaphore is held for the header and the drawing only.
    const bool painted = m_buffer->paint(*m_semaphore, size, [this, &size, &region](QImage& pixels) {
        QPixmap page(size);
        page.fill(Qt::transparent);
        {
            QPainter painter(&page);
            m_page->mainFrame()->render(&painter, region);
        }
        QPainter painter(&pixels);
        painter.drawPixmap(0, 0, page);
    });
    if (!painted)
        return;
    if (m_backingStoreChanged) {
        Message::UpdateBackingStore announced;
        announced.bufferName = m_buffer->name();
        announced.capacityWidth = m_backingStoreWidth;
        announced.capacityHeight = m_backingStoreHeight;
        send(announced);
        m_backingStoreChanged = false;
        return;
    }
    const QRect area = event->rect();
    Message::UpdateView changed;
    changed.bufferName = m_buffer->name();
    changed.x = area.x();
    changed.y = area.y();
    changed.width = area.width();
    changed.height = area.height();
    send(changed);
}

void PageRenderer::handleResize(const Message::ResizeView& message)
{
    const int width = message.width;
    const int height = message.height;
    if (width > m_bufferCapacityWidth || height > m_bufferCapacityHeight) {
        delete m_buffer;
        m_buffer = MemoryMappedFile::mapMemory(MemoryMappedFile::fileSizeFor(width, height));
        // A buffer that could not be made holds nothing: the next resize
        // tries again.
        const bool made = m_buffer->data() != nullptr;
        m_bufferCapacityWidth = made ? MemoryMappedFile::capacityFor(width) : -1;
        m_bufferCapacityHeight = made ? MemoryMappedFile::capacityFor(height) : -1;
    }
    m_backingStoreChanged = true;
    m_backingStoreWidth = m_bufferCapacityWidth;
    m_backingStoreHeight = m_bufferCapacityHeight;
    m_page->setViewportSize(QSize(width, height));
    m_view->resize(width, height);
}

void PageRenderer::handleSuspendPainting(const Message::SuspendPainting& message)
{
    m_paintingSuspended = message.suspend;
}
