#pragma once

// Switching the leak checker off for a scope, where an error unwinds through Qt's event
// handling on purpose (the top-level handler's tests) and Qt's own clean-ups are skipped.

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {

#ifdef __SANITIZE_ADDRESS__
using NoLeakCheck = __lsan::ScopedDisabler;
#else
struct NoLeakCheck
{
    NoLeakCheck() {} // user-provided, so that an unused guard draws no warning
};
#endif

} // namespace testsupport
