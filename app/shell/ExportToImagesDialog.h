// The dialog of the image export: base name, destination folder from the
// recent folders, image type and size of the images to write.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;

class ExportToImagesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ExportToImagesDialog(QWidget* parent);

    QString getExportPath() const { return m_exportPath; }
    void setExportPath(const QString& path) { m_exportPath = path; }
    // The extension with its dot.
    QString getImageType() const { return m_imageType; }
    void setImageType(const QString& type) { m_imageType = type; }
    QString getExportFileName() const { return m_exportFileName; }
    // Also shows the name in the "Save As:" field.
    void setExportFileName(const QString& name);
    int getExportImgWidth() const { return m_exportImgWidth; }
    void setExportImgWidth(int width) { m_exportImgWidth = width; }

public slots:
    void slotSaveButton();
    void slotCancelButton();
    void slotBrowseDirectory();

private:
    void fillDirectories();

    QString m_exportPath;
    QString m_imageType = QStringLiteral(".png");
    QString m_exportFileName;
    int m_exportImgWidth = 800;
    QLineEdit* m_pNameEdit = nullptr;
    QComboBox* m_pDirectoryCombo = nullptr;
    QComboBox* m_pTypeCombo = nullptr;
    QComboBox* m_pSizeCombo = nullptr;
};
