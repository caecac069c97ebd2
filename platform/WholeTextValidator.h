#pragma once
#include <QValidator>

class QLineEdit;

// A text box whose text goes to a file or the database holds whole characters only: a paste that
// its length limit cuts inside a character keeps the characters before it, never half of one.
class WholeTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// Gives the box a WholeTextValidator of its own.
void KeepWholeCharacters(QLineEdit *box);
