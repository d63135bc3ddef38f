/*
 * Shows a captured exception's text in the error-kind box by rethrowing it; anything not derived
 * from std::exception gets a fixed message instead.
 */
#include "formsupport/TopLevelHandler.h"

#include "platform/MessageBoxes.h"

#include <stdexcept>

namespace cardrel {

void showEscapedError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception &caught) {
        MessageBoxes::errorKind(QString::fromUtf8(caught.what()));
    } catch (...) {
        MessageBoxes::errorKind(QStringLiteral("An unexpected error occurred."));
    }
}

} // namespace cardrel
