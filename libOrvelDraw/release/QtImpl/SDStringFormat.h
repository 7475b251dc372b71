// How a string is laid out when drawn or measured: horizontal and vertical
// alignment, wrapping, trimming, reading direction and tab stops, carried by a
// QTextOption that Qt uses directly.
#pragma once

#include <memory>
#include <vector>

#include <QTextOption>

#include "SDCharacterRange.h"
#include "SDTypes.h"

class SDStringFormat
{
public:
    // Qt's default option (left aligned, word wrap), then the flags applied.
    explicit SDStringFormat(eSDStringFormatFlags flags);
    // Qt's default option with no alignment flag at all (draws like left/top);
    // the type is not consulted.
    explicit SDStringFormat(eSDSFType type);
    SDStringFormat(SDStringFormat const&) = delete;
    SDStringFormat& operator=(SDStringFormat const&) = delete;
    virtual ~SDStringFormat();

    // The setters add Qt alignment flags; flags already present stay, and the
    // getters read them back in a fixed order of precedence.
    virtual HRESULT SetLineAlignment(eSDStringAlignment align);
    virtual eSDStringAlignment GetLineAlignment() const;
    virtual HRESULT SetAlignment(eSDStringAlignment align);
    virtual eSDStringAlignment GetAlignment() const;
    // The tab positions become `first` followed by the `count` values of `stops`.
    virtual HRESULT SetTabStops(float first, int count, float const* stops);
    // `count` gets the number of positions minus one (-1 when none); further
    // positions are written through the pointers stops[0], stops[1], ...
    virtual HRESULT GetTabStops(float* first, int* count, float** stops) const;
    virtual eSDStringFormatFlags GetFormatFlags() const;
    virtual HRESULT SetFormatFlags(eSDStringFormatFlags flags);
    // Trimming also chooses the wrap mode.
    virtual HRESULT SetTrimming(eSDStringTrimming trimming);
    virtual eSDStringTrimming GetTrimming() const;
    virtual HRESULT SetMeasurableCharacterRanges(int count, SDCharacterRange const* ranges);
    virtual int GetMeasurableCharacterRangeCount() const;

    QTextOption* GetRawSF() const;

private:
    bool IsRightToLeft() const;
    void AddAlignment(Qt::Alignment flag);

    std::unique_ptr<QTextOption> m_option;
    eSDStringTrimming m_trimming;
    eSDStringFormatFlags m_flags;
    int m_rangeCount;
    std::vector<SDCharacterRange> m_ranges;
};
