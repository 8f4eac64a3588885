#pragma once

// Base of everything on the display list. A display object is owned by its
// parent's child list; `parent` is a plain back pointer, cleared on removal.

#include "runtime/EventDispatcher.h"
#include "runtime/Geometry.h"

#include <cstdint>
#include <optional>

namespace rt {

class DisplayObjectContainer;
class Stage;

class DisplayObject : public EventDispatcher {
public:
    std::string className() const override { return "flash.display::DisplayObject"; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    double x() const { return matrix_.tx; }
    double y() const { return matrix_.ty; }
    void setX(double v);
    void setY(double v);
    double scaleX() const;
    double scaleY() const;
    void setScaleX(double v);
    void setScaleY(double v);
    bool visible() const { return visible_; }
    void setVisible(bool v);

    // The transform to the parent's coordinates.
    const Matrix& matrix() const { return matrix_; }
    void setMatrix(const Matrix& m);
    Matrix concatenatedMatrix() const;

    DisplayObjectContainer* parent() const { return parent_; }
    // The main timeline for an object on the display list, null for one off it.
    DisplayObject* root();
    Stage* stage();

    // Where the timeline placed it.
    uint16_t characterId() const { return characterId_; }
    int depth() const { return depth_; }

    // Whether a point in this object's own coordinates lies on its drawn area.
    virtual bool hitTestLocal(double x, double y) const;

    Value getMember(std::string_view name) override;
    void setMember(std::string_view name, const Value& value) override;
    bool hasMember(std::string_view name) const override;

protected:
    EventDispatcher* bubbleParent() const override;
    // Tells the stage this object is on, if any, that what it draws changed.
    void markDisplayChanged();

private:
    friend class DisplayObjectContainer;
    friend class MovieClip;

    std::string name_;
    Matrix matrix_;
    bool visible_ = true;
    DisplayObjectContainer* parent_ = nullptr;
    uint16_t characterId_ = 0;
    int depth_ = 0;
    // The timeline placement that made it, to tell whether it still stands
    // in a later frame and whether that frame moves it.
    bool timelinePlaced_ = false;
    std::optional<uint16_t> placedRatio_;
    Matrix placedMatrix_;
};

class InteractiveObject : public DisplayObject {
public:
    std::string className() const override { return "flash.display::InteractiveObject"; }
    bool mouseEnabled = true;
};

} // namespace rt
