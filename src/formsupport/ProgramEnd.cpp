#include "formsupport/ProgramEnd.h"

namespace cardrel {

void ProgramEnd::request(int status)
{
    // The first request wins: a later step on the way out must not change why the program ended.
    if (m_requested)
        return;
    m_requested = true;
    m_status = status;
}

} // namespace cardrel
