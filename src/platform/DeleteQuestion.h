#pragma once

#include <QString>

namespace trasovnik {

// The question every list and grid asks before it deletes the current record.
inline QString deleteRecordQuestion()
{
    return QStringLiteral("Smazat záznam?");
}

} // namespace trasovnik
