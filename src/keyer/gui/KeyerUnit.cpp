/*
 * Macro captions and the keyer settings dialog, which holds one upper-casing CW line edit and one
 * voice-file line with a browse button per message slot, on two tabs, and moves them in and out as
 * a KeyerMessages value. A double-clicked caption emits its macro, which InsertAutoText appends to
 * whichever CW box holds the dialog's focus. The caption's hover underline uses the same check, so
 * it is underlined exactly when a double click would insert.
 */
#include "KeyerUnit.h"

#include "platform/FileChooser.h"
#include "platform/Platform.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TMacroLabel::TMacroLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

QString TMacroLabel::macro() const {
    const QString t = text();
    const qsizetype space = t.indexOf(' ');
    // Without a space the whole caption is the macro.
    return space < 0 ? t : t.left(space + 1);
}

void TMacroLabel::mouseDoubleClickEvent(QMouseEvent*) {
    emit insert(macro());
}

void TMacroLabel::enterEvent(QEnterEvent*) {
    // Null when the label sits in another window, which leaves the caption plain.
    auto* form = qobject_cast<T_Keyer*>(window());
    QFont f = font();
    f.setUnderline(form && form->activeMessageBox());
    setFont(f);
}

void TMacroLabel::leaveEvent(QEvent*) {
    QFont f = font();
    f.setUnderline(false);
    setFont(f);
}

T_Keyer::T_Keyer(QWidget* parent) : QDialog(parent) {
    setObjectName("T_Keyer");
    setWindowTitle("Keyer settings");
    Pages = new QTabWidget(this);

    // The pages are created without a parent; addTab takes them over.
    auto* cwPage = new QWidget;
    auto* cw = new QGridLayout(cwPage);
    auto* ssbPage = new QWidget;
    auto* ssb = new QGridLayout(ssbPage);
    for (int i = 0; i < KeyerMessages::Count; ++i) {
        const QString n = QString::number(i + 1);
        F[i] = new QLineEdit(cwPage);
        F[i]->setObjectName("F" + n);
        F[i]->setMinimumWidth(320);
        // Upper case only, as the keyer sends it.
        connect(F[i], &QLineEdit::textEdited, F[i], [box = F[i]](const QString& text) {
            // Already upper-case text is left alone; otherwise setText moves the caret to the end,
            // so it is put back. textEdited fires only for user edits, so this setText does not
            // re-enter.
            if (text == text.toUpper()) return;
            const int caret = box->cursorPosition();
            box->setText(text.toUpper());
            box->setCursorPosition(caret);
        });
        cw->addWidget(new QLabel("F" + n + ":", cwPage), i, 0);
        cw->addWidget(F[i], i, 1);

        FS[i] = new QLineEdit(ssbPage);
        FS[i]->setObjectName("F" + n + "S");
        auto* browse = new QPushButton("...", ssbPage);
        browse->setObjectName("Browse" + n);
        connect(browse, &QPushButton::clicked, this, [this, i] {
            FileDialogRequest r;
            r.title = "Voice message";
            r.filter = "Wave files|*.wav";
            r.defaultExt = "wav";
            // The current path is read at click time, so the chooser opens on it; a cancelled
            // choice leaves the box unchanged.
            r.fileName = FS[i]->text();
            if (auto path = Platform::files().openFile(r)) FS[i]->setText(*path);
        });
        ssb->addWidget(new QLabel("F" + n + ":", ssbPage), i, 0);
        ssb->addWidget(FS[i], i, 1);
        ssb->addWidget(browse, i, 2);
    }
    const char* macros[] = {
        "$M - my call", "$C - ur call", "$H - GA (12-18 GMT),\nGE (18-24 GMT),\nGM (00-12 GMT)",
        "$R - RSTsent", "$N - NRsent",  "$U - my UL"};
    auto* labels = new QVBoxLayout;
    for (const char* m : macros) {
        auto* label = new TMacroLabel(m, cwPage);
        // The name comes from the macro: "$M " trims to "$M" and drops the "$", giving "MacroM".
        label->setObjectName("Macro" + label->macro().trimmed().mid(1));
        connect(label, &TMacroLabel::insert, this, &T_Keyer::InsertAutoText);
        labels->addWidget(label);
        MacroLabels.push_back(label);
    }
    labels->addStretch();
    // One column of captions spans all message rows beside the CW boxes.
    cw->addLayout(labels, 0, 2, KeyerMessages::Count, 1);
    Pages->addTab(cwPage, "CW messages");
    Pages->addTab(ssbPage, "SSB messages");

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages);
    layout->addWidget(buttons);
    setMessages(KeyerMessages::Defaults());
}

KeyerMessages T_Keyer::messages() const {
    KeyerMessages m;
    for (int i = 0; i < KeyerMessages::Count; ++i) {
        m.cw[i] = F[i]->text();
        m.voice[i] = FS[i]->text();
    }
    return m;
}

void T_Keyer::setMessages(const KeyerMessages& m) {
    for (int i = 0; i < KeyerMessages::Count; ++i) {
        F[i]->setText(m.cw[i]);
        FS[i]->setText(m.voice[i]);
    }
}

QString T_Keyer::cwMessage(int index) const {
    // index must be 0..Count-1; it is not checked here.
    return F[index]->text();
}

void T_Keyer::setCwMessage(int index, const QString& text) {
    F[index]->setText(text);
}

QString T_Keyer::voiceFile(int index) const {
    return FS[index]->text();
}

QLineEdit* T_Keyer::activeMessageBox() const {
    // Only CW boxes are searched, so focus in a voice-file box yields null.
    for (QLineEdit* box : F)
        if (box == focusWidget()) return box;
    return nullptr;
}

void T_Keyer::InsertAutoText(const QString& macro) {
    QLineEdit* box = activeMessageBox();
    if (!box) return;
    // The macro goes at the end whatever the caret, e.g. "CQ " plus "$M " gives "CQ $M ", and the
    // caret follows it.
    box->setText(box->text() + macro);
    box->setCursorPosition(int(box->text().size()));
}
