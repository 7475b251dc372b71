#include "SimpleWizard.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

SimpleWizard::SimpleWizard(QWidget* parent) : QDialog(parent)
{
    m_pCancel = new QPushButton(tr("Cancel"), this);
    m_pBack = new QPushButton(tr("< &Back"), this);
    m_pNext = new QPushButton(tr("Next >"), this);
    m_pFinish = new QPushButton(tr("&Finish"), this);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pBack, &QPushButton::clicked, this, &SimpleWizard::backButtonClicked);
    connect(m_pNext, &QPushButton::clicked, this, &SimpleWizard::nextButtonClicked);
    connect(m_pFinish, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pCancel);
    buttons->addWidget(m_pBack);
    buttons->addWidget(m_pNext);
    buttons->addWidget(m_pFinish);
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->addLayout(buttons);
}

void SimpleWizard::setNumPages(int count)
{
    m_numPages = count;
    if (QWidget* first = CreatePage(0)) {
        m_history.append(first);
        switchPage(nullptr);
    }
}

void SimpleWizard::setButtonEnabled(bool enable)
{
    if (m_history.size() == m_numPages)
        m_pFinish->setEnabled(enable);
    else
        m_pNext->setEnabled(enable);
}

void SimpleWizard::setFinishButtonEnabled(bool enable)
{
    m_pFinish->setEnabled(enable);
    m_pNext->setEnabled(!enable);
}

void SimpleWizard::switchPage(QWidget* old)
{
    if (old) {
        old->hide();
        m_pLayout->removeWidget(old);
    }
    QWidget* page = m_history.last();
    m_pLayout->insertWidget(0, page);
    page->show();
    page->setFocus();
    m_pBack->setEnabled(m_history.size() > 1);
    if (m_history.size() == m_numPages) {
        m_pNext->setEnabled(false);
        m_pFinish->setDefault(true);
    } else {
        m_pNext->setDefault(true);
        m_pFinish->setEnabled(false);
    }
}

void SimpleWizard::nextButtonClicked()
{
    m_pNext->setEnabled(true);
    QWidget* old = m_history.isEmpty() ? nullptr : m_history.last();
    if (QWidget* page = CreatePage(m_history.size())) {
        m_history.append(page);
        switchPage(old);
    }
}

void SimpleWizard::backButtonClicked()
{
    m_pNext->setEnabled(true);
    m_pFinish->setEnabled(true);
    if (m_history.size() < 2)
        return;
    QWidget* old = m_history.takeLast();
    switchPage(old);
    delete old;
}
