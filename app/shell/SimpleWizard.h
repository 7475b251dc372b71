// A dialog that shows one page at a time, made on demand by CreatePage, with
// "Cancel", "< &Back", "Next >" and "&Finish" below it. Going back destroys
// the page left, so going forward again makes a fresh one.
#pragma once

#include <QDialog>
#include <QList>

class QPushButton;
class QVBoxLayout;

class SimpleWizard : public QDialog
{
    Q_OBJECT
public:
    explicit SimpleWizard(QWidget* parent);

    // Sets the number of pages and shows page 0.
    void setNumPages(int count);
    // "&Finish" on the last page, "Next >" on the others.
    void setButtonEnabled(bool enable);
    // True enables "&Finish" and disables "Next >"; false the opposite.
    void setFinishButtonEnabled(bool enable);

    QPushButton* cancelButton() const { return m_pCancel; }
    QPushButton* backButton() const { return m_pBack; }
    QPushButton* nextButton() const { return m_pNext; }
    QPushButton* finishButton() const { return m_pFinish; }
    QWidget* currentPage() const { return m_history.isEmpty() ? nullptr : m_history.last(); }

protected:
    // The page for a position of the history, or null for none.
    virtual QWidget* CreatePage(int index) = 0;

public slots:
    void backButtonClicked();
    void nextButtonClicked();

private:
    void switchPage(QWidget* old);

    QList<QWidget*> m_history;
    int m_numPages = 0;
    QVBoxLayout* m_pLayout = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pBack = nullptr;
    QPushButton* m_pNext = nullptr;
    QPushButton* m_pFinish = nullptr;
};
