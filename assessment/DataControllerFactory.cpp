/*
 * Hands out each new controller through its interface, owned by a shared pointer.
 */
#include "DataControllerFactory.h"

#include "DataController.h"

boost::shared_ptr<IDataController> DataControllerFactory::createDataController()
{
    return boost::shared_ptr<IDataController>(new DataController());
}
