/*
 * Reads the transform on construction and writes it back on destruction, sharing ownership of the
 * context in between.
 */
#include "MatrixRestore.h"

#include "SDGraphicsContext.h"
#include "SDMatrix.h"

CMatrixRestore::CMatrixRestore(const boost::shared_ptr<SDGraphicsContext>& context)
    : m_context(context), m_matrix(new SDMatrix())
{
    if (m_context)
        m_context->GetTransform(m_matrix);
}

CMatrixRestore::~CMatrixRestore()
{
    if (m_context)
        m_context->SetTransform(m_matrix);
}
