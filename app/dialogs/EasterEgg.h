// Watches an object's key presses for a stored word and signals once the
// word has been typed. The watched object still receives every event.
#pragma once

#include <QByteArray>
#include <QObject>

class EasterEgg : public QObject
{
    Q_OBJECT
public:
    // Filters watched's events and connects found() to member of watched
    // (a slot in SLOT() form).
    EasterEgg(QObject* parent, const char* word, QObject* watched, const char* member);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // How many leading letters of the word the latest keys spell.
    int matched() const { return m_matched; }

signals:
    void found();

private:
    void matchKey(char key);
    // The longest beginning of the word that the keys typed so far end with,
    // the last of them being key; at most the current count.
    int fallBack(char key) const;

    QByteArray m_word;
    int m_matched = 0;
};
