#pragma once

#include <QString>

#include <utility>

namespace trasovnik {

// A new widget (or action) with the object name by which the application and the tests find
// it; the remaining arguments go to its constructor.
template <typename W, typename... Args> W* named(const QString& name, Args&&... args)
{
    auto* object = new W(std::forward<Args>(args)...);
    object->setObjectName(name);
    return object;
}

} // namespace trasovnik
