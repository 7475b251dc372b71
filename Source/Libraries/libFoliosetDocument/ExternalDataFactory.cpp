#include "ExternalDataFactory.h"

#include "ExternalDataConverter.h"
#include "ExternalDataProvider.h"

namespace {

boost::shared_ptr<IExternalDataFactory>& registered()
{
    static boost::shared_ptr<IExternalDataFactory> factory;
    return factory;
}

} // namespace

namespace ExternalDataFactory {

void Set(const boost::shared_ptr<IExternalDataFactory>& factory)
{
    registered() = factory;
}

boost::shared_ptr<IExternalDataFactory> Get()
{
    return registered();
}

} // namespace ExternalDataFactory

CExternalDataProvider* CExternalDataProvider::Create(CAnnotationArray& objects, POINTER_ID pointer)
{
    const boost::shared_ptr<IExternalDataFactory> factory = registered();
    return factory ? factory->CreateProvider(objects, pointer) : nullptr;
}

CExternalDataProvider* CExternalDataProvider::Create(const boost::shared_ptr<INotePageModel>& page)
{
    const boost::shared_ptr<IExternalDataFactory> factory = registered();
    return factory ? factory->CreateProvider(page) : nullptr;
}

CExternalDataProvider* CExternalDataProvider::Create(
    const boost::shared_ptr<CAtlArray<boost::shared_ptr<INotePageModel>>>& pages)
{
    const boost::shared_ptr<IExternalDataFactory> factory = registered();
    return factory ? factory->CreateProvider(pages) : nullptr;
}

CExternalDataProvider* CExternalDataProvider::Create(const boost::shared_ptr<IGroupModel>& group)
{
    const boost::shared_ptr<IExternalDataFactory> factory = registered();
    return factory ? factory->CreateProvider(group) : nullptr;
}

CExternalDataConverter* CExternalDataConverter::Create(bool flag, unsigned long first, unsigned long second)
{
    const boost::shared_ptr<IExternalDataFactory> factory = registered();
    return factory ? factory->CreateConverter(flag, first, second) : nullptr;
}
