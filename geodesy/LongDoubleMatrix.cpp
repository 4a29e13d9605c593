/*
 * Implements the matrix routines declared in the header: zero-filled allocation, freeing, in-place
 * inversion, and arithmetic that returns new matrices. Every routine but InvertMatrix allocates
 * its result through NewMatrix, so the caller frees it with FreeMatrix and the result's row count.
 * InvertMatrix alone works in place and returns its argument.
 */
#include "geodesy/LongDoubleMatrix.h"

namespace varnel {

long double** NewMatrix(int rows, int cols) {
    long double** m = new long double*[rows];
    for (int i = 0; i < rows; ++i)
        m[i] = new long double[cols]();
    return m;
}

void FreeMatrix(long double** m, int rows) {
    if (!m) return;
    for (int i = 0; i < rows; ++i)
        delete[] m[i];
    delete[] m;
}

long double** InvertMatrix(long double** m, int n) {
    for (int i = 0; i < n; ++i) {
        // The pivot p becomes −1/p; the other entries of column i become −m[j][i]/p, which is the
        // multiplier the update below needs.
        m[i][i] = -1 / m[i][i];
        for (int j = 0; j < n; ++j)
            if (j != i) m[j][i] = m[i][i] * m[j][i];
        // This update reads row i before it is scaled, so the row scaling has to come after it.
        // Scaling the row first would apply the 1/p factor twice.
        for (int j = 0; j < n; ++j) {
            if (j == i) continue;
            for (int k = 0; k < n; ++k)
                if (k != i) m[j][k] = m[j][i] * m[i][k] + m[j][k];
        }
        for (int j = 0; j < n; ++j)
            if (j != i) m[i][j] = m[i][i] * m[i][j];
    }
    // Each step leaves the entries with their signs flipped, so one negation at the end finishes
    // the inverse. For example, 1 × 1 [[2]] becomes −0.5 at the pivot step and 0.5 here.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m[i][j] = -m[i][j];
    return m;
}

long double** MultiplyMatrix(long double** a, int rowsA, int /*colsA*/, long double** b, int rowsB,
                             int colsB) {
    long double** c = NewMatrix(rowsA, colsB);
    for (int i = 0; i < rowsA; ++i)
        for (int k = 0; k < colsB; ++k) {
            long double sum = 0;
            for (int j = 0; j < rowsB; ++j)
                sum += a[i][j] * b[j][k];
            c[i][k] = sum;
        }
    return c;
}

long double** AddMatrix(long double** a, int rows, int cols, long double** b, int /*rowsB*/, int /*colsB*/) {
    long double** c = NewMatrix(rows, cols);
    for (int j = 0; j < rows; ++j)
        for (int k = 0; k < cols; ++k)
            c[j][k] = a[j][k] + b[j][k];
    return c;
}

long double** SubtractMatrix(long double** a, int rows, int cols, long double** b, int /*rowsB*/,
                             int /*colsB*/) {
    long double** c = NewMatrix(rows, cols);
    for (int j = 0; j < rows; ++j)
        for (int k = 0; k < cols; ++k)
            c[j][k] = a[j][k] - b[j][k];
    return c;
}

long double** TransposeMatrix(long double** a, int rows, int cols) {
    long double** t = NewMatrix(cols, rows);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            t[j][i] = a[i][j];
    return t;
}

} // namespace varnel
