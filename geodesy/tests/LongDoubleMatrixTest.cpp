/*
 * Tests the long double matrix routines through a small owning wrapper. `Matrix` either allocates
 * with `NewMatrix` or takes over a pointer returned by a routine, and releases it with
 * `FreeMatrix` when it goes out of scope. Copying is deleted, so each pointer is freed exactly
 * once. The tests check in-place inversion against exact answers, the non-finite result of a zero
 * pivot, and multiply, add, subtract and transpose results, including that operands stay
 * unchanged.
 */
#include "geodesy/LongDoubleMatrix.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace varnel {
namespace {

// A matrix owned for the duration of a test.
class Matrix {
  public:
    Matrix(int rows, int cols) : rows_(rows), cols_(cols), m_(NewMatrix(rows, cols)) {}
    Matrix(std::initializer_list<std::initializer_list<long double>> values)
        : Matrix(static_cast<int>(values.size()), static_cast<int>(values.begin()->size())) {
        int i = 0;
        for (const auto& row : values) {
            int j = 0;
            for (long double v : row)
                m_[i][j++] = v;
            ++i;
        }
    }
    // Takes over a matrix returned by a routine.
    Matrix(long double** m, int rows, int cols) : rows_(rows), cols_(cols), m_(m) {}
    // Freed with the row count the matrix was built with or taken over with.
    ~Matrix() { FreeMatrix(m_, rows_); }
    Matrix(const Matrix&) = delete;
    Matrix& operator=(const Matrix&) = delete;

    long double** get() const { return m_; }
    long double at(int i, int j) const { return m_[i][j]; }
    int rows() const { return rows_; }
    int cols() const { return cols_; }

