// How an area is filled: the base of the library's brushes, each wrapping one
// owned QBrush that the drawing context hands to the painter.
#pragma once

#include <memory>

#include "SDTypes.h"

class QBrush;

class SDBrush
{
public:
    SDBrush();
    SDBrush(SDBrush const&) = delete;
    SDBrush& operator=(SDBrush const&) = delete;
    virtual ~SDBrush();

    virtual HRESULT SetColor(Color const& color) = 0;
    virtual HRESULT TranslateTransform(float dx, float dy) = 0;
    virtual QBrush* GetRawBrush() const;
    virtual void SetRawBrush(QBrush const& brush);
    virtual eSDBrushType GetBrushType() const = 0;
    // A number for the caller only (fill settings stamp their fill id here).
    virtual void SetID(int id);

    // -1 until SetID is called.
    int GetID() const { return m_id; }

protected:
    // Subclass constructors give the brush its Qt form.
    void Adopt(QBrush* brush);

private:
    std::unique_ptr<QBrush> m_rawBrush;
    int m_id;
};
