// The registration point through which providers and converters of outside
// data are made. The program installs the document services' factory at
// start-up; tests install fakes.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "DocumentTypes.h"

class CAnnotationArray;
class CExternalDataConverter;
class CExternalDataProvider;
class IGroupModel;
class INotePageModel;

class IExternalDataFactory
{
public:
    virtual ~IExternalDataFactory() {}
    // Each answer is new and owned by the caller; null when none can be made.
    virtual CExternalDataProvider* CreateProvider(CAnnotationArray& objects, POINTER_ID pointer) = 0;
    virtual CExternalDataProvider* CreateProvider(const boost::shared_ptr<INotePageModel>& page) = 0;
    virtual CExternalDataProvider* CreateProvider(
        const boost::shared_ptr<CAtlArray<boost::shared_ptr<INotePageModel>>>& pages) = 0;
    virtual CExternalDataProvider* CreateProvider(const boost::shared_ptr<IGroupModel>& group) = 0;
    virtual CExternalDataConverter* CreateConverter(bool flag, unsigned long first, unsigned long second) = 0;
};

namespace ExternalDataFactory {
// Replaces the registered factory; an empty pointer removes it.
void Set(const boost::shared_ptr<IExternalDataFactory>& factory);
boost::shared_ptr<IExternalDataFactory> Get();
// Registers the document services' own provider and converter; the
// program does so at start-up.
void InstallDocumentServices();
} // namespace ExternalDataFactory
