#pragma once
#include "cluster/ChatEndpoint.h"

#include <QWidget>
#include <functional>

class Clock;
class Prompter;
class QLineEdit;
class QPlainTextEdit;
class Speaker;
struct Options;

// "Chat Window": the lines of the stations of the group, and a field to send one. It listens
// from start-up to the end, shown or not; a station's own lines come back like every other's.
class T_ChatForm : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* Caption = "Chat Window";
    // Lines kept in the history; older ones go. With ChatMaxLineBytes per line the history stays
    // under a megabyte, whatever the network sends.
    static constexpr int HistoryLines = 1000;
    static constexpr int NewMessageHz = 1100;
    static constexpr int NewMessageMs = 30;

    T_ChatForm(Clock& clock, Speaker& speaker, Prompter& prompter,
               quint16 port = ChatEndpoint::Port, QWidget* parent = nullptr);

    // Binds the chat port; a failure is written into the history.
    void Listen();
    // Broadcast address, nickname and the sound from the options; band: the log window's.
    void ApplyOptions(const Options& options, const QString& band);
    // "Auto assign nickname": the band's name becomes the nickname.
    void AssignNickname(const QString& band);
    // Sends one line; false (and the operator told why) when the socket refused it.
    bool SendChatLine(const QString& message);

    QString broadcast() const { return broadcast_; }
    QString nickname() const { return nickname_; }
    ChatEndpoint& endpoint() { return endpoint_; }
    // Flashes the window that shows the chat (the floating frame or the main window).
    std::function<void(QWidget*)> flash;

    QPlainTextEdit* Memo1;
    QLineEdit* MessageEdit;

  private:
    void linesReceived(const QStringList& lines);

    Speaker& speaker_;
    Prompter& prompter_;
    ChatEndpoint endpoint_;
    QString broadcast_;
    QString nickname_;
    bool autoNickname_ = true;
    bool sound_ = true;
};
