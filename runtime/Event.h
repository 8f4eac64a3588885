/*
 * Defines the events passed to listeners. Each has a type string and a bubbling flag fixed at
 * construction, while the dispatcher fills in target and currentTarget as it runs. Subclasses add
 * pointer coordinates, a timer event and a location change whose default action a listener can
 * prevent.
 */
#pragma once

// Events of the platform. `target` is the object the event was dispatched
// to (for pointer events the object hit); `currentTarget` the object whose
// listener is running.

#include "runtime/Object.h"

#include <string>

namespace rt {

class Event : public Object {
public:
    static constexpr const char* COMPLETE = "complete";

    explicit Event(std::string type, bool bubbles = false)
        : type_(std::move(type))
        , bubbles_(bubbles)
    {
    }
    std::string className() const override { return "flash.events::Event"; }

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    Object* target() const { return target_; }
    Object* currentTarget() const { return currentTarget_; }

    void setTarget(Object* t) { target_ = t; }
    void setCurrentTarget(Object* t) { currentTarget_ = t; }

private:
    std::string type_;
    bool bubbles_;
    // Plain pointers set by EventDispatcher::dispatchEvent; they own nothing and are null until
    // the event is dispatched.
    Object* target_ = nullptr;
    Object* currentTarget_ = nullptr;
};

class MouseEvent : public Event {
public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";

    // Pointer events always bubble, so a click reaches the listeners of every ancestor of the
    // object hit.
    MouseEvent(std::string type, double stageX, double stageY)
        : Event(std::move(type), true)
        , stageX(stageX)
        , stageY(stageY)
    {
    }
    std::string className() const override { return "flash.events::MouseEvent"; }

    double stageX, stageY;
};

class TimerEvent : public Event {
public:
    static constexpr const char* TIMER = "timer";

    explicit TimerEvent(std::string type)
        : Event(std::move(type))
    {
    }
    std::string className() const override { return "flash.events::TimerEvent"; }
};

class LocationChangeEvent : public Event {
public:
    static constexpr const char* LOCATION_CHANGING = "locationChanging";

    LocationChangeEvent(std::string type, std::string location)
        : Event(std::move(type))
        , location(std::move(location))
    {
    }
    std::string className() const override { return "flash.events::LocationChangeEvent"; }

    // dispatchEvent reads this flag after all listeners have run and returns false when it is set.
    void preventDefault() { prevented_ = true; }
    bool isDefaultPrevented() const { return prevented_; }

    std::string location;

private:
    bool prevented_ = false;
};

} // namespace rt
