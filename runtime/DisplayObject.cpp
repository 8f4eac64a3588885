/*
 * Implements a display object's position, scale, visibility and by-name members on top of its
 * Matrix. x and y are the translation, and each scale is the length of one matrix column. Every
 * setter tells the stage through markDisplayChanged. root and stage walk the parent back pointers,
 * so both depend on the object being attached.
 */
#include "runtime/DisplayObject.h"

#include "runtime/DisplayObjectContainer.h"
#include "runtime/Stage.h"

#include <cmath>

namespace rt {

void DisplayObject::markDisplayChanged()
{
    if (Stage* s = stage())
        s->markChanged();
}

void DisplayObject::setX(double v)
{
    matrix_.tx = v;
    markDisplayChanged();
}

void DisplayObject::setY(double v)
{
    matrix_.ty = v;
    markDisplayChanged();
}

// The length of the first column: a=3, b=4 gives 5.
double DisplayObject::scaleX() const
{
    return std::hypot(matrix_.a, matrix_.b);
}
double DisplayObject::scaleY() const
{
    return std::hypot(matrix_.c, matrix_.d);
}

void DisplayObject::setScaleX(double v)
{
    // Multiplying both entries by v/s keeps the column's direction, so rotation survives: a=3, b=4
    // set to 10 becomes a=6, b=8. A zero column has no direction, so it is rebuilt unrotated.
    double s = scaleX();
    if (s == 0) {
        matrix_.a = v;
        matrix_.b = 0;
    } else {
        matrix_.a *= v / s;
        matrix_.b *= v / s;
    }
    markDisplayChanged();
}

void DisplayObject::setScaleY(double v)
{
    double s = scaleY();
    if (s == 0) {
        matrix_.c = 0;
        matrix_.d = v;
    } else {
        matrix_.c *= v / s;
        matrix_.d *= v / s;
    }
    markDisplayChanged();
}

void DisplayObject::setVisible(bool v)
{
    visible_ = v;
    markDisplayChanged();
}

void DisplayObject::setMatrix(const Matrix& m)
{
    matrix_ = m;
    markDisplayChanged();
}

Matrix DisplayObject::concatenatedMatrix() const
{
    // Applies the object's own matrix first, then each ancestor's outward, up to and including the
    // topmost one's.
    Matrix m = matrix_;
    for (const DisplayObject* p = parent_; p; p = p->parent_)
        m = m.then(p->matrix_);
    return m;
}

DisplayObject* DisplayObject::root()
{
    DisplayObject* o = this;
    // Stops at the object whose parent is the Stage; if the chain ends without a Stage, the object
    // is off the display list and gets null.
    while (o->parent_ && !dynamic_cast<Stage*>(o->parent_))
        o = o->parent_;
    return o->parent_ ? o : nullptr;
}

Stage* DisplayObject::stage()
{
    DisplayObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return dynamic_cast<Stage*>(o);
}

bool DisplayObject::hitTestLocal(double, double) const
{
    return false;
}

EventDispatcher* DisplayObject::bubbleParent() const
{
    return parent_;
}

// Scripts reach these by name as well (`root.ads.y = 1000`).
Value DisplayObject::getMember(std::string_view name)
{
    if (name == "x")
        return x();
    if (name == "y")
        return y();
    if (name == "name")
        return name_;
    return EventDispatcher::getMember(name);
}

void DisplayObject::setMember(std::string_view name, const Value& value)
{
    if (name == "x")
        return setX(value.toNumber());
    if (name == "y")
        return setY(value.toNumber());
    if (name == "name")
        return setName(value.toString());
    EventDispatcher::setMember(name, value);
}

bool DisplayObject::hasMember(std::string_view name) const
{
    return name == "x" || name == "y" || name == "name" || EventDispatcher::hasMember(name);
}

} // namespace rt
