#include "IAssessment.h"
#include "IContent.h"
#include "IQuestion.h"
#include "ITitle.h"

// The destructors of the facade interfaces.

IContent::~IContent() = default;

IQuestion::~IQuestion() = default;

ITitle::~ITitle() = default;

IAssessment::~IAssessment() = default;
