/*
 * The terminal widget feeds node text through a TerminalText buffer and, on each update, rewrites
 * only its unfinished last line unless the buffer asks for a full replace. Typed keys are echoed
 * locally and emitted as raw text. T_DXCluster builds the packet window and forwards connect,
 * disconnect and command-button clicks to its ClusterConnection. Received spots go into the shared
 * SpotTables, and spotsChanged or marksChanged tells the spot windows to redraw. DXCClick starts a
 * 30 s single-shot timer; the connection handler logs in with the station call only while that
 * timer runs, and the timeout reports failure through the prompter saved at click time.
 */
#include "DXClusterUnit.h"

#include "platform/Prompter.h"
#include "settings/Options.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

TClusterTerminal::TClusterTerminal(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("Telnet");
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setMaximumBlockCount(TerminalText::MaxLines + 1); // the lines and the unended one
    QFont f("Monospace");
    f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(16);
    setFont(f);
    setStyleSheet("QPlainTextEdit { background: black; color: white; }");
}

void TClusterTerminal::showText(const QString& text) {
    text_.feed(text);
    // When the feed leaves nothing new to show, the document is not touched and the view does not
    // scroll.
    if (!text_.changed()) return;
    const TerminalText::Update u = text_.take();
    QString shown;
    for (const QString& line : u.lines)
        shown += line + '\n';
    shown += u.partial;
    // The last block is the unended line shown before: the update starts with it.
    QTextCursor c(document());
    // The replace is a single edit, so the document changes once per update.
    c.beginEditBlock();
    // A dropped update replaces the whole document with its text. Otherwise only the last block is
    // overwritten, and the complete lines above it stay.
    if (u.dropped) {
        c.select(QTextCursor::Document);
    } else {
        c.movePosition(QTextCursor::End);
        // Selecting from the end back to the start of the last block covers the previously shown
        // partial line. When that block is empty, the selection is empty and the text is simply
        // appended.
        c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    }
    c.insertText(shown);
    c.endEditBlock();
    // Every update jumps to the bottom, so the newest node output is in view.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TClusterTerminal::keyPressEvent(QKeyEvent* e) {
    // Return and Enter echo a newline locally and send CR LF to the node.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        showText("\n"); // local echo
        emit keyText("\r\n");
        return;
    }
    if (!e->text().isEmpty()) {
        // Control characters such as a tab are sent but not echoed.
        if (e->text()[0] >= ' ') showText(e->text());
        emit keyText(e->text());
        return;
    }
    // Keys without text, such as arrows and page keys, reach the base class, so scrolling and
    // selection still work.
    QPlainTextEdit::keyPressEvent(e);
}

