/*
 * Supplies the small inline vector, matrix and box arithmetic that the collision code is written
 * in. Matrices are stored as two columns, so b2Mul combines the columns and b2MulT takes dot
 * products with them. For a rotation matrix the transpose is the inverse, which makes b2Mul the
 * way from a local frame to the world and b2MulT the way back.
 */
#ifndef VORN_PHYSICS_B2MATH_H
#define VORN_PHYSICS_B2MATH_H

#include <cmath>

#include "vorn/physics/box2d/Source/Common/b2Settings.h"

namespace vorn {
namespace physics {

// False for NaN as well as for both infinities.
inline bool b2IsValid(float x)
{
    return std::isfinite(x);
}

struct b2PhysVec2
{
    b2PhysVec2() : x(0.0f), y(0.0f) {}
    b2PhysVec2(float x_, float y_) : x(x_), y(y_) {}

    void SetZero() { x = 0.0f; y = 0.0f; }
    void Set(float x_, float y_) { x = x_; y = y_; }

    b2PhysVec2 operator-() const { return b2PhysVec2(-x, -y); }
    void operator+=(const b2PhysVec2& v) { x += v.x; y += v.y; }
    void operator-=(const b2PhysVec2& v) { x -= v.x; y -= v.y; }
    void operator*=(float a) { x *= a; y *= a; }

    float Length() const { return std::sqrt(x * x + y * y); }

    // Makes the vector unit length and returns its former length; a vector
    // too short to have a direction is left alone and 0 is returned.
    float Normalize()
    {
        float length = Length();
        if (length < FLT_EPSILON_B2)
            return 0.0f;
        float invLength = 1.0f / length;
        x *= invLength;
        y *= invLength;
        return length;
    }

    bool IsValid() const { return b2IsValid(x) && b2IsValid(y); }

    float x, y;
};

struct b2PhysMat22
{
    // The columns clear themselves, so a default matrix is all zero and not the identity.
    b2PhysMat22() {}
    b2PhysMat22(const b2PhysVec2& c1, const b2PhysVec2& c2) : col1(c1), col2(c2) {}
    explicit b2PhysMat22(float angle) { Set(angle); }

    void Set(const b2PhysVec2& c1, const b2PhysVec2& c2) { col1 = c1; col2 = c2; }

    // Builds a counter-clockwise rotation for a positive angle in radians: a quarter turn takes
    // (1,0) to (0,1).
    void Set(float angle)
    {
        float c = std::cos(angle), s = std::sin(angle);
        col1.x = c; col2.x = -s;
        col1.y = s; col2.y = c;
    }

    void SetIdentity()
    {
        col1.x = 1.0f; col2.x = 0.0f;
        col1.y = 0.0f; col2.y = 1.0f;
    }

    void SetZero()
    {
        col1.SetZero();
        col2.SetZero();
    }

    b2PhysMat22 Invert() const
    {
        float a = col1.x, b = col2.x, c = col1.y, d = col2.y;
        // Holds the reciprocal of the determinant, so the matrix must not be singular.
        float det = 1.0f / (a * d - b * c);
        b2PhysMat22 inverse;
        inverse.col1.x = det * d;  inverse.col2.x = -det * b;
        inverse.col1.y = -det * c; inverse.col2.y = det * a;
        return inverse;
    }

    // Solves M * x = b; the caller guarantees M is not singular.
    b2PhysVec2 Solve(const b2PhysVec2& b) const
    {
        float a11 = col1.x, a12 = col2.x, a21 = col1.y, a22 = col2.y;
        // Cramer's rule, with det again the reciprocal. For columns (2,0) and (0,4) and b = (2,8),
        // det is 1/8 and the result (1,2).
        float det = 1.0f / (a11 * a22 - a12 * a21);
        return b2PhysVec2(det * (a22 * b.x - a12 * b.y), det * (a11 * b.y - a21 * b.x));
    }

    b2PhysVec2 col1, col2;
};

struct b2PhysAABB
{
    bool IsValid() const;

