#pragma once
#include "platform/SerialLine.h"

#include <QByteArray>
#include <QString>

// A radio at the far end of a serial line: answers the polls of the IC-275, IC-735, FT-817,
// FT-847, FT-920 and FT-1000MP as the radios do, and takes their set-frequency and set-mode
// commands. Its byte rules are written out here on their own, not borrowed from the drivers.
class RadioSimulator {
  public:
    RadioSimulator(const QString& model, const QString& port);
    bool ok() const { return line_.isOpen(); }
    QString why() const { return why_; }

    // The radio's dial: Hz and one of "LSB", "USB", "CW", "AM", "FM".
    qint64 hz = 144300000;
    QString mode = "USB";
    // A radio switched off hears everything and answers nothing.
    bool answering = true;
    // Only this many bytes of the coming replies go out until release() sends the rest (a
    // reply cut by a slow line).
    int holdBackAfter = -1;
    void release();
    // Writes bytes as they stand (noise on the line).
    void inject(const QByteArray& bytes) { line_.write(bytes); }

    int polls = 0;          // status requests heard
    int setCommands = 0;    // set-frequency and set-mode commands taken
    QByteArray heard;       // every byte received
    qsizetype bytesOut = 0; // answer bytes written

  private:
    void onBytes(const QByteArray& bytes);
    void icomFrame(const QByteArray& frame);
    void yaesuCommand(const QByteArray& command);
    void reply(const QByteArray& bytes);

    QString model_;
    QtSerialLine line_;
    QString why_;
    QByteArray pending_;
    QByteArray held_;
    qsizetype passed_ = 0;
};