T_DXCluster::T_DXCluster(SpotTables& spots, QWidget* parent)
    : QWidget(parent, Qt::Window), spots_(spots) {
    setObjectName("DXCluster");
    setWindowTitle("Packet window - DXCluster");
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Choose DX Cluster:"));
    ClusterHostName = new QComboBox;
    ClusterHostName->setObjectName("ClusterHostName");
    ClusterHostName->setEditable(true);
    ClusterHostName->setMinimumContentsLength(24);
    top->addWidget(ClusterHostName, 1);
    BtnConnect = new QPushButton("Connect");
    BtnConnect->setObjectName("BtnConnect");
    BtnDisconnect = new QPushButton("Disconnect");
    BtnDisconnect->setObjectName("BtnDisconnect");
    top->addWidget(BtnConnect);
    top->addWidget(BtnDisconnect);

    Telnet = new TClusterTerminal;
    auto* shortcuts = new QHBoxLayout;
    for (int n = 0; n < 10; ++n) {
        Buttons[n] = new QPushButton;
        Buttons[n]->setObjectName("Button" + QString::number(n + 1));
        shortcuts->addWidget(Buttons[n], 1);
        // Each lambda captures its button's index, so ButtonsClick sends that button's command.
        connect(Buttons[n], &QPushButton::clicked, this, [this, n] { ButtonsClick(n); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Telnet, 1);
    layout->addLayout(shortcuts);

    connect(BtnConnect, &QPushButton::clicked, this,
            [this] { ConnectCluster(ClusterHostName->currentText()); });
    connect(BtnDisconnect, &QPushButton::clicked, this, [this] { DisconnectCluster(); });
    connect(Telnet, &TClusterTerminal::keyText, this,
            [this](const QString& t) { SendClusterText(t); });
    connect(&connection_, &ClusterConnection::textReceived, Telnet, &TClusterTerminal::showText);
    connect(&connection_, &ClusterConnection::spotsReceived, this, &T_DXCluster::AddBandMapSpots);
    // The buttons get captions from default options until real options are applied. This must come
    // after the buttons are created.
    UpdateClusterButtons(Options{});

    connectWait_ = new QTimer(this);
    connectWait_->setSingleShot(true);
    connectWait_->setInterval(30000);
    connect(connectWait_, &QTimer::timeout, this, &T_DXCluster::ConnectTimedOut);
    // Only a connection started by DXCClick has the timer running. A connection from the Connect
    // button therefore gets no automatic login line.
    connect(&connection_, &ClusterConnection::connectedChanged, this, [this](bool up) {
        if (!up) {
            emit dxcColourChanged(Qt::red);
            return;
        }
        if (!connectWait_->isActive()) return; // too late: connected, but no login
        connectWait_->stop();
        waitingPrompter_ = nullptr;
        SendClusterLine(stationCall());
        emit dxcColourChanged(Qt::darkGreen);
    });
}

void T_DXCluster::DXCClick(const QString& defaultEntry, Prompter& prompter) {
    // With no default cluster, the operator is told and no connection is tried.
    if (defaultEntry.isEmpty()) {
        prompter.showMessage("Please set default DX cluster in options dialog.");
        return;
    }
    if (connected()) {
        SendClusterLine("BYE"); // the node closes, and the caption turns red
        return;
    }
    emit dxcColourChanged(Qt::blue);
    // The prompter is saved and the timer started before connecting, so a connection reported
    // during ConnectCluster still finds the timer active.
    waitingPrompter_ = &prompter;
    connectWait_->start();
    ConnectCluster(defaultEntry);
}

void T_DXCluster::ConnectTimedOut() {
    // Stopping lets a direct call act like the timeout. A connection arriving afterwards finds the
    // timer idle and sends no login.
    connectWait_->stop();
    if (waitingPrompter_) waitingPrompter_->showMessage("Can not connect to dx cluster");
    waitingPrompter_ = nullptr;
    emit dxcColourChanged(Qt::red);
}

void T_DXCluster::UpdateClusterButtons(const Options& options) {
    const QString call = stationCall();
    for (int n = 0; n < 10; ++n) {
        // Captions are filled with the call once, here. Commands keep their raw text and are
        // filled at click time, so a later change of station call reaches the commands but not the
        // captions.
        Buttons[n]->setText(FillStationCall(options.clusterButtons[n].text, call));
        commands_[n] = options.clusterButtons[n].command;
    }
}

void T_DXCluster::UpdateClusterHosts(const Options& options) {
    ClusterHostName->clear();
    ClusterHostName->addItems(options.dxClusters);
    ClusterHostName->setCurrentText(options.defaultCluster());
}

void T_DXCluster::closeEvent(QCloseEvent* e) {
    // The base handler runs first, then the signal lets the menu drop its check mark.
    QWidget::closeEvent(e);
    emit closedByOperator();
}

void T_DXCluster::ButtonsClick(int index) {
    // Clicks while disconnected are ignored.
    if (!connected()) return;
    SendClusterLine(FillStationCall(commands_[index], stationCall()));
}

SpotIntake T_DXCluster::AddBandMapSpot(const QString& call, const QString& time,
                                       const QString& freq, const QString& spotter) {
    const SpotIntake result = spots_.AddBandMapSpot(call, time, freq, spotter, worked);
    // Only an added or replaced spot triggers a redraw. Other intake results change nothing shown.
    if (result == SpotIntake::Added || result == SpotIntake::Replaced) emit spotsChanged();
    return result;
}

void T_DXCluster::AddBandMapSpots(const QList<SpotText>& spots) {
    // The whole batch is already taken in by SpotTables. The loop only decides whether to emit,
    // and it stops at the first added or replaced spot, so a batch emits at most once.
    for (const SpotIntake r : spots_.AddBandMapSpots(spots, worked))
        if (r == SpotIntake::Added || r == SpotIntake::Replaced) {
            emit spotsChanged();
            return;
        }
}

void T_DXCluster::RecheckWorked() {
    // The signal fires only when SpotTables reports that some mark changed.
    if (spots_.RecheckWorked(worked)) emit marksChanged();
}
