#pragma once

// Finding a control of a dialog or window by its object name.

#include <QObject>
#include <QString>
#include <QTest>

#include <source_location>

namespace testsupport {

// The child of parent of type T with this object name. When there is none, the running test
// fails at the caller's line, naming the child, and nullptr comes back; a test that goes on
// to use the result stops there, so the failure is never silent.
template <typename T>
T* child(const QObject& parent, const QString& name,
         std::source_location where = std::source_location::current())
{
    T* found = parent.findChild<T*>(name);
    if (!found) {
        const QByteArray message = "no " + QByteArray(T::staticMetaObject.className()) +
                                   " named \"" + name.toUtf8() + "\" in " +
                                   QByteArray(parent.metaObject()->className());
        QTest::qFail(message.constData(), where.file_name(), int(where.line()));
    }
    return found;
}

} // namespace testsupport
