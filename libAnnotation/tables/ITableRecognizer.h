// A recognizer of hand-drawn tables: fed the points of drawn strokes, it
// finds the grid and makes a table object of it.
#pragma once

#include "AtlContainers.h"
#include "ComPtr.h"
#include "PenPointF.h"

class IAnnotation4Base;

class ITableRecognizer
{
public:
    virtual ~ITableRecognizer() {}
    virtual void AddLine(const CAtlArray<tagPenPointF>& points) = 0;
    // Whether the stroke was taken as one of the recognized grid's lines.
    virtual bool CanBeRecognizeAsOutline(CComPtr<IAnnotation4Base>& stroke) = 0;
    // The table found in the lines given so far, not yet on any page; null
    // when they form none.
    virtual CComPtr<IAnnotation4Base> Recognize() = 0;
};
