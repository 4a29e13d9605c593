// Ownership of the long-double matrices of geodesy/LongDoubleMatrix.h inside the fits: freed with
// FreeMatrix when the owner goes, also when a step throws.
#pragma once

#include "geodesy/LongDoubleMatrix.h"

#include <cmath>
#include <utility>

namespace varnel {

class TFitMatrix {
  public:
    TFitMatrix() = default;
    // Takes a matrix made by the matrix routines (or NewMatrix) with its size.
    TFitMatrix(long double** m, int rows, int cols) : m_(m), rows_(rows), cols_(cols) {}
    TFitMatrix(TFitMatrix&& o) noexcept { *this = std::move(o); }
    TFitMatrix& operator=(TFitMatrix&& o) noexcept {
        std::swap(m_, o.m_);
        std::swap(rows_, o.rows_);
        std::swap(cols_, o.cols_);
        return *this;
    }
    TFitMatrix(const TFitMatrix&) = delete;
    TFitMatrix& operator=(const TFitMatrix&) = delete;
    ~TFitMatrix() { FreeMatrix(m_, rows_); }

    long double** m() const { return m_; }
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    long double* operator[](int row) const { return m_[row]; }

    // True when every element is a finite number.
    bool AllFinite() const {
        for (int i = 0; i < rows_; ++i)
            for (int j = 0; j < cols_; ++j)
                if (!std::isfinite(m_[i][j])) return false;
        return true;
    }

  private:
    long double** m_ = nullptr;
    int rows_ = 0;
    int cols_ = 0;
};

// The matrix routines on owned matrices.
inline TFitMatrix Transposed(const TFitMatrix& a) {
    return {TransposeMatrix(a.m(), a.rows(), a.cols()), a.cols(), a.rows()};
}
inline TFitMatrix Product(const TFitMatrix& a, const TFitMatrix& b) {
    return {MultiplyMatrix(a.m(), a.rows(), a.cols(), b.m(), b.rows(), b.cols()), a.rows(), b.cols()};
}
inline TFitMatrix Sum(const TFitMatrix& a, const TFitMatrix& b) {
    return {AddMatrix(a.m(), a.rows(), a.cols(), b.m(), b.rows(), b.cols()), a.rows(), a.cols()};
}
inline TFitMatrix Difference(const TFitMatrix& a, const TFitMatrix& b) {
    return {SubtractMatrix(a.m(), a.rows(), a.cols(), b.m(), b.rows(), b.cols()), a.rows(), a.cols()};
}

// Whether `inverse` (the Gauss-Jordan inverse of the square `normal`) is one: finite, and
// inverse·normal within 1e-6 of the identity once scaled by the diagonal of `normal` (so the units
// of the unknowns do not count). A singular normal matrix fails here even where rounding left a
// tiny pivot instead of a zero one and the elimination gave finite numbers.
inline bool InverseHolds(const TFitMatrix& normal, const TFitMatrix& inverse) {
    if (!inverse.AllFinite()) return false;
    const int n = normal.rows();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            long double sum = 0;
            for (int k = 0; k < n; ++k)
                sum += inverse[i][k] * normal[k][j];
            if (normal[i][i] <= 0 || normal[j][j] <= 0) return false;
            const long double e = (sum - (i == j ? 1 : 0)) * std::sqrt(normal[i][i] / normal[j][j]);
            if (!(std::fabs(e) <= 1e-6L)) return false;
        }
    return true;
}

} // namespace varnel
