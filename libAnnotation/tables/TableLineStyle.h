// The line style that hand-drawn lines hand on to the table recognised from
// them: width, colour, transparency, line ends and dash style, each taken
// from the first line that has one.
#pragma once

#include <memory>
#include <vector>

#include "AnnProp.h"

class IAnnotation4Base;

class CTableLineStyle
{
public:
    CTableLineStyle();

    // Fills the values no earlier line has given.
    void TakeFrom(IAnnotation4Base* line);
    // Puts the values found, in the order above.
    void PutOn(IAnnotation4Base* table) const;

private:
    std::vector<std::unique_ptr<CAnnProp>> m_values;
    std::vector<bool> m_found;
};