  private:
    int rows_, cols_;
    long double** m_;
};

// Sizes are asserted before any element is read; a tolerance of 0 demands exact equality.
void ExpectMatrixNear(const Matrix& actual,
                      std::initializer_list<std::initializer_list<long double>> expected,
                      long double tolerance) {
    ASSERT_EQ(actual.rows(), static_cast<int>(expected.size()));
    int i = 0;
    for (const auto& row : expected) {
        ASSERT_EQ(actual.cols(), static_cast<int>(row.size()));
        int j = 0;
        for (long double v : row) {
            EXPECT_NEAR(actual.at(i, j), v, tolerance) << "element " << i << "," << j;
            ++j;
        }
        ++i;
    }
}

TEST(LongDoubleMatrix, InvertsInPlace) {
    Matrix identity{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The returned pointer is the argument itself, which shows the inversion happens in place.
    EXPECT_EQ(InvertMatrix(identity.get(), 3), identity.get());
    ExpectMatrixNear(identity, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0);

    Matrix m{{2, 1}, {1, 3}};
    InvertMatrix(m.get(), 2);
    // The determinant is 2·3 − 1·1 = 5, so the inverse is [[3, −1], [−1, 2]] / 5, giving 0.6,
    // −0.2, −0.2 and 0.4.
    ExpectMatrixNear(m, {{0.6L, -0.2L}, {-0.2L, 0.4L}}, 1e-18L);
}

TEST(LongDoubleMatrix, ZeroPivotGivesNonFiniteValues) {
    // Regular, but the first pivot is zero and no row is exchanged.
    Matrix m{{0, 1}, {1, 0}};
    InvertMatrix(m.get(), 2);
    bool nonFinite = false;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            nonFinite = nonFinite || !std::isfinite(m.at(i, j));
    EXPECT_TRUE(nonFinite);
}

long double Binomial(int n, int k) {
    long double r = 1;
    // Multiplies before dividing, so each step stays an integer: Binomial(4, 2) goes 1·3/1 = 3,
    // then 3·4/2 = 6.
    for (int i = 1; i <= k; ++i)
        r = r * (n - k + i) / i;
    return r;
}

TEST(LongDoubleMatrix, InvertsHilbertSevenInExtendedPrecision) {
    // The 7×7 Hilbert matrix has condition number 4.8e8, so the inverse's relative error is about
    // κ·ε: 3e-12 in 80-bit arithmetic, 4e-9 in 64-bit. 1e-10 tells the two apart with margin.
    const int n = 7;
    Matrix h(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            h.get()[i][j] = 1.0L / (i + j + 1);
    InvertMatrix(h.get(), n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            // Exact integer inverse of the Hilbert matrix.
            const long double c = Binomial(i + j - 2, i - 1);
            // For i = j = 1 and n = 7: c = 1 and the sign is +, so exact = 1 · C(7,6) · C(7,6) =
            // 49.
            const long double exact = ((i + j) % 2 ? -1 : 1) * (i + j - 1) * Binomial(n + i - 1, n - j) *
                                      Binomial(n + j - 1, n - i) * c * c;
            // Comparing the ratio makes the tolerance relative, since the exact entries differ by
            // many orders of magnitude.
            EXPECT_NEAR(h.at(i - 1, j - 1) / exact, 1, 1e-10L) << "element " << i << "," << j;
        }
}

TEST(LongDoubleMatrix, MultiplyAddSubtractTranspose) {
    Matrix a{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}};
    Matrix column{{1}, {-1}, {2}};
    // Each row dotted with (1, −1, 2): 1−2+6 = 5, 4−5+12 = 11, 7−8+20 = 19.
    Matrix product(MultiplyMatrix(a.get(), 3, 3, column.get(), 3, 1), 3, 1);
    ExpectMatrixNear(product, {{5}, {11}, {19}}, 0);

    Matrix wide{{1, 2, 3}, {4, 5, 6}};
    Matrix tall(TransposeMatrix(wide.get(), 2, 3), 3, 2);
    ExpectMatrixNear(tall, {{1, 4}, {2, 5}, {3, 6}}, 0);
    Matrix gram(MultiplyMatrix(wide.get(), 2, 3, tall.get(), 3, 2), 2, 2);
    // The row dot products: 1+4+9 = 14, 4+10+18 = 32, 16+25+36 = 77.
    ExpectMatrixNear(gram, {{14, 32}, {32, 77}}, 0);

    Matrix other{{0.5L, -2, 1}, {1, 1, 1}};
    Matrix sum(AddMatrix(wide.get(), 2, 3, other.get(), 2, 3), 2, 3);
    ExpectMatrixNear(sum, {{1.5L, 0, 4}, {5, 6, 7}}, 0);
    Matrix difference(SubtractMatrix(wide.get(), 2, 3, other.get(), 2, 3), 2, 3);
    ExpectMatrixNear(difference, {{0.5L, 4, 2}, {3, 4, 5}}, 0);
    ExpectMatrixNear(wide, {{1, 2, 3}, {4, 5, 6}}, 0); // operands unchanged
}

TEST(LongDoubleMatrix, InverseTimesMatrixIsIdentity) {
    // The normal-equation use: (AᵀA)⁻¹ · AᵀA.
    Matrix a{{1, 0.5L, 2}, {0, 1, -1}, {3, 1, 0}, {1, 1, 1}};
    Matrix at(TransposeMatrix(a.get(), 4, 3), 3, 4);
    Matrix n(MultiplyMatrix(at.get(), 3, 4, a.get(), 4, 3), 3, 3);
    // The product is built a second time because `InvertMatrix` overwrites its argument, and `n`
    // must stay intact for the check.
    Matrix inverse(MultiplyMatrix(at.get(), 3, 4, a.get(), 4, 3), 3, 3);
    InvertMatrix(inverse.get(), 3);
    Matrix check(MultiplyMatrix(inverse.get(), 3, 3, n.get(), 3, 3), 3, 3);
    ExpectMatrixNear(check, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1e-17L);
}

} // namespace
} // namespace varnel
