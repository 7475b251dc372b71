/*
 * Keeps the owned QBrush: SetRawBrush overwrites an existing one in place, so pointers from
 * GetRawBrush stay valid, while Adopt replaces the object and ends them.
 */
#include "SDBrush.h"

#include <QBrush>

SDBrush::SDBrush() : m_id(-1) {}

SDBrush::~SDBrush() = default;

QBrush* SDBrush::GetRawBrush() const
{
    return m_rawBrush.get();
}

void SDBrush::SetRawBrush(QBrush const& brush)
{
    if (m_rawBrush)
        *m_rawBrush = brush;
    else
        m_rawBrush.reset(new QBrush(brush));
}

void SDBrush::SetID(int id)
{
    m_id = id;
}

void SDBrush::Adopt(QBrush* brush)
{
    m_rawBrush.reset(brush);
}
