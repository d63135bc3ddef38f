/*
 * Clears the dumpable flag and sets both core-file limits to zero, ignoring any failures.
 */
#include "platform/ProcessProtection.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace cardrel {

void protectProcess() noexcept
{
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const rlimit noCore { 0, 0 };
    ::setrlimit(RLIMIT_CORE, &noCore);
}

} // namespace cardrel
