#pragma once

#include <QString>

#include <utility>

namespace quillon {

// A new control with the object name that users' scripts and the tests know it by.
template<typename Widget, typename... Args> Widget* Named(const QString& name, Args&&... args)
{
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(name);
    return widget;
}

} // namespace quillon
