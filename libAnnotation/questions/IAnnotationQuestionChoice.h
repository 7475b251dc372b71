// IAnnotationQuestionChoice: marks a page object as an answer of a response
// question (a choice, a short answer, a matching or ordering piece). It adds
// nothing to IUnknown; asking for it tells answers from other objects.
#pragma once

#include "ComPtr.h"
#include "IAnnotation4Base.h"

class IAnnotationQuestionChoice : public IUnknown
{
public:
    ~IAnnotationQuestionChoice() override {}
};
