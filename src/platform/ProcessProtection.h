#pragma once

namespace cardrel {

// Keeps the decrypted records of this process from other programs: no core file is written, and
// other processes of the same user may neither attach a debugger nor read its memory through /proc.
// Called first thing by both programs; what the system refuses is left as it is.
void protectProcess() noexcept;

} // namespace cardrel
