/*
 * Checks which objects count as interactive, and that asking leaves their reference count as it
 * was.
 */
#include "AnnotationRoutes.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "AnnotationFactory.h"
#include "AnnotationKinds.h"

namespace {

// The arguments are static because QApplication keeps references to them for as long as it lives.
void EnsureGuiApplication()
{
    static int argc = 1;
    static char name[] = "addons_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

// Reads the count by raising it and using what Release returns, which leaves it unchanged.
ULONG References(IAnnotation4Base* object)
{
    object->AddRef();
    return object->Release();
}

// Objects with an interaction of their own are interactive; asking keeps no
// reference on the object.
TEST(AnnotationRoutes, MeasuringToolsAreInteractiveAndPlainObjectsAreNot)
{
    EnsureGuiApplication();
    RegisterBuiltInAnnotationKinds();
    CComPtr<IAnnotation4Base> ruler = CreateRulerAnnotation(boost::shared_ptr<ITempFileManager>(), true);
    CComPtr<IAnnotation4Base> line = CreateAnnotationObject(ANNOTATION_STRAIGHTLINE, nullptr);
    ASSERT_TRUE(ruler);
    ASSERT_TRUE(line);
    // Taken before the question, so a reference kept by isInteractive would show as a higher count
    // afterwards.
    const ULONG before = References(ruler);
    EXPECT_TRUE(v1_0_0::Annotation::isInteractive(ruler));
    EXPECT_EQ(before, References(ruler));
    EXPECT_FALSE(v1_0_0::Annotation::isInteractive(line));
    EXPECT_FALSE(v1_0_0::Annotation::isInteractive(nullptr));
}

} // namespace
