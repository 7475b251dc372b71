// Keeps a drawing context's transform for a scope: the given matrix is
// multiplied in on construction and the saved transform set back on
// destruction.
#pragma once

#include <boost/shared_ptr.hpp>

#include "SDGraphicsContext.h"
#include "SDMatrix.h"

class CAutoSDMatrixSelector
{
public:
    CAutoSDMatrixSelector(const boost::shared_ptr<SDGraphicsContext>& context,
                          const boost::shared_ptr<SDMatrix const>& matrix)
        : m_saved(new SDMatrix()), m_context(context)
    {
        if (!m_context)
            return;
        m_context->GetTransform(m_saved);
        if (matrix)
            m_context->MultiplyTransform(matrix);
    }
    ~CAutoSDMatrixSelector()
    {
        if (m_context)
            m_context->SetTransform(m_saved);
    }
    CAutoSDMatrixSelector(const CAutoSDMatrixSelector&) = delete;
    CAutoSDMatrixSelector& operator=(const CAutoSDMatrixSelector&) = delete;

private:
    boost::shared_ptr<SDMatrix> m_saved;
    boost::shared_ptr<SDGraphicsContext> m_context;
};
