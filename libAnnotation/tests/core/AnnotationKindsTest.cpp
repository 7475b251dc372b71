#include <gtest/gtest.h>

#include "AnnotationFactory.h"
#include "AnnotationKinds.h"

// Every kind the library builds is made by its type code once the program
// has registered them, and answers that code back.
TEST(BuiltInAnnotationKinds, EachRegisteredKindIsMadeByItsCode)
{
    RegisterBuiltInAnnotationKinds();
    RegisterBuiltInAnnotationKinds();
    for (ANNOTATION_TYPE code : BuiltInAnnotationKinds()) {
        ASSERT_TRUE(CAnnotationFactory::IsKindRegistered(code)) << "code " << code;
        CComPtr<IAnnotation4Base> object = CreateAnnotationObject(code, nullptr);
        ASSERT_TRUE(object) << "code " << code;
        EXPECT_EQ(code, object->GetAnnotationType()) << "code " << code;
    }
    for (ANNOTATION_TYPE code : BuiltInAnnotationKinds())
        CAnnotationFactory::UnregisterKind(code);
}
