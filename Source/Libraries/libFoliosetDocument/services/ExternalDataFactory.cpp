/*
 * Keeps one factory for the whole process and routes the static Create calls of the provider and
 * converter through it. InstallDocumentServices or Set must have run first; until then each Create
 * answers null. Swapping the factory changes what later Create calls make and leaves objects
 * already made alone.
 */
#include "ExternalDataFactory.h"

#include "ExternalDataConverter.h"
#include "ExternalDataProvider.h"

namespace {

// A function-local static is built at its first use, so code running during static initialisation
// can already register or ask for a factory.
boost::shared_ptr<IExternalDataFactory>& registered()
{
    static boost::shared_ptr<IExternalDataFactory> factory;
    return factory;
}

// Makes the real classes with plain new, so whoever calls Create has to delete the result.
class CDocumentExternalDataFactory : public IExternalDataFactory
{
public:
    CExternalDataProvider* CreateProvider(CAnnotationArray& objects, POINTER_ID pointer) override
    {
        return new CExternalDataProvider(objects, pointer);
    }
    CExternalDataProvider* CreateProvider(const boost::shared_ptr<INotePageModel>& page) override
    {
        return new CExternalDataProvider(page);
    }
    CExternalDataProvider* CreateProvider(const boost::shared_ptr<CNotePageModelArray>& pages) override
    {
        return new CExternalDataProvider(pages);
    }
    CExternalDataProvider* CreateProvider(const boost::shared_ptr<IGroupModel>& group) override
    {
        return new CExternalDataProvider(group);
    }
    CExternalDataConverter* CreateConverter(bool flag, unsigned long sound, unsigned long video) override
    {
        return new CExternalDataConverter(flag, sound, video);
    }
};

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

void InstallDocumentServices()
{
    // Drops whatever was registered before, a fake included.
    registered().reset(new CDocumentExternalDataFactory);
}

} // namespace ExternalDataFactory

CExternalDataProvider* CExternalDataProvider::Create(CAnnotationArray& objects, POINTER_ID pointer)
{
    // The local copy keeps the factory alive through the call even if another one is registered
    // while it runs; the other Create overloads do the same.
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
