// Asks where a theme goes: all pages, all pages of the current group, or
// the current page only.
#pragma once

#include <QDialog>

class QRadioButton;

class OVUseThemeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OVUseThemeDialog(QWidget* parent);

    // 3 all pages, 2 the current group's pages, 1 the current page, 0 none.
    int getThemeScope() const;
    QRadioButton* choice(int scope) const;

private:
    QRadioButton* m_pAllPages;
    QRadioButton* m_pGroupPages;
    QRadioButton* m_pCurrentPage;
};
