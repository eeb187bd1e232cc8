#pragma once
#include <QProcess>
#include <QString>

// Hamlib's rigctld or rotctld on a free port of this machine, with the dummy radio or rotator
// (model 1) behind it, living as long as this object. stop() and start() again keep the port,
// as an operator restarting the daemon would.
class HamlibDaemon {
  public:
    enum Kind { Rig, Rotator };
    explicit HamlibDaemon(Kind kind);
    ~HamlibDaemon();
    // False (with why()) when the daemon is not installed or did not start listening.
    bool start();
    void stop();
    bool ok() const { return ok_; }
    QString why() const { return why_; }
    int port() const { return port_; }
    QString address() const { return "127.0.0.1:" + QString::number(port_); }
    // Runs rigctl or rotctl as a second client of the daemon; its output, trimmed.
    QString client(const QStringList& commands) const;

  private:
    Kind kind_;
    QProcess process_;
    int port_ = 0;
    bool ok_ = false;
    QString why_;
};
