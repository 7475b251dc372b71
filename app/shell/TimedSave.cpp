#include "TimedSave.h"

#include "OVAppInfo.h"
#include "QMimeDataUtils.h"
#include "UnixWinEmul.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <unistd.h>

namespace {

const int kWidths[] = {200, 400, 800, 1024};

void showCritical(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, OVAppInfo::applicationName(), text, QMessageBox::Ok, parent);
    RunMessageBox(box);
}

QRadioButton* addChoice(QVBoxLayout* layout, QWidget* page, const QString& text)
{
    auto* button = new QRadioButton(text, page);
    layout->addWidget(button);
    return button;
}

} // namespace

// ---- Page 1 -----------------------------------------------------------------

OVTimedSaveDlg1::OVTimedSaveDlg1(TimedSave* wizard) : QWidget(wizard), m_pWizard(wizard)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("How often do you want to save the document automatically?"), this));
    connect(addChoice(layout, this, tr("Do not save the document automatically")), &QRadioButton::clicked, this,
            &OVTimedSaveDlg1::SlotSaveOptionsAutoSaveOff);
    QRadioButton* pageSwitch = addChoice(layout, this, tr("Every time I move to a different page"));
    pageSwitch->setChecked(true);
    connect(pageSwitch, &QRadioButton::clicked, this, &OVTimedSaveDlg1::SlotSaveOptionsPageSwitch);
    connect(addChoice(layout, this, tr("1 minute")), &QRadioButton::clicked, this,
            &OVTimedSaveDlg1::SlotSaveOptionsEveryMin);
    connect(addChoice(layout, this, tr("5 minutes")), &QRadioButton::clicked, this,
            &OVTimedSaveDlg1::SlotSaveOptionsEveryFiveMin);
    connect(addChoice(layout, this, tr("15 minutes")), &QRadioButton::clicked, this,
            &OVTimedSaveDlg1::SlotSaveOptionsEveryFifteenMin);
    connect(addChoice(layout, this, tr("30 minutes")), &QRadioButton::clicked, this,
            &OVTimedSaveDlg1::SlotSaveOptionsEveryThirtyMin);
}

void OVTimedSaveDlg1::choose(int time)
{
    m_time = time;
    // Not saving at all needs no more pages.
    m_pWizard->setFinishButtonEnabled(time == 0);
}

void OVTimedSaveDlg1::SlotSaveOptionsAutoSaveOff() { choose(0); }
void OVTimedSaveDlg1::SlotSaveOptionsPageSwitch() { choose(-1); }
void OVTimedSaveDlg1::SlotSaveOptionsEveryMin() { choose(60000); }
void OVTimedSaveDlg1::SlotSaveOptionsEveryFiveMin() { choose(300000); }
void OVTimedSaveDlg1::SlotSaveOptionsEveryFifteenMin() { choose(900000); }
void OVTimedSaveDlg1::SlotSaveOptionsEveryThirtyMin() { choose(1800000); }

// ---- Page 2 -----------------------------------------------------------------

OVTimedSaveDlg2::OVTimedSaveDlg2(TimedSave* wizard) : QWidget(wizard)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Save to what file type?"), this));
    QRadioButton* web = addChoice(layout, this, tr("Web Page ( HTML )"));
    web->setChecked(true);
    connect(web, &QRadioButton::clicked, this, &OVTimedSaveDlg2::SlotSaveOptionsWebPage);
    connect(addChoice(layout, this, tr("PDF")), &QRadioButton::clicked, this, &OVTimedSaveDlg2::SlotSaveOptionsPDF);
    connect(addChoice(layout, this, tr("Time stamped PDFs")), &QRadioButton::clicked, this,
            &OVTimedSaveDlg2::SlotSaveOptionsTimeStampedPDF);
    connect(addChoice(layout, this, tr("Image Files")), &QRadioButton::clicked, this,
            &OVTimedSaveDlg2::SlotSaveOptionsImage);
    connect(addChoice(layout, this, tr("Folioset Document")), &QRadioButton::clicked, this,
            &OVTimedSaveDlg2::SlotSaveOptionsFolioset);
}

void OVTimedSaveDlg2::SlotSaveOptionsWebPage() { m_type = AEXP_HTML; }
void OVTimedSaveDlg2::SlotSaveOptionsPDF() { m_type = AEXP_PDF; }
void OVTimedSaveDlg2::SlotSaveOptionsTimeStampedPDF() { m_type = AEXP_TIMESTAMPED_PDF; }
void OVTimedSaveDlg2::SlotSaveOptionsImage() { m_type = AEXP_JPEG; }
void OVTimedSaveDlg2::SlotSaveOptionsFolioset() { m_type = AEXP_DOCUMENT; }

void OVTimedSaveDlg2::SaveFileAs()
{
    QList<eFoliosetFileType> types;
    if (m_type == AEXP_HTML)
        types << eHtmlFile;
    else if (m_type == AEXP_PDF || m_type == AEXP_TIMESTAMPED_PDF)
        types << ePdfFile;
    else if (m_type == AEXP_DOCUMENT)
        types << eFoliosetFile;
    const QString filter = types.isEmpty() ? QString() : MimeUtils::getFileFilterString(types, false);
    QString name = QFileDialog::getSaveFileName(this, tr("Save As"), tr("Untitled"), filter);
    if (name.isEmpty())
        return;
    const QString extension = MimeUtils::getExtFromFileFilter(filter);
    if (QFileInfo(name).suffix() != extension)
        name += QLatin1Char('.') + extension;
    m_path = name;
    OVAppInfo::updateLastBrowsedDirectory(QFileInfo(name).path());
}

// ---- Page 3 -----------------------------------------------------------------

