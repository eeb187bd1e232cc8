#pragma once
#include <QValidator>

// Callsign fields are upper case whatever the keyboard gives; done in the validator so that
// the field changes (and its lookups run) once per key, and pasted text follows too.
class TUpperCase : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};
