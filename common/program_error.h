#pragma once

#include <QString>
#include <stdexcept>

namespace ErrorNumber {
// Numbers the user may see in a message; they follow the classic runtime numbering.
inline constexpr int DivisionByZero = 11;
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int FileNotFound = 53;
inline constexpr int InputPastEndOfFile = 62;
inline constexpr int BadFileNameOrNumber = 52;
inline constexpr int PathNotFound = 76;
inline constexpr int InvalidFileFormat = 321;
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int CancelError = 32755;
// The video panel's general failure (E_FAIL), kept as the signed value a message shows.
inline constexpr int GeneralFailure = static_cast<int>(0x80004005u);
} // namespace ErrorNumber

// A failure the program reports to the user: a number and a description that
// says what failed and where.
class ProgramError : public std::runtime_error {
public:
    ProgramError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number),
          description_(description) {}

    int Number() const { return number_; }
    const QString& Description() const { return description_; }

    // The file dialog's cancel, which is never reported.
    bool IsCancel() const { return number_ == ErrorNumber::CancelError; }

private:
    int number_;
    QString description_;
};

// The text a message box shows for a failure: its number, one blank, its description.
QString NumberAndDescription(const ProgramError& error);
