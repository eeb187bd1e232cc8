#pragma once
#include "KeyLine.h"
#include "Morse.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class Clock;
class Speaker;

// The CW keyer: one thread that keys text from its send buffer as Morse on the chosen line,
// every element timed from a running deadline so that time spent between elements does not
// stretch the code. The user-interface thread hands it text and settings; the keyer never
// touches a widget (the call and the keyboard text reach it as copies).
class TCWKeyer {
  public:
    // The clock and the lines are used from the keyer's thread and must outlive it.
    TCWKeyer(Clock& clock, Speaker& speaker, KeyLine& serial, KeyLine& parallel);
    ~TCWKeyer();
    TCWKeyer(const TCWKeyer&) = delete;
    TCWKeyer& operator=(const TCWKeyer&) = delete;

    // Starts the thread at the highest priority the system allows.
    void start();
    // Asks the thread to end and waits for it: key up and PTT off, serial port closed.
    void stop();

    // Text to send; repeatable marks the message that the auto-repeat sends again, the one
    // for which PTT may stay on when it ends.
    void AddText(const QString& text, bool repeatable = false);
    int PendingLength() const;
    // What the send buffer holds (the part being sent included).
    QString pendingText() const;
    // Empties the send buffer; the message ends at the next element.
    void AbortSending();
    // Switches PTT at once; switching on then waits the full PTT delay on the caller's thread,
    // whatever an earlier abort left behind.
    void SetPTT(bool on);
    // Tune on: PTT, the delay, then key down. Off: key up first, then PTT off.
    void SetTune(bool on);
    bool tune() const { return tune_; }
    void SetTiming(const CWRatios& ratios);
    // Opens the serial port at the thread's next pass (CAT sharing the port needs it open).
    void RequestPortOpen();

    // Settings of the port setup and the keyer status window.
    void setPortKind(KeyPortKind kind);
    KeyPortKind portKind() const { return kind_; }
    void setSerialPortName(const QString& name);
    void setSpeed(int wpm) { speed_ = wpm; }
    int speed() const { return speed_; }
    void setMonitor(bool on) { monitor_ = on; }
    bool monitor() const { return monitor_; }
    void setPttDelay(int ms) { pttDelay_ = ms; }
    void setToneHz(int hz) { toneHz_ = hz; }
    // The auto-repeat switch and pause, decided on at the end of each message. PTT stays on
    // between rounds only with a pause of 0 after a repeatable message.
    void setRepeat(bool on, int pauseMs);

    // Copies of the log window's call field and of the CW-from-keyboard box.
    void setCallText(const QString& text);
    void setKeyboardText(const QString& text);
    void setHasKeyboardSource(bool has) { hasKeyboard_ = has; }

    // Reports from the keyer's thread; set them before start().
    // The end of a message that was not aborted: whether the repeat timer should run.
    std::function<void(bool run)> repeatTimer;
    // Every message's end, aborted or not, after PTT (unless it is held for a repeat).
    std::function<void()> messageEnded;
    // The serial port could not be opened.
    std::function<void(const QString&)> portError;
    // Every switch of the key ('k') or PTT ('p') line, whatever the port, from either thread.
    std::function<void(char line, bool on)> lineSwitched;

    KeyerTiming timing() const;

  private:
    struct Peek {
        bool has = false;
        QChar c, next;
        bool hasNext = false;
        qsizetype total = 0;
        bool lastRepeatable = false; // of the text handed over last, read with the buffer
    };
    void run();
    void runMessage();
    // Sends the buffer; true when the text it ended with was a repeatable message.
    bool SendText();
    void keyboardMode();
    void sendCall();
    void SendElements(QChar c, const KeyerTiming& t);
    void KeyDown(int length);
    void KeyUp(int length);
    void pttInThread(bool on);
    void pollPaddles();
    void waitUntil(qint64 deadline);
    void WaitMs(int ms, bool stopOnAbort = true);
    void openSerial();
    Peek peek(qint64 pos) const;
    KeyLine& line();
    void key(bool down);
    void ptt(bool on);

    Clock& clock_;
    Speaker& speaker_;
    NoKeyLine none_;
    KeyLine& serial_;
    KeyLine& parallel_;

    std::atomic<KeyPortKind> kind_{KeyPortKind::None};
    std::atomic<int> speed_{20};
    std::atomic<bool> monitor_{false};
    std::atomic<int> pttDelay_{200};
    std::atomic<int> toneHz_{800};
    std::atomic<bool> tune_{false};
    std::atomic<bool> abort_{false};
    std::atomic<bool> reopen_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> hasKeyboard_{true};
    std::atomic<bool> repeatOn_{false};
    std::atomic<int> repeatPause_{3000};

    mutable std::mutex mutex_; // guards what follows; never held while waiting
    std::condition_variable wake_;
    QString buffer_;
    qint64 removed_ = 0; // characters taken from the buffer's front since the start
    bool lastRepeatable_ = false;
    QString serialName_;
    QString callText_;
    QString keyboardText_;
    CWRatios ratios_;

    qint64 deadline_ = 0; // the keyer thread's own
    std::thread thread_;
};

// Every key and PTT switch of a keyer, in ms from the timeline's creation.
class KeyerTimeline {
  public:
    struct Event {
        qint64 ms;
        char line; // 'k' key, 'p' PTT
        bool on;
        bool operator==(const Event&) const = default;
    };
    explicit KeyerTimeline(Clock& clock);
    void record(char line, bool on);
    std::vector<Event> events() const;

  private:
    Clock& clock_;
    qint64 start_;
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};
