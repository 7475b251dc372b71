// The math controller that some objects host (UUID_IAnnotationMathControllerHost)
// and that connection checks consult. No object of this program hosts one.
#pragma once

#include <boost/shared_ptr.hpp>

#include "ComPtr.h"

class IAnnotationMathController
{
public:
    virtual ~IAnnotationMathController() {}

    // Whether the hosting object may take part in a data connection.
    virtual bool CanConnect() = 0;
};

class IAnnotationMathControllerHost : public IUnknown
{
public:
    virtual void SetMathController(const boost::shared_ptr<IAnnotationMathController>& controller) = 0;
    virtual boost::shared_ptr<IAnnotationMathController> GetMathController() = 0;
};
