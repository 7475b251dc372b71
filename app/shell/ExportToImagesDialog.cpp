#include "ExportToImagesDialog.h"

#include "OVAppInfo.h"
#include "UnixWinEmul.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const int kElidedWidth = 275;
const int kMostComboWidth = 420;
const int kWidths[] = {200, 400, 800, 1024};

} // namespace

ExportToImagesDialog::ExportToImagesDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Export Image Files"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Save As:"), this), 0, 0);
    m_pNameEdit = new QLineEdit(this);
    grid->addWidget(m_pNameEdit, 0, 1);
    grid->addWidget(new QLabel(tr("Destination Folder:"), this), 1, 0);
    m_pDirectoryCombo = new QComboBox(this);
    grid->addWidget(m_pDirectoryCombo, 1, 1);
    auto* browse = new QToolButton(this);
    browse->setIcon(OVAppInfo::getResource<QIcon>(QStringLiteral("Toolbar_OpenDocument.png")));
    grid->addWidget(browse, 1, 2);
    connect(browse, &QToolButton::clicked, this, &ExportToImagesDialog::slotBrowseDirectory);
    fillDirectories();

    auto* group = new QGroupBox(this);
    auto* options = new QVBoxLayout(group);
    options->addWidget(new QLabel(tr("Image Type:"), group));
    m_pTypeCombo = new QComboBox(group);
    m_pTypeCombo->setMaximumWidth(kMostComboWidth);
    m_pTypeCombo->addItems({QStringLiteral("PNG"), QStringLiteral("JPEG"), QStringLiteral("BMP")});
    options->addWidget(m_pTypeCombo);
    options->addWidget(new QLabel(tr("Size:"), group));
    m_pSizeCombo = new QComboBox(group);
    m_pSizeCombo->setMaximumWidth(kMostComboWidth);
    m_pSizeCombo->addItems(
        {tr("Tiny (200x150)"), tr("Small (400x300)"), tr("Regular (800x600)"), tr("Large (1024x768)")});
    m_pSizeCombo->setCurrentIndex(2);
    options->addWidget(m_pSizeCombo);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* save = new QPushButton(tr("Save"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    connect(save, &QPushButton::clicked, this, &ExportToImagesDialog::slotSaveButton);
    connect(cancel, &QPushButton::clicked, this, &ExportToImagesDialog::slotCancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

void ExportToImagesDialog::fillDirectories()
{
    m_pDirectoryCombo->clear();
    QStringList folders = OVAppInfo::getRecentDirectoryList();
    // Without recent folders the home folder is offered, so Save has a
    // destination to use.
    if (folders.isEmpty())
        folders << QDir::homePath();
    const QFontMetrics metrics(QApplication::font());
    for (const QString& folder : folders)
        m_pDirectoryCombo->addItem(metrics.elidedText(folder, Qt::ElideMiddle, kElidedWidth), folder);
    m_pDirectoryCombo->setCurrentIndex(0);
}

void ExportToImagesDialog::setExportFileName(const QString& name)
{
    m_exportFileName = name;
    m_pNameEdit->setText(name);
}

void ExportToImagesDialog::slotSaveButton()
{
    QString name = m_pNameEdit->text();
    if (name.isEmpty()) {
        QMessageBox box(QMessageBox::Critical, OVAppInfo::applicationName(), tr("Please specify a file name to save to."),
                        QMessageBox::Ok, this);
        RunMessageBox(box);
        return;
    }
    const QString type = m_pTypeCombo->currentText();
    const QString suffix = type == QLatin1String("JPEG") ? QStringLiteral("jpeg")
                           : type == QLatin1String("BMP") ? QStringLiteral("bmp")
                                                          : QStringLiteral("png");
    m_imageType = QLatin1Char('.') + suffix;
    if (QFileInfo(name).suffix() == suffix)
        name = QFileInfo(name).completeBaseName();
    setExportFileName(name);
    const int size = m_pSizeCombo->currentIndex();
    m_exportImgWidth = size >= 0 && size < 4 ? kWidths[size] : 800;
    m_exportPath = m_pDirectoryCombo->currentData().toString();
    accept();
}

void ExportToImagesDialog::slotCancelButton()
{
    reject();
}

void ExportToImagesDialog::slotBrowseDirectory()
{
    QString start = m_pDirectoryCombo->currentData().toString();
    if (start.isEmpty())
        start = QDir::homePath();
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Save Images to directory"), start, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty())
        return;
    OVAppInfo::updateLastBrowsedDirectory(folder);
    fillDirectories();
}
