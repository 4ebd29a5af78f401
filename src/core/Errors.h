#pragma once

#include <QCoreApplication>
#include <QString>
#include <exception>
#include <string>

namespace tavo {

// Base of every error the program shows to the user. Each kind carries its German message and
// its name (the name appears only in the failed-start box).
class TavoError : public std::exception {
public:
    explicit TavoError(QString message)
        : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const QString& message() const noexcept { return message_; }
    virtual const char* kindName() const noexcept = 0;
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

#define TAVO_ERROR_KIND(Name)                                                                      \
    class Name : public TavoError {                                                                \
    public:                                                                                        \
        using TavoError::TavoError;                                                                \
        const char* kindName() const noexcept override { return #Name; }                           \
    }

TAVO_ERROR_KIND(EConvertError);   // a typed text is not a number
TAVO_ERROR_KIND(EInOutError);     // writing an export file failed
TAVO_ERROR_KIND(EMCIDeviceError); // the film device failed or no film is open
TAVO_ERROR_KIND(EZeroDivide);     // floating-point division by zero
TAVO_ERROR_KIND(EInvalidOp);      // floating-point 0 / 0 and other invalid operations
TAVO_ERROR_KIND(EOverflow);       // floating-point overflow
TAVO_ERROR_KIND(EMeasureError);   // a picture's time or a place cannot be measured

#undef TAVO_ERROR_KIND

namespace messages {
inline QString zeroDivide() {
    return QCoreApplication::translate("tavo::Errors", "Gleitkommadivision durch Null");
}
inline QString invalidOp() {
    return QCoreApplication::translate("tavo::Errors", "Ungültige Gleitkommaoperation");
}
inline QString overflow() {
    return QCoreApplication::translate("tavo::Errors", "Gleitkommaüberlauf");
}
inline QString noDevice() {
    return QCoreApplication::translate("tavo::Errors", "Kein MCI-Gerät geöffnet");
}
inline QString unknownDeviceError() {
    return QCoreApplication::translate("tavo::Errors", "Unbekannter Fehler-Code");
}
} // namespace messages

// The text the error display shows for a message: a "." is appended when the message is not
// empty and its last character's code lies above that of "." (a letter, digit, ":" or "?"),
// but not after ".", "!", ")", a quote, a comma, "-" or a blank.
QString errorDisplayText(const QString& message);

} // namespace tavo
