#include "document/CommandGuard.h"

#include "data/StoreError.h"
#include "platform/Prompts.h"

#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace trasovnik {

QString unknownErrorText()
{
    return u"Nastala neočekávaná chyba."_s;
}

QString errorText(const std::exception& error)
{
    if (const auto* store = dynamic_cast<const StoreError*>(&error))
        return store->text().isEmpty() ? unknownErrorText() : store->text();
    const QString text = QString::fromUtf8(error.what());
    return text.isEmpty() ? unknownErrorText() : text;
}

namespace {

void show(Prompts& prompts, const QString& text) noexcept
{
    // A message box that fails in turn has nowhere left to go but the log.
    try {
        prompts.message(text);
    } catch (...) {
        qWarning("Trasovník: an error could not be shown: %s", qUtf8Printable(text));
    }
}

} // namespace

bool runCommand(Prompts& prompts, const std::function<void()>& command) noexcept
{
    try {
        command();
        return true;
    } catch (const StoreCancelled&) {
        // The user stopped it; nothing changed and nothing is to be told.
    } catch (const std::exception& error) {
        show(prompts, errorText(error));
    } catch (...) {
        show(prompts, unknownErrorText());
    }
    return false;
}

} // namespace trasovnik
