#include "ChatUnit.h"

#include "platform/Prompter.h"
#include "platform/Speaker.h"
#include "settings/Options.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
// Short enough for a line to reach the other stations uncut with any sensible nickname.
constexpr int MaxMessage = ChatMaxLineBytes - 64;
// About three flashes of the caption and the task-bar button.
constexpr int FlashMs = 1500;
} // namespace

T_ChatForm::T_ChatForm(Clock& clock, Speaker& speaker, Prompter& prompter, quint16 port,
                       QWidget* parent)
    : QWidget(parent), speaker_(speaker), prompter_(prompter), endpoint_(clock, port) {
    setObjectName("ChatForm");
    setWindowTitle(Caption);
    flash = [](QWidget* w) { QApplication::alert(w, FlashMs); };
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setMaximumBlockCount(HistoryLines);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MessageEdit = new QLineEdit(this);
    MessageEdit->setObjectName("MessageEdit");
    MessageEdit->setMaxLength(MaxMessage);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Memo1);
    layout->addWidget(MessageEdit);
    setFocusProxy(MessageEdit);
    connect(MessageEdit, &QLineEdit::returnPressed, this, [this] {
        if (SendChatLine(MessageEdit->text())) MessageEdit->clear();
    });
    connect(&endpoint_, &ChatEndpoint::linesReceived, this, &T_ChatForm::linesReceived);
}

void T_ChatForm::Listen() {
    const QString why = endpoint_.listen();
    if (!why.isEmpty())
        Memo1->appendPlainText(QString("Chat port %1: %2").arg(endpoint_.port()).arg(why));
}

void T_ChatForm::ApplyOptions(const Options& options, const QString& band) {
    broadcast_ = options.chatBroadcast(LocalBroadcastAddress());
    autoNickname_ = options.autoNickname;
    nickname_ = options.chatNickname(band);
    sound_ = options.messageSound;
}

void T_ChatForm::AssignNickname(const QString& band) {
    if (autoNickname_ && !band.isEmpty()) nickname_ = band;
}

bool T_ChatForm::SendChatLine(const QString& message) {
    const QString why = endpoint_.send(broadcast_, nickname_, message);
    if (why.isEmpty()) return true;
    prompter_.showMessage(why);
    return false;
}

void T_ChatForm::linesReceived(const QStringList& lines) {
    // One append per turn: the history lays itself out once, not once per line.
    Memo1->appendPlainText(lines.join('\n'));
    // One alert and one beep for what came in one turn: a burst must not queue seconds of beeps.
    QWidget* host = window();
    if (!host->isActiveWindow()) flash(host);
    if (sound_) speaker_.tone(NewMessageHz, NewMessageMs);
}
