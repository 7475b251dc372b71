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
    // The table object made of the grid; empty when no table was found.
    virtual CComPtr<IAnnotation4Base> Recognize() = 0;
};
