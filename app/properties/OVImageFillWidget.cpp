/*
 * Edits a picture fill in an owned working copy, m_brush. The widget does not choose files itself:
 * onBrowse hands the working fill to the notifier, and only when that reports success is the
 * preview refreshed and brushChanged emitted. SetLayout passes the path of the fill's temporary
 * file to the preview, which loads it when it paints.
 */
#include "OVImageFillWidget.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ConvertUtils.h"
#include "FillEditorParts.h"
#include "IPropertiesChangeNotifier.h"
#include "OVImagePicker.h"
#include "brushconfig.h"

namespace {

const eSDBrushType kImage = static_cast<eSDBrushType>(1);

// Centres the widget between two stretches. The row has no parent until the caller adds it to a
// layout, which then owns it.
QHBoxLayout* centredRow(QWidget* content)
{
    auto* row = new QHBoxLayout();
    row->setSizeConstraint(QLayout::SetFixedSize);
    row->addStretch();
    row->addWidget(content);
    row->addStretch();
    return row;
}

} // namespace

OVImageFillWidget::OVImageFillWidget(QWidget* parent)
    : QGroupBox(parent)
    , m_preview(new OVImagePicker(this))
    , m_browse(FillEditorParts::flatButton(this, QStringLiteral("ImageBrowseButton"), tr("Browse")))
    , m_brush(new SDBrushConfigure())
{
    m_brush->m_eBrushType = kImage;
    m_brush->m_Alpha = 0;
    m_preview->setObjectName(QStringLiteral("ImageFillPicker"));
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setContentsMargins(10, 10, 10, 10);
    column->addLayout(centredRow(m_preview));
    column->addSpacing(0);
    column->addLayout(centredRow(m_browse));
    setFixedSize(sizeHint());
    connect(m_browse, &QPushButton::clicked, this, &OVImageFillWidget::onBrowse);
    SetLayout();
}

OVImageFillWidget::~OVImageFillWidget()
{
    m_notifier = nullptr;
    delete m_brush;
}

QSize OVImageFillWidget::sizeHint() const
{
    return QSize(250, 250);
}

bool OVImageFillWidget::shouldBeVisible() const
{
    return m_brush != nullptr && m_brush->m_eBrushType == kImage;
}

void OVImageFillWidget::setImageFillBrush(const SDBrushConfigure& brush)
{
    *m_brush = brush;
    SetLayout();
}

void OVImageFillWidget::SetLayout()
{
    if (m_brush == nullptr)
        return;
    // Stays empty for another kind of fill or an empty file path, and the preview then shows plain
    // gray instead of the previous picture.
    QString path;
    if (m_brush->m_eBrushType == kImage) {
        const COrvelFilePath file = m_brush->m_TextureBrush.GetPathToTempFile();
        if (!file.IsEmptyPath())
            path = ConvertUtils::ConvertCAtlStringToQString(file.GetFilePathString());
    }
    m_preview->setImage(path);
}

void OVImageFillWidget::onBrowse()
{
    if (m_notifier == nullptr || m_brush == nullptr)
        return;
    if (!m_notifier->OnQueryBrush(kImage, *m_brush))
        return;
    SetLayout();
    emit brushChanged(m_brush);
}
