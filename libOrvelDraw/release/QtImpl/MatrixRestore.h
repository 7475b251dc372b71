// Scope guard that keeps a drawing context's world transform: whatever is
// appended to the transform while the guard lives is undone when it ends.
#pragma once

#include <boost/shared_ptr.hpp>

class SDGraphicsContext;
class SDMatrix;

class CMatrixRestore
{
public:
    // Copies the context's current transform; an empty context is allowed
    // and then nothing is restored.
    explicit CMatrixRestore(const boost::shared_ptr<SDGraphicsContext>& context);
    CMatrixRestore(const CMatrixRestore&) = delete;
    CMatrixRestore& operator=(const CMatrixRestore&) = delete;
    ~CMatrixRestore();

private:
    boost::shared_ptr<SDGraphicsContext> m_context;
    boost::shared_ptr<SDMatrix> m_matrix;
};
