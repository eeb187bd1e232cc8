/*
 * Builds the dialog that shows an EDI check's findings in a read-only pane, one line per finding
 * and then a summary line, with a caption and buttons that depend on the purpose. With
 * BeforeWriting the caption gives the error count and asks whether to go on; "Write anyway"
 * accepts and "Cancel" rejects, so the caller's exec() result decides whether the file is written.
 * With Review the Write button is hidden and Close only rejects. Copy puts the shown text on the
 * clipboard.
 */
#include "EdiCheckUnit.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

T_EdiCheckForm::T_EdiCheckForm(const QString& fileName,
                               const std::vector<EdiCheck::Finding>& findings, Purpose purpose,
                               QWidget* parent)
    : QDialog(parent) {
    setObjectName("T_EdiCheckForm");
    setWindowTitle("EDI check - " + fileName);
    // The error count appears only in the BeforeWriting caption; Review picks its caption by
    // whether there are any findings at all.
    const int errors = EdiCheck::ErrorCount(findings);
    Caption = new QLabel(this);
    Caption->setObjectName("Caption");
    Caption->setText(purpose == BeforeWriting
                         ? QString::number(errors) +
                               " error(s) that a contest robot may reject. Write the file anyway?"
                         : (findings.empty() ? QString("No faults found in ") + fileName
                                             : "Findings for " + fileName));
    Findings = new QPlainTextEdit(this);
    Findings->setObjectName("Findings");
    Findings->setReadOnly(true);
    // No wrapping and the system's fixed-width font keep each finding on a single line.
    Findings->setLineWrapMode(QPlainTextEdit::NoWrap);
    Findings->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QStringList lines;
    for (const auto& f : findings)
        lines << EdiCheck::FindingLine(f);
    // The summary line is added even when there are no findings, so the pane is never blank.
    lines << EdiCheck::SummaryLine(findings);
    Findings->setPlainText(lines.join('\n'));

    Copy = new QPushButton("&Copy", this);
    Copy->setObjectName("Copy");
    Write = new QPushButton("&Write anyway", this);
    Write->setObjectName("Write");
    Write->setVisible(purpose == BeforeWriting);
    Close = new QPushButton(purpose == BeforeWriting ? "Cancel" : "Close", this);
    Close->setObjectName("Close");
    // As the default button, Close is what Enter triggers, so Enter cancels the write and does not
    // confirm it.
    Close->setDefault(true);
    connect(Copy, &QPushButton::clicked, this, &T_EdiCheckForm::copyToClipboard);
    connect(Write, &QPushButton::clicked, this, &QDialog::accept);
    connect(Close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Copy);
    buttons->addStretch();
    buttons->addWidget(Write);
    buttons->addWidget(Close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Caption);
    layout->addWidget(Findings);
    layout->addLayout(buttons);
    resize(720, 400);
}

QString T_EdiCheckForm::text() const {
    return Findings->toPlainText();
}

void T_EdiCheckForm::copyToClipboard() {
    // The join leaves no newline after the last line, so one is added here.
    QApplication::clipboard()->setText(text() + '\n');
}
