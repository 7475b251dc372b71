// The image-fill editor of the "Fill Effects" group: a preview of the
// fill's picture and "Browse", through which the application lets the user
// choose another picture.
#pragma once

#include <QGroupBox>

class IPropertiesChangeNotifier;
class OVImagePicker;
class QPushButton;
class SDBrushConfigure;

class OVImageFillWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit OVImageFillWidget(QWidget* parent);
    ~OVImageFillWidget() override;

    QSize sizeHint() const override;

    // Not owned; "Browse" does nothing without one.
    void setChangeNotifier(IPropertiesChangeNotifier* notifier) { m_notifier = notifier; }

    SDBrushConfigure* getImageFillBrush() const { return m_brush; }
    // Copies the fill and shows it; emits nothing.
    void setImageFillBrush(const SDBrushConfigure& brush);
    bool shouldBeVisible() const;
    // Shows the working fill's picture (none for a fill of another kind).
    void SetLayout();

    OVImagePicker* preview() const { return m_preview; }

signals:
    void brushChanged(SDBrushConfigure* brush);

public slots:
    void onBrowse();

private:
    OVImagePicker* m_preview;
    QPushButton* m_browse;
    SDBrushConfigure* m_brush;
    IPropertiesChangeNotifier* m_notifier = nullptr;
};
