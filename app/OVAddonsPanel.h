// The add-on tab of the side panel: the add-ons loaded for the current
// document. The program has no web view of its own, so activating one
// selects it and opens its start page in the system's web browser.
#pragma once

#include <QWidget>

class QListWidget;
class QListWidgetItem;

class OVAddonsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit OVAddonsPanel(QWidget* parent = nullptr);

    // Lists the current document's add-ons afresh.
    void refresh();
    QListWidget* list() const { return m_list; }

signals:
    // The start page that was handed to the browser.
    void addonOpened(const QString& url);

private:
    void open(QListWidgetItem* item);

    QListWidget* m_list;
};
