// The timed-save wizard: how often the document is written out on its own
// (page 1), as what (page 2) and, for image files, where and how large
// (page 3). The main window stores the result in the document.
#pragma once

#include "AutoExportData.h"
#include "SimpleWizard.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLineEdit;
class QRadioButton;
class TimedSave;

// Page 1: how often.
class OVTimedSaveDlg1 : public QWidget
{
    Q_OBJECT
public:
    explicit OVTimedSaveDlg1(TimedSave* wizard);
    int GetAutoExport_Time() const { return m_time; }
    void SetAutoExport_Time(int time) { m_time = time; }

public slots:
    void SlotSaveOptionsAutoSaveOff();
    void SlotSaveOptionsPageSwitch();
    void SlotSaveOptionsEveryMin();
    void SlotSaveOptionsEveryFiveMin();
    void SlotSaveOptionsEveryFifteenMin();
    void SlotSaveOptionsEveryThirtyMin();

private:
    void choose(int time);

    TimedSave* m_pWizard;
    int m_time = -1;
};

// Page 2: as what, and for every kind but image files, the target file.
class OVTimedSaveDlg2 : public QWidget
{
    Q_OBJECT
public:
    explicit OVTimedSaveDlg2(TimedSave* wizard);
    AEXP_TYPE GetAutoExportType() const { return m_type; }
    void SetAutoExportType(AEXP_TYPE type) { m_type = type; }
    QString GetAutoExportPath() const { return m_path; }
    void SetAutoExportPath(const QString& path) { m_path = path; }
    // Asks for the target file; a cancelled dialog keeps the one before.
    void SaveFileAs();

public slots:
    void SlotSaveOptionsWebPage();
    void SlotSaveOptionsPDF();
    void SlotSaveOptionsTimeStampedPDF();
    void SlotSaveOptionsImage();
    void SlotSaveOptionsFolioset();

private:
    AEXP_TYPE m_type = AEXP_HTML;
    QString m_path;
};

// Page 3: the folder, type and width of image files.
class OVExportImgFilesDlg : public QWidget
{
    Q_OBJECT
public:
    explicit OVExportImgFilesDlg(QWidget* parent);
    QString GetAutoExport_Path() const { return m_path; }
    void SetAutoExport_Path(const QString& path) { m_path = path; }
    AEXP_TYPE GetImageType() const { return m_type; }
    void SetImageType(AEXP_TYPE type) { m_type = type; }
    int GetAutoExportImgWidth() const { return m_width; }
    void SetAutoExportImgWidth(int width) { m_width = width; }
    QLineEdit* folderEdit() const { return m_pFolder; }

public slots:
    void SlotBrowseButton();
    void SlotImgTypeCombo(int index);
    void SlotImgSizeCombo(int index);
    void SlotSetExportPath(const QString& text);

private:
    QString m_path;
    AEXP_TYPE m_type = AEXP_PNG;
    int m_width = 800;
    QLineEdit* m_pFolder = nullptr;
    TimedSave* m_pWizard = nullptr;
};

class TimedSave : public SimpleWizard
{
    Q_OBJECT
public:
    explicit TimedSave(QWidget* parent);

    int GetAutoExportTime() const { return m_time; }
    void SetAutoExportTime(int time) { m_time = time; }
    AEXP_TYPE GetAutoExportType() const { return m_type; }
    void SetAutoExportType(AEXP_TYPE type) { m_type = type; }
    QString GetAutoExportPath() const { return m_path; }
    void SetAutoExportPath(const QString& path) { m_path = path; }
    int GetAutoExportImageWidth() const { return m_width; }
    void SetAutoExportImageWidth(int width) { m_width = width; }

    OVTimedSaveDlg1* page1() const { return m_pPage1; }
    OVTimedSaveDlg2* page2() const { return m_pPage2; }
    OVExportImgFilesDlg* page3() const { return m_pPage3; }

public slots:
    void accept() override;

protected:
    QWidget* CreatePage(int index) override;

private:
    // The folder of page 3 made usable, or a message and false.
    bool imageFolderReady(const QString& folder);

    int m_time = 0;
    AEXP_TYPE m_type = AEXP_NONE;
    QString m_path;
    int m_width = 800;
    QPointer<OVTimedSaveDlg1> m_pPage1;
    QPointer<OVTimedSaveDlg2> m_pPage2;
    QPointer<OVExportImgFilesDlg> m_pPage3;
};
