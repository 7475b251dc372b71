/*
 * Checks that a scope guard returns a graphics context to the transform it had when the guard was
 * made, also when guards are nested.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "MatrixRestore.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"

namespace {

// Returns a copy, so a value taken earlier is not touched by later changes to the context.
QTransform CurrentTransform(const boost::shared_ptr<SDGraphicsContext>& context)
{
    boost::shared_ptr<SDMatrix> matrix(new SDMatrix());
    context->GetTransform(matrix);
    return matrix->GetRawMatrix();
}

} // namespace

TEST(MatrixRestore, PutsBackTheTransformItFoundWhateverWasAppended)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&image));
    context->TranslateTransform(5.0f, 7.0f);
    const QTransform before = CurrentTransform(context);
    {
        CMatrixRestore restore(context);
        context->RotateTransform(30.0f);
        context->ScaleTransform(2.0f, 3.0f);
        // Without a real change here the final comparison would prove nothing.
        ASSERT_NE(CurrentTransform(context), before);
        {
            CMatrixRestore inner(context);
            context->ResetTransform();
        }
        EXPECT_NE(CurrentTransform(context), before) << "the inner guard restores only its own start";
    }
    EXPECT_EQ(CurrentTransform(context), before);
}

TEST(MatrixRestore, EmptyContextIsAccepted)
{
    boost::shared_ptr<SDGraphicsContext> none;
    // The guard's destructor runs at the end of the test, so it has to accept the empty pointer
    // too.
    CMatrixRestore restore(none);
    SUCCEED();
}
