#include "OVPropertyWidget.h"

#include "ConvertUtils.h"
#include "GuiDrawing.h"
#include "GuiSizes.h"
#include "SDGraphicsContext.h"

#include <QGridLayout>
#include <QPainter>


OVPropertyWidget::OVPropertyWidget(QWidget* parent, PropertyType type, QSize cellSize)
    : QWidget(parent)
    , m_currentSelection(0)
    , m_propertyType(type)
    , m_layout(nullptr)
    , m_cellSize(cellSize)
{
    initWidget(type);
}

void OVPropertyWidget::initCellSize()
{
    if (m_cellSize.width() >= 0 && m_cellSize.height() >= 0)
        return;
    m_cellSize = m_propertyType == Transparency ? QSize(42, 42) : QSize(28, 50);
}

void OVPropertyWidget::initWidget(PropertyType type)
{
    m_propertyType = type;
    delete m_layout;
    m_layout = nullptr;
    while (!m_items.isEmpty())
        delete m_items.takeFirst();

    m_layout = new QGridLayout(this);
    setLayout(m_layout);
    initCellSize();
    const int cells =
        type == Transparency ? GuiSizes::numberOfTransparencyItems() : GuiSizes::numberOfLineWidthItems();
    for (int i = 0; i < cells; ++i) {
        auto* item = new OVPropertyItem(this, type, i, m_cellSize);
        item->setMinimumSize(item->sizeHint());
        m_layout->addWidget(item, 0, i);
        connect(item, &OVPropertyItem::selected, this, &OVPropertyWidget::setCurrentSelection);
        m_items.append(item);
    }
    m_currentSelection = 0;
    setCurrentSelection(0);
    adjustSize();
}

void OVPropertyWidget::setPropertyType(PropertyType type)
{
    m_propertyType = type;
    initWidget(type);
}

void OVPropertyWidget::setCurrentSelection(int newSelection)
{
    if (OVPropertyItem* old = cell(m_currentSelection))
        old->setSelected(false);
    m_currentSelection = newSelection;
    if (OVPropertyItem* chosen = cell(newSelection)) {
        chosen->setSelected(true);
        emit propertyValueChanged(chosen->getCurrentItemValue());
    }
}

int OVPropertyWidget::currentPropertyValue() const
{
    const OVPropertyItem* chosen = cell(m_currentSelection);
    return chosen ? chosen->getCurrentItemValue() : -1;
}

void OVPropertyWidget::setCurrentPropertyValue(int value)
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i)->getCurrentItemValue() != value)
            continue;
        if (i != m_currentSelection)
            setCurrentSelection(i);
        return;
    }
}

OVPropertyItem::OVPropertyItem(QWidget* parent, OVPropertyWidget::PropertyType type, int index, const QSize& size)
    : QWidget(parent)
    , m_propertyType(type)
    , m_index(index)
    , m_size(size)
    , m_selected(false)
{
}

QSize OVPropertyItem::sizeHint() const
{
    return m_size;
}

int OVPropertyItem::getCurrentItemValue() const
{
    if (m_propertyType == OVPropertyWidget::Transparency)
        return ConvertUtils::transparencyFromIndex(m_index);
    return ConvertUtils::widthFromIndex(m_index);
}

void OVPropertyItem::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void OVPropertyItem::setPropertyType(OVPropertyWidget::PropertyType type)
{
    m_propertyType = type;
    update();
}

void OVPropertyItem::mouseReleaseEvent(QMouseEvent*)
{
    emit selected(m_index);
}

void OVPropertyItem::paintEvent(QPaintEvent*)
{
    boost::shared_ptr<QPainter> painter(new QPainter(this));
    boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(painter));
    const CRect rect(0, 0, width() - 1, height() - 1);
    if (m_selected)
        painter->fillRect(QRect(0, 0, width(), height()), palette().color(QPalette::Highlight));
    if (m_propertyType == OVPropertyWidget::Transparency)
        GuiDrawing::renderTransparencyExample(m_index, context, rect);
    else
        GuiDrawing::renderLineExample(m_index, context, rect);
}
