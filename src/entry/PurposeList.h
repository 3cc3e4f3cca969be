#pragma once

#include <QStringList>

namespace trasovnik {

class Registry;

// The list of trip purposes offered in the trip form, kept in the settings section "Ucely".
namespace purposes {

// The purposes a new installation starts with, in this order.
QStringList defaults();

// The stored list; empty when none is stored or the count is damaged.
QStringList load(const Registry& registry);
// Replaces the stored list.
void save(Registry& registry, const QStringList& list);

} // namespace purposes

} // namespace trasovnik
