/*
 * The UTF-8 copy is made once, so what() returns a pointer that lives as long as the error.
 */
#include "data/StoreError.h"

namespace trasovnik {

StoreError::StoreError(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}

const char* StoreError::what() const noexcept
{
    return m_utf8.constData();
}

} // namespace trasovnik
