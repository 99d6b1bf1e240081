#pragma once

#include "common/program_error.h"

#include <QMessageBox>
#include <functional>
#include <initializer_list>
#include <optional>

class QWidget;

// The program's three ways of handling a failing step. Every handler uses one
// of them; nothing else catches ProgramError.

// Every step runs on its own; a failing step is skipped silently.
void eachStep(std::initializer_list<std::function<void()>> steps);

// The first failing step ends the work quietly. Returns the failure, if any.
std::optional<ProgramError> untilFailure(const std::function<void()>& work);

// One trap: the first failure ends the work and is shown in a message box with
// the given title and icon (a cancelled file dialog is never shown). Returns
// true when the work ran to its end.
bool trapWithMessage(QWidget* parent, const QString& title, QMessageBox::Icon icon,
                     const std::function<void()>& work);

// Turns any exception that escaped a step into a ProgramError, so that a
// standard library failure is reported like the program's own ones, and
// anything else thrown as the general failure.
ProgramError asProgramError(std::exception_ptr error);
