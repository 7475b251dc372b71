/*
 * Translates alignment, wrapping, direction and tab settings into one QTextOption, and keeps
 * trimming, flags and character ranges beside it. The wrap mode is shared: SetFormatFlags and
 * SetTrimming both write it, so the later call wins. Set the reading direction before the
 * horizontal alignment, which is turned into left or right at the moment of the call.
 */
#include "SDStringFormat.h"

#include <QList>

SDStringFormat::SDStringFormat(eSDStringFormatFlags flags)
    : m_option(new QTextOption),
      m_trimming(SDStringTrimmingNone),
      m_flags(eSDStringFormatFlags(0)),
      m_rangeCount(0)
{
    SetFormatFlags(flags);
}

SDStringFormat::SDStringFormat(eSDSFType)
    : m_option(new QTextOption),
      m_trimming(SDStringTrimmingNone),
      m_flags(eSDStringFormatFlags(0)),
      m_rangeCount(0)
{
    // With no flag to start from, a centre alignment set later reads back as centre; a left flag
    // already present would win in GetAlignment.
    m_option->setAlignment(Qt::Alignment());
}

SDStringFormat::~SDStringFormat() = default;

bool SDStringFormat::IsRightToLeft() const
{
    // Qt's automatic direction counts as left to right here.
    return m_option->textDirection() == Qt::RightToLeft;
}

void SDStringFormat::AddAlignment(Qt::Alignment flag)
{
    m_option->setAlignment(m_option->alignment() | flag);
}

HRESULT SDStringFormat::SetLineAlignment(eSDStringAlignment align)
{
    switch (align) {
    case SDStringAlignmentCenter:
        AddAlignment(Qt::AlignVCenter);
        break;
    case SDStringAlignmentFar:
        AddAlignment(Qt::AlignBottom);
        break;
    default:
        AddAlignment(Qt::AlignTop);
        break;
    }
    return S_OK;
}

eSDStringAlignment SDStringFormat::GetLineAlignment() const
{
    // Top is tested first, so a format given Near and later Far holds both flags and still reads
    // back as Near.
    Qt::Alignment const a = m_option->alignment();
    if (a & Qt::AlignTop)
        return SDStringAlignmentNear;
    if (a & Qt::AlignVCenter)
        return SDStringAlignmentCenter;
    return SDStringAlignmentFar;
}

// Near and far follow the reading direction: in right-to-left text near is
// the right edge.
HRESULT SDStringFormat::SetAlignment(eSDStringAlignment align)
{
    // Near set in left-to-right text stores the left flag; if the direction is switched afterwards
    // the flag stays, and GetAlignment then reports Far.
    bool const rtl = IsRightToLeft();
    switch (align) {
    case SDStringAlignmentCenter:
        AddAlignment(Qt::AlignHCenter);
        break;
    case SDStringAlignmentFar:
        AddAlignment(rtl ? Qt::AlignLeft : Qt::AlignRight);
        break;
    case SDStringAlignmentNear:
        AddAlignment(rtl ? Qt::AlignRight : Qt::AlignLeft);
        break;
    default:
        AddAlignment(Qt::AlignLeft);
        break;
    }
    return S_OK;
}

eSDStringAlignment SDStringFormat::GetAlignment() const
{
    Qt::Alignment const a = m_option->alignment();
    bool const rtl = IsRightToLeft();
    if (a & Qt::AlignLeft)
        return rtl ? SDStringAlignmentFar : SDStringAlignmentNear;
    if (a & Qt::AlignRight)
        return rtl ? SDStringAlignmentNear : SDStringAlignmentFar;
    return SDStringAlignmentCenter;
}

HRESULT SDStringFormat::SetTabStops(float first, int count, float const* stops)
{
    if (!stops)
        return E_INVALIDARG;
    QList<qreal> positions;
    // Values are stored as given, not summed: first 10 with stops 20 and 30 gives positions 10,
    // 20, 30. A count of 0 leaves just the first.
    positions.append(first);
    for (int i = 0; i < count; ++i)
        positions.append(stops[i]);
    m_option->setTabArray(positions);
    return S_OK;
}

HRESULT SDStringFormat::GetTabStops(float* first, int* count, float** stops) const
{
    if (!count)
        return E_INVALIDARG;
    // Positions 10, 20, 30 give a count of 2, first 10, and 20 and 30 through the two pointers.
    // Calling with null stops tells how many pointers the array needs.
    QList<qreal> const positions = m_option->tabArray();
    *count = positions.size() - 1;
    // The count is already -1 here, and first is left unwritten.
    if (positions.isEmpty())
        return S_OK;
    if (first)
        *first = float(positions.at(0));
    if (!stops)
        return S_OK;
    for (int i = 1; i < positions.size(); ++i) {
        // A null entry skips that one position; the later ones are still written.
        if (stops[i - 1])
            *stops[i - 1] = float(positions.at(i));
    }
    return S_OK;
}

eSDStringFormatFlags SDStringFormat::GetFormatFlags() const
{
    return m_flags;
}

HRESULT SDStringFormat::SetFormatFlags(eSDStringFormatFlags flags)
{
    m_flags = flags;
    // Exact values only: the flags are not treated as a bit set.
    switch (int(flags)) {
    case SDStringFormatFlagsDirectionRightToLeft:
        m_option->setTextDirection(Qt::RightToLeft);
        break;
    case SDStringFormatFlagsNoWrap:
        m_option->setWrapMode(QTextOption::NoWrap);
        break;
    case SDStringFormatFlagsLineLimit:
        m_option->setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        break;
    // A combination such as right-to-left plus no-wrap lands here: GetFormatFlags reports it, but
    // the option stays unchanged. Settings made by earlier calls are not undone either.
    default:
        break;
    }
    return S_OK;
}

HRESULT SDStringFormat::SetTrimming(eSDStringTrimming trimming)
{
    m_trimming = trimming;
    switch (trimming) {
    case SDStringTrimmingNone:
        // This happens only on an explicit call; the constructors record the same trimming value
        // without touching the wrap mode.
        m_option->setWrapMode(QTextOption::NoWrap);
        break;
    case SDStringTrimmingCharacter:
    case SDStringTrimmingEllipsisCharacter:
        m_option->setWrapMode(QTextOption::WrapAnywhere);
        break;
    case SDStringTrimmingWord:
    case SDStringTrimmingEllipsisWord:
    case SDStringTrimmingEllipsisPath:
        m_option->setWrapMode(QTextOption::WordWrap);
        break;
    default:
        break;
    }
    return S_OK;
}

eSDStringTrimming SDStringFormat::GetTrimming() const
{
    return m_trimming;
}

HRESULT SDStringFormat::SetMeasurableCharacterRanges(int count, SDCharacterRange const* ranges)
{
    if (count < 0 || (count > 0 && !ranges))
        return E_INVALIDARG;
    m_rangeCount = count;
    // The ranges are copied, so the caller's array may go away afterwards. A count of 0 with a
    // null pointer is accepted and empties the list.
    m_ranges.assign(ranges, ranges + count);
    return S_OK;
}

int SDStringFormat::GetMeasurableCharacterRangeCount() const
{
    return m_rangeCount;
}

QTextOption* SDStringFormat::GetRawSF() const
{
    // The format still owns the option: the pointer ends with the format, and changes made through
    // it change the format.
    return m_option.get();
}