    b2PhysVec2 minVertex, maxVertex;
};

inline float b2Dot(const b2PhysVec2& a, const b2PhysVec2& b) { return a.x * b.x + a.y * b.y; }
// Positive when b lies counter-clockwise from a, zero when they are parallel; inside tests on
// polygon edges rest on this sign.
inline float b2Cross(const b2PhysVec2& a, const b2PhysVec2& b) { return a.x * b.y - a.y * b.x; }
// The order of the arguments picks the side: with s = 1 this form turns (1,0) clockwise to (0,-1),
// and the next one turns it counter-clockwise to (0,1).
inline b2PhysVec2 b2Cross(const b2PhysVec2& a, float s) { return b2PhysVec2(s * a.y, -s * a.x); }
inline b2PhysVec2 b2Cross(float s, const b2PhysVec2& a) { return b2PhysVec2(-s * a.y, s * a.x); }

inline b2PhysVec2 b2Mul(const b2PhysMat22& A, const b2PhysVec2& v)
{
    return b2PhysVec2(A.col1.x * v.x + A.col2.x * v.y, A.col1.y * v.x + A.col2.y * v.y);
}

// Multiplies by the transpose, which undoes b2Mul only when A is a pure rotation.
inline b2PhysVec2 b2MulT(const b2PhysMat22& A, const b2PhysVec2& v)
{
    return b2PhysVec2(b2Dot(v, A.col1), b2Dot(v, A.col2));
}

inline b2PhysVec2 operator+(const b2PhysVec2& a, const b2PhysVec2& b) { return b2PhysVec2(a.x + b.x, a.y + b.y); }
inline b2PhysVec2 operator-(const b2PhysVec2& a, const b2PhysVec2& b) { return b2PhysVec2(a.x - b.x, a.y - b.y); }
inline b2PhysVec2 operator*(float s, const b2PhysVec2& a) { return b2PhysVec2(s * a.x, s * a.y); }
// Exact comparison without tolerance, so values that differ by rounding are unequal.
inline bool operator==(const b2PhysVec2& a, const b2PhysVec2& b) { return a.x == b.x && a.y == b.y; }

inline b2PhysMat22 operator+(const b2PhysMat22& A, const b2PhysMat22& B)
{
    return b2PhysMat22(A.col1 + B.col1, A.col2 + B.col2);
}

// The product applies B first and then A.
inline b2PhysMat22 b2Mul(const b2PhysMat22& A, const b2PhysMat22& B)
{
    return b2PhysMat22(b2Mul(A, B.col1), b2Mul(A, B.col2));
}

inline float b2Abs(float a) { return a > 0.0f ? a : -a; }
inline b2PhysVec2 b2Abs(const b2PhysVec2& a) { return b2PhysVec2(b2Abs(a.x), b2Abs(a.y)); }
// Takes the absolute value of each element; this is not a determinant.
inline b2PhysMat22 b2Abs(const b2PhysMat22& A) { return b2PhysMat22(b2Abs(A.col1), b2Abs(A.col2)); }

inline float b2Min(float a, float b) { return a < b ? a : b; }
inline float b2Max(float a, float b) { return a > b ? a : b; }
inline int32 b2Max(int32 a, int32 b) { return a > b ? a : b; }
// The lower bound is applied last, so it wins if low is greater than high.
inline float b2Clamp(float a, float low, float high) { return b2Max(low, b2Min(a, high)); }

inline b2PhysVec2 b2Min(const b2PhysVec2& a, const b2PhysVec2& b)
{
    return b2PhysVec2(b2Min(a.x, b.x), b2Min(a.y, b.y));
}

inline b2PhysVec2 b2Max(const b2PhysVec2& a, const b2PhysVec2& b)
{
    return b2PhysVec2(b2Max(a.x, b.x), b2Max(a.y, b.y));
}

inline b2PhysVec2 b2Clamp(const b2PhysVec2& a, const b2PhysVec2& low, const b2PhysVec2& high)
{
    return b2Max(low, b2Min(a, high));
}

// A box of zero width or height is valid. An inverted box fails the sign test, and the corner
// checks reject infinite values.
inline bool b2PhysAABB::IsValid() const
{
    b2PhysVec2 d = maxVertex - minVertex;
    return d.x >= 0.0f && d.y >= 0.0f && minVertex.IsValid() && maxVertex.IsValid();
}

} // namespace physics
} // namespace vorn

#endif
