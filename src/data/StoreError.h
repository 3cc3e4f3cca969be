#pragma once

#include <QString>

#include <exception>

namespace trasovnik {

// The one error type of the table store. Its text is Czech and is shown to the user as it
// stands, usually in brackets after the failing command's own message.
class StoreError : public std::exception
{
public:
    explicit StoreError(QString text);

    const QString& text() const noexcept { return m_text; }
    const char* what() const noexcept override;

private:
    QString m_text;
    QByteArray m_utf8;
};

// The user gave up a long command (an open) before it finished; nothing was changed, so it
// is not shown as a failure.
class StoreCancelled : public StoreError
{
public:
    using StoreError::StoreError;
};

} // namespace trasovnik
