#include "EasterEgg.h"

#include <QEvent>
#include <QKeyEvent>

EasterEgg::EasterEgg(QObject* parent, const char* word, QObject* watched, const char* member)
    : QObject(parent), m_word(word)
{
    watched->installEventFilter(this);
    connect(this, SIGNAL(found()), watched, member);
}

bool EasterEgg::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Letter keys carry their upper-case code with or without Shift;
        // keys that are no characters have low bytes that are no letters.
        matchKey(char(static_cast<QKeyEvent*>(event)->key() & 0xff));
    }
    return false;
}

void EasterEgg::matchKey(char key)
{
    if (m_word.isEmpty())
        return;
    if (key == m_word.at(m_matched)) {
        if (++m_matched == m_word.size()) {
            // The connected slot runs inside this call; counting starts
            // again once it has returned.
            emit found();
            m_matched = 0;
        }
        return;
    }
    if (m_matched > 0)
        m_matched = fallBack(key);
}

int EasterEgg::fallBack(char key) const
{
    const int typed = m_matched;
    for (int length = typed; length >= 1; --length) {
        if (key == m_word.at(length - 1)
            && m_word.mid(typed - length + 1, length - 1) == m_word.left(length - 1))
            return length;
    }
    return 0;
}
