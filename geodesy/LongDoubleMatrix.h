// Small dense matrices of extended-precision values.
//
// A matrix of r rows and c columns is an array of r row pointers, each row an array of c values,
// both allocated with new[]; the sizes travel beside the matrix. Whoever receives a new matrix
// frees it with FreeMatrix and its row count. No routine checks dimensions.
#pragma once

namespace varnel {

// A rows × cols matrix of zeros.
long double** NewMatrix(int rows, int cols);

// Frees each of the `rows` rows, then the array of rows. A null matrix is ignored.
void FreeMatrix(long double** m, int rows);

// Inverts the n × n matrix in place by Gauss-Jordan elimination without pivoting and returns it.
// A zero pivot (singular, or regular but needing a row exchange) fills the matrix with infinities
// and NaN; a nearly singular one gives an inaccurate inverse.
long double** InvertMatrix(long double** m, int n);

// New rowsA × colsB matrix A·B, each element summed over j = 0 … rowsB − 1 in that order
// (colsA is not read; it must equal rowsB).
long double** MultiplyMatrix(long double** a, int rowsA, int colsA, long double** b, int rowsB, int colsB);

// New rows × cols matrices A + B and A − B (B of the same shape).
long double** AddMatrix(long double** a, int rows, int cols, long double** b, int rowsB, int colsB);
long double** SubtractMatrix(long double** a, int rows, int cols, long double** b, int rowsB, int colsB);

// New cols × rows matrix Aᵀ.
long double** TransposeMatrix(long double** a, int rows, int cols);

} // namespace varnel