OVExportImgFilesDlg::OVExportImgFilesDlg(QWidget* parent)
    : QWidget(parent), m_pWizard(qobject_cast<TimedSave*>(parent))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Destination Folder:"), this));
    auto* row = new QHBoxLayout;
    m_pFolder = new QLineEdit(this);
    auto* browse = new QPushButton(tr("Browse..."), this);
    row->addWidget(m_pFolder);
    row->addWidget(browse);
    layout->addLayout(row);
    layout->addWidget(new QLabel(tr("Image Type:"), this));
    auto* types = new QComboBox(this);
    types->setObjectName(QStringLiteral("imageType"));
    types->addItems({QStringLiteral(".png"), QStringLiteral(".jpeg"), QStringLiteral(".gif"), QStringLiteral(".bmp")});
    layout->addWidget(types);
    layout->addWidget(new QLabel(tr("Size:"), this));
    auto* sizes = new QComboBox(this);
    sizes->setObjectName(QStringLiteral("imageSize"));
    sizes->addItems({tr("Tiny (200x150)"), tr("Small (400x300)"), tr("Regular (800x600)"), tr("Large (1024x768)")});
    sizes->setCurrentIndex(2);
    layout->addWidget(sizes);

    connect(browse, &QPushButton::clicked, this, &OVExportImgFilesDlg::SlotBrowseButton);
    connect(types, QOverload<int>::of(&QComboBox::activated), this, &OVExportImgFilesDlg::SlotImgTypeCombo);
    connect(sizes, QOverload<int>::of(&QComboBox::activated), this, &OVExportImgFilesDlg::SlotImgSizeCombo);
    connect(m_pFolder, &QLineEdit::textChanged, this, &OVExportImgFilesDlg::SlotSetExportPath);
}

void OVExportImgFilesDlg::SlotImgTypeCombo(int index)
{
    static const AEXP_TYPE kTypes[] = {AEXP_PNG, AEXP_JPEG, AEXP_GIF, AEXP_BMP};
    if (index >= 0 && index < 4)
        m_type = kTypes[index];
}

void OVExportImgFilesDlg::SlotImgSizeCombo(int index)
{
    if (index >= 0 && index < 4)
        m_width = kWidths[index];
}

void OVExportImgFilesDlg::SlotSetExportPath(const QString& text)
{
    if (m_pWizard)
        m_pWizard->setButtonEnabled(!text.isEmpty());
    if (!text.isEmpty())
        m_path = text;
}

void OVExportImgFilesDlg::SlotBrowseButton()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Save Images to directory"), OVAppInfo::getLastBrowsedDirectory(),
                                          QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty())
        return;
    OVAppInfo::updateLastBrowsedDirectory(QFileInfo(folder).path());
    m_pFolder->setText(folder);
}

// ---- The wizard -------------------------------------------------------------

TimedSave::TimedSave(QWidget* parent) : SimpleWizard(parent)
{
    setWindowTitle(tr("Timed Save Wizard"));
    setNumPages(3);
}

QWidget* TimedSave::CreatePage(int index)
{
    switch (index) {
    case 0:
        m_pPage1 = new OVTimedSaveDlg1(this);
        return m_pPage1;
    case 1:
        m_pPage2 = new OVTimedSaveDlg2(this);
        return m_pPage2;
    case 2:
        if (m_pPage2 && m_pPage2->GetAutoExportType() == AEXP_JPEG) {
            m_pPage3 = new OVExportImgFilesDlg(this);
            return m_pPage3;
        }
        if (m_pPage2)
            m_pPage2->SaveFileAs();
        accept();
        return nullptr;
    default:
        return nullptr;
    }
}

bool TimedSave::imageFolderReady(const QString& folder)
{
    if (folder.isEmpty()) {
        showCritical(this, tr("The destination Folder cannot be empty."));
        return false;
    }
    if (!QFileInfo(folder).isDir()) {
        QMessageBox box(QMessageBox::Question, OVAppInfo::applicationName(),
                        tr("The target directory does not exist.  Do you want to create it?"), QMessageBox::NoButton,
                        this);
        QPushButton* yes = box.addButton(tr("&Yes"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(tr("&No"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        RunMessageBox(box);
        if (box.clickedButton() != yes)
            return false;
        // Only the last level is made: a mistyped parent is not created.
        const int slash = folder.lastIndexOf(QLatin1Char('/'));
        const QString parent = slash >= 0 ? folder.left(slash) : QString();
        const QString last = folder.mid(slash + 1);
        if (slash < 0 || !QDir(parent.isEmpty() ? QStringLiteral("/") : parent).mkdir(last)) {
            showCritical(this, tr("Unable to create the target directory."));
            return false;
        }
    }
    if (access(folder.toUtf8().constData(), W_OK) != 0) {
        showCritical(this, tr("You do not have permissions to write to this directory. Please select another "
                              "directory."));
        return false;
    }
    return true;
}

void TimedSave::accept()
{
    m_time = m_pPage1 ? m_pPage1->GetAutoExport_Time() : 0;
    if (m_time == 0) {
        QDialog::accept();
        return;
    }
    if (!m_pPage2)
        return;
    if (m_pPage2->GetAutoExportType() == AEXP_JPEG) {
        if (!m_pPage3)
            return;
        m_type = m_pPage3->GetImageType();
        const QString folder = m_pPage3->GetAutoExport_Path();
        if (!imageFolderReady(folder))
            return;
        m_path = folder;
        m_width = m_pPage3->GetAutoExportImgWidth();
    } else {
        if (m_pPage2->GetAutoExportPath().isEmpty())
            return;
        m_type = m_pPage2->GetAutoExportType();
        m_path = m_pPage2->GetAutoExportPath();
    }
    QDialog::accept();
}
