#pragma once

// Plain geometry in stage pixels.

#include <cmath>

namespace rt {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// [a c tx; b d ty]: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    Matrix then(const Matrix& outer) const
    {
        return { outer.a * a + outer.c * b, outer.b * a + outer.d * b, outer.a * c + outer.c * d,
            outer.b * c + outer.d * d, outer.a * tx + outer.c * ty + outer.tx,
            outer.b * tx + outer.d * ty + outer.ty };
    }
    Matrix inverted() const
    {
        double det = a * d - b * c;
        if (det == 0)
            return { 0, 0, 0, 0, 0, 0 };
        Matrix m { d / det, -b / det, -c / det, a / det, 0, 0 };
        m.tx = -(m.a * tx + m.c * ty);
        m.ty = -(m.b * tx + m.d * ty);
        return m;
    }
    bool operator==(const Matrix&) const = default;
};

// The platform's Rectangle: a plain value.
struct Rectangle {
    double x = 0, y = 0, width = 0, height = 0;

    bool contains(double px, double py) const
    {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    bool operator==(const Rectangle&) const = default;
};

} // namespace rt
