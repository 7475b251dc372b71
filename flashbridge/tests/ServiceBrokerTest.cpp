#include "GenPtr.h"
#include "IWindowControlHostComponent.h"
#include "ServiceBroker.h"

#include <gtest/gtest.h>

namespace {

// Components stay registered for the whole process, as in the program, so
// the test components are static and each test uses GUIDs of its own.
class TwoFacedComponent : public IGenericBase {
public:
    TwoFacedComponent(const wchar_t* first, const wchar_t* second)
    {
        AddGenericInterface();
        AddSupportedInterface(CAtlString(L"ifirst"), CAtlString(first));
        AddSupportedInterface(CAtlString(L"isecond"), CAtlString(second));
    }
};

class OnlyGeneric : public IGenericBase {
public:
    OnlyGeneric() { AddGenericInterface(); }
};

} // namespace

TEST(ServiceBrokerTest, EntersEveryGUIDButTheNullOneAndALaterRegistrationReplaces)
{
    static TwoFacedComponent first(L"{AAAA0001-0000-0000-0000-00000000000a}",
                                   L"{BBBB0001-0000-0000-0000-00000000000b}");
    static TwoFacedComponent second(L"{AAAA0001-0000-0000-0000-00000000000a}",
                                    L"{CCCC0001-0000-0000-0000-00000000000c}");
    CServiceManager* registry = ServiceBroker::GetInstance();
    EXPECT_EQ(0, registry->registerComponent(&first));
    EXPECT_EQ(&first, registry->getComponent(CAtlString(L"{AAAA0001-0000-0000-0000-00000000000a}")));
    EXPECT_EQ(nullptr, registry->getComponent(CAtlString(NULL_COMPONENT_GUID)));

    registry->registerComponent(&second);
    EXPECT_EQ(&second, registry->getComponent(CAtlString(L"{AAAA0001-0000-0000-0000-00000000000a}")));
    EXPECT_EQ(&first, registry->getComponent(CAtlString(L"{BBBB0001-0000-0000-0000-00000000000b}")));
    EXPECT_EQ(ServiceBroker::GetInstance(), registry);
}

TEST(ServiceBrokerTest, TheRegistryComparesCaseExactlyWhileAComponentDoesNot)
{
    static TwoFacedComponent component(L"{AAAA0002-0000-0000-0000-00000000000a}",
                                       L"{BBBB0002-0000-0000-0000-00000000000b}");
    ServiceBroker::GetInstance()->registerComponent(&component);
    EXPECT_EQ(nullptr, ServiceBroker::GetInstance()->getComponent(
                           CAtlString(L"{AAAA0002-0000-0000-0000-00000000000A}")));
    EXPECT_EQ(nullptr, ServiceBroker::GetInstance()->getComponent(CAtlString()));

    EXPECT_EQ(&component, component.queryInterface(CAtlString(L"{aaaa0002-0000-0000-0000-00000000000A}")));
    EXPECT_EQ(1, component.GetUseCount());
    EXPECT_EQ(nullptr, component.queryInterface(CAtlString(L"{DDDD0002-0000-0000-0000-00000000000d}")));
    EXPECT_EQ(1, component.GetUseCount());
    component.destroyInterface(CAtlString());
    EXPECT_EQ(0, component.GetUseCount());
}

TEST(ServiceBrokerTest, GUIDsComeOutInListOrderAndAnOnlyGenericComponentRegistersNothing)
{
    TwoFacedComponent component(L"{AAAA0003-0000-0000-0000-00000000000a}",
                                L"{BBBB0003-0000-0000-0000-00000000000b}");
    int count = 0;
    CGUIDHolder holders[3];
    ASSERT_EQ(3, component.countSupportedInterfaces());
    component.getGUIDs(count, holders);
    ASSERT_EQ(3, count);
    EXPECT_EQ(CAtlString(L"IGeneric"), holders[0].GetName());
    EXPECT_EQ(CAtlString(L"ifirst"), holders[1].GetName());
    EXPECT_EQ(CAtlString(L"isecond"), holders[2].GetName());

    static OnlyGeneric lone;
    ServiceBroker::GetInstance()->registerComponent(&lone);
    EXPECT_EQ(nullptr, ServiceBroker::GetInstance()->getComponent(CAtlString(NULL_COMPONENT_GUID)));
}

TEST(ServiceBrokerTest, AReferenceResolvesOnlyARegisteredComponentOfItsInterface)
{
    CGenPtr<IWindowControlHostComponent> empty;
    EXPECT_EQ(nullptr, empty.operator->());

    CGenPtr<IWindowControlHostComponent> absent;
    EXPECT_FALSE(absent.QueryInterface(CAtlString(L"{EEEE0004-0000-0000-0000-00000000000e}")));
    EXPECT_EQ(nullptr, absent.operator->());

    // Registered under the GUID but not a window-control component.
    static TwoFacedComponent other(L"{EEEE0005-0000-0000-0000-00000000000e}",
                                   L"{FFFF0005-0000-0000-0000-00000000000f}");
    ServiceBroker::GetInstance()->registerComponent(&other);
    CGenPtr<IWindowControlHostComponent> wrongKind;
    EXPECT_TRUE(wrongKind.QueryInterface(CAtlString(L"{EEEE0005-0000-0000-0000-00000000000e}")));
    EXPECT_EQ(nullptr, wrongKind.operator->());

    CGenPtr<IGenericBase> rightKind;
    EXPECT_TRUE(rightKind.QueryInterface(CAtlString(L"{EEEE0005-0000-0000-0000-00000000000e}")));
    EXPECT_EQ(static_cast<IGenericBase*>(&other), rightKind.operator->());
}

TEST(ServiceBrokerTest, AComponentLeavingTakesOnlyItsOwnEntries)
{
    TwoFacedComponent first(L"{AAAA0006-0000-0000-0000-00000000000a}", L"{BBBB0006-0000-0000-0000-00000000000b}");
    TwoFacedComponent second(L"{CCCC0006-0000-0000-0000-00000000000c}", L"{BBBB0006-0000-0000-0000-00000000000b}");
    static TwoFacedComponent bystander(L"{DDDD0006-0000-0000-0000-00000000000d}",
                                       L"{EEEE0006-0000-0000-0000-00000000000e}");
    CServiceManager* registry = ServiceBroker::GetInstance();
    registry->registerComponent(&bystander);
    registry->registerComponent(&first);
    registry->registerComponent(&second);

    registry->unregisterComponent(&first);
    EXPECT_EQ(nullptr, registry->getComponent(CAtlString(L"{AAAA0006-0000-0000-0000-00000000000a}")));
    // The GUID that a later registration took stays with it.
    EXPECT_EQ(&second, registry->getComponent(CAtlString(L"{BBBB0006-0000-0000-0000-00000000000b}")));

    registry->unregisterComponent(&second);
    registry->unregisterComponent(&second);
    for (const wchar_t* guid : {L"{BBBB0006-0000-0000-0000-00000000000b}", L"{CCCC0006-0000-0000-0000-00000000000c}"})
        EXPECT_EQ(nullptr, registry->getComponent(CAtlString(guid)));
    EXPECT_EQ(&bystander, registry->getComponent(CAtlString(L"{DDDD0006-0000-0000-0000-00000000000d}")));
    EXPECT_EQ(&bystander, registry->getComponent(CAtlString(L"{EEEE0006-0000-0000-0000-00000000000e}")));
}
