// SPDX-License-Identifier: MIT
// The framework's exceptions beside the file errors (FileException.h): the base that may carry
// its own text, and the one for an operation on something that is not there.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

class CException : public std::exception {
public:
    // Puts the exception's text into `text` and returns true; returns false (and
    // leaves `text` alone) when the exception has no text of its own.
    virtual bool GetErrorMessage(std::string& text) const {
        (void)text;
        return false;
    }
    const char* what() const noexcept override { return "CException"; }
};

// Raised when a step of a field exchange names a control id that the dialog has no field for.
class CNotSupportedException : public std::logic_error {
public:
    explicit CNotSupportedException(int controlId)
        : std::logic_error("no field with control id " + std::to_string(controlId)), m_controlId(controlId) {}
    int controlId() const { return m_controlId; }

private:
    int m_controlId;
};
