/*
 * Edits one country-table record in a modal dialog. execute fills the fields, keeps the caller's
 * check only while exec runs, and returns the typed record or nothing when cancelled. OK calls the
 * check on record() and accepts only when it returns an empty text; otherwise the message is shown
 * and the typing stays. record() turns each field into one trimmed line and puts the prefix in
 * capitals.
 */
#include "PrefixUnit.h"

#include "platform/Platform.h"
#include "platform/Prompter.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
// What a pasted text may bring that the table's line cannot hold.
QString oneLine(const QString& text) {
    // Each run of tabs, carriage returns and line feeds becomes one space, so "OK1\r\nX" becomes
    // "OK1 X", and the result is then trimmed. The expression is static, so it is compiled only
    // once.
    static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n]+"));
    return QString(text).replace(breaks, QStringLiteral(" ")).trimmed();
}
} // namespace

T_PrefixEditor::T_PrefixEditor(QWidget* parent) : QDialog(parent) {
    setObjectName("PrefixEditor");
    setModal(true);
    Edit_Prefix = new QLineEdit(this);
    Edit_Prefix->setObjectName("Edit_Prefix");
    Edit_Prefix->setMaxLength(10);
    // Calls are written in capitals and prefixes compare exactly: typed letters go up.
    connect(Edit_Prefix, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires only for the user's typing and not for setText, so the setText below
        // does not trigger this handler again. Text already in capitals is left untouched.
        if (text == text.toUpper()) return;
        const int caret = Edit_Prefix->cursorPosition();
        Edit_Prefix->setText(text.toUpper());
        // setText moves the caret to the end, so it is put back where the typing was.
        Edit_Prefix->setCursorPosition(caret);
    });
    Edit_BasePrefix = new QLineEdit(this);
    Edit_BasePrefix->setObjectName("Edit_BasePrefix");
    Edit_BasePrefix->setMaxLength(10);
    CheckBox_IARU = new QCheckBox("IARU approved", this);
    CheckBox_IARU->setObjectName("CheckBox_IARU");
    Edit_Country = new QLineEdit(this);
    Edit_Country->setObjectName("Edit_Country");
    Button_OK = new QPushButton("OK", this);
    Button_OK->setObjectName("Button_OK");
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton("Cancel", this);
    Button_Cancel->setObjectName("Button_Cancel");

    auto* form = new QFormLayout;
    form->addRow("Prefix:", Edit_Prefix);
    form->addRow("Base prefix:", Edit_BasePrefix);
    form->addRow("", CheckBox_IARU);
    form->addRow("Country:", Edit_Country);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(Button_OK, &QPushButton::clicked, this, &T_PrefixEditor::okClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CountryRecord T_PrefixEditor::record() const {
    // The prefix is put in capitals here too, because initial text set by execute does not pass
    // through the textEdited handler.
    return {oneLine(Edit_Prefix->text()).toUpper(), oneLine(Edit_BasePrefix->text()),
            CheckBox_IARU->isChecked(), oneLine(Edit_Country->text())};
}

std::optional<CountryRecord>
T_PrefixEditor::execute(const QString& caption, const CountryRecord& initial,
                        const std::function<QString(const CountryRecord&)>& check) {
    setWindowTitle(caption);
    Edit_Prefix->setText(initial.prefix);
    Edit_BasePrefix->setText(initial.basePrefix);
    CheckBox_IARU->setChecked(initial.iaruApproved);
    Edit_Country->setText(initial.country);
    Edit_Prefix->setFocus();
    // The prefix is selected so that typing replaces it.
    Edit_Prefix->selectAll();
    check_ = check;
    const bool ok = exec() == QDialog::Accepted;
    // check_ is cleared once the dialog closes, so a later OK outside execute accepts without a
    // check.
    check_ = nullptr;
    // Cancel, Escape and closing the window all end as rejected and give no record.
    if (!ok) return std::nullopt;
    return record();
}

void T_PrefixEditor::okClick() {
    // With no check, the record is always accepted.
    const QString problem = check_ ? check_(record()) : QString();
    if (!problem.isEmpty()) {
        Platform::prompter().showMessage(problem);
        return;
    }
    accept();
}
