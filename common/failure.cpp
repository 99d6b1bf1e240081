/*
 * Builds the program's ways of handling failing work on catch-all handlers. Work that throws is
 * caught, and the exception is turned into a ProgramError by asProgramError, then either skipped,
 * returned or shown in a message box, where a cancel is never shown.
 */
#include "common/failure.h"

#include "common/message_box.h"

#include <new>

// Number, a space, then the description; 7 gives "7 Out of memory".
QString NumberAndDescription(const ProgramError& error) {
    return QString::number(error.Number()) + " " + error.Description();
}

// ProgramError is caught first so the program's own errors keep their number. bad_alloc and
// out_of_range come before std::exception because both derive from it and would otherwise become
// InvalidProcedureCall.
ProgramError asProgramError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ProgramError& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return ProgramError(7, "Out of memory");
    } catch (const std::out_of_range& e) {
        return ProgramError(ErrorNumber::SubscriptOutOfRange,
                            QString("Subscript out of range (%1)").arg(e.what()));
    } catch (const std::exception& e) {
        return ProgramError(ErrorNumber::InvalidProcedureCall, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // A library may throw anything; it must still end only the work it broke.
        return ProgramError(ErrorNumber::GeneralFailure, "Unspecified failure");
    }
}

void eachStep(std::initializer_list<std::function<void()>> steps) {
    for (const auto& step : steps) {
        try {
            step();
        } catch (...) {
            // A failing step is skipped; the next one runs.
        }
    }
}

// Any exception is caught, not only ProgramError, so a library failure also ends just this work
// and comes back as a value.
std::optional<ProgramError> untilFailure(const std::function<void()>& work) {
    try {
        work();
        return std::nullopt;
    } catch (...) {
        return asProgramError(std::current_exception());
    }
}

bool trapWithMessage(QWidget* parent, const QString& title, QMessageBox::Icon icon,
                     const std::function<void()>& work) {
    auto failure = untilFailure(work);
    if (!failure)
        return true;
    // A cancel still ends the work and returns false, only without a message.
    if (!failure->IsCancel())
        showMessage(parent, title, failure->Description(), icon);
    return false;
}
