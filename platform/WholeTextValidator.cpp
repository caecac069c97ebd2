/*
 * Repairs a line edit's text in place rather than refusing it, so the answer is Acceptable for
 * every input.
 */
#include "platform/WholeTextValidator.h"

#include <QLineEdit>

#include "core/WholeCharacters.h"

QValidator::State WholeTextValidator::validate(QString &input, int &pos) const
{
    const QString whole = WithoutHalfCharacters(input);
    if (whole.size() != input.size()) {
        // the cursor keeps its place among the characters that stay
        pos -= int(input.left(pos).size() - WithoutHalfCharacters(input.left(pos)).size());
        input = whole;
    }
    return Acceptable;
}

void KeepWholeCharacters(QLineEdit *box)
{
    // The box, as parent, deletes the validator; setValidator alone takes no ownership.
    box->setValidator(new WholeTextValidator(box));
}
