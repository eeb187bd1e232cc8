#pragma once
#include <QString>

// What the log window asks of windows that other parts of the program build (keyer, voice
// keyer, QSO map, spot list and band map, chat, clock). Each does nothing until its window
// installs a real one, so no key pretends to work meanwhile.

class TKeyerHook {
  public:
    virtual ~TKeyerHook() = default;
    // The grave-accent key held down in the call field keys the transmitter.
    virtual void SetPTT(bool) {}
    // Esc: stop sending CW and voice messages.
    virtual void StopSending() {}
    // A letter or digit typed into the call field stops the automatic repeat.
    virtual void StopAutoRepeat() {}
    // "SOUND"/"NOSOUND": the CW monitor (cw) or the SSB monitor.
    virtual void SetMonitor(bool /*cw*/, bool /*on*/) {}
    // The keyer status window's panel for the mode: voice or CW.
    virtual void ShowPanel(bool /*voice*/) {}
};

class TQsoMapHook {
  public:
    virtual ~TQsoMapHook() = default;
    virtual void ShowLocator(const QString&) {}
};

class TSpotListHook {
  public:
    virtual ~TSpotListHook() = default;
    // The band map follows the operating frequency (kHz).
    virtual void MoveBandMap(double) {}
    // The spot list's band selector follows the log window when "follow me" is ticked.
    virtual void FollowBand(const QString&) {}
    // "Add to BandMap": the station being logged goes onto the band map as a spot of our own.
    virtual void AddBandMapSpot(const QString& /*call*/, const QString& /*time*/,
                                const QString& /*freq*/, const QString& /*spotter*/) {}
    // The log's QSOs changed (posted, edited, deleted, or re-read from the shared file): spots of
    // those calls change their worked marks.
    virtual void LogChanged() {}
};

class TChatHook {
  public:
    virtual ~TChatHook() = default;
    // "Auto assign nickname": the chat nickname is the current band's name.
    virtual void AssignNickname(const QString&) {}
    // "Send sked info": the sked dialog with the call and remarks; accepted, the sked goes to
    // the group as a chat line.
    virtual void SendSked(const QString& /*call*/, const QString& /*remarks*/) {}
};

class TClockHook {
  public:
    virtual ~TClockHook() = default;
    virtual bool visible() const { return false; }
    // The UTC time and "#" with the next serial number.
    virtual void SetTexts(const QString& /*time*/, const QString& /*number*/) {}
};

class TClusterHook {
  public:
    virtual ~TClusterHook() = default;
    // Spots are announced only while connected.
    virtual bool connected() const { return false; }
    // The spot dialog with the proposed frequency and call; accepted, the spot goes to the
    // cluster.
    virtual void AnnounceSpot(const QString& /*frequency*/, const QString& /*call*/) {}
};
