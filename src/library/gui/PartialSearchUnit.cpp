/*
 * Fills a window with the partial search control and owns the call library it searches. The
 * library is handed to the control after attachLibrary and after every import, which also clears
 * the control's list. A context menu offers the import, which reads a file into the library while
 * showing progress in the status text. A clicked call is emitted and, when the log's call field is
 * still there and visible, written into it with the focus returned.
 */
#include "PartialSearchUnit.h"

#include "CPartialSearch.h"
#include "platform/FileChooser.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

T_PartialCallSearch::T_PartialCallSearch(QWidget* parent) : QWidget(parent) {
    setObjectName("T_PartialCallSearch");
    setWindowTitle(Caption);
    auto* layout = new QVBoxLayout(this);
    // Zero margins let the control fill the window.
    layout->setContentsMargins(0, 0, 0, 0);
    search_ = new TCPartialSearch(this);
    search_->setObjectName("PartialSearch");
    // Red marks calls in the log, blue calls in the log on another band, and black calls only in
    // the library.
    search_->setInLogColor(Qt::red);
    search_->setInLog2BandColor(Qt::blue);
    search_->setInLibColor(Qt::black);
    layout->addWidget(search_);
    importAction_ = new QAction(ImportCommand, this);
    connect(importAction_, &QAction::triggered, this, &T_PartialCallSearch::importLibrary);
    connect(search_, &TCPartialSearch::OnCallClicked, this, &T_PartialCallSearch::onCallClicked);
    resize(300, 400);
}

T_PartialCallSearch::~T_PartialCallSearch() = default;

bool T_PartialCallSearch::attachLibrary(const QString& folder) {
    const bool ok = library_.attach(folder);
    // The control is given the library even when attach fails, so its list is reset either way.
    search_->setLibDataSet(&library_);
    if (!ok) Platform::prompter().showMessage(library_.error());
    return ok;
}

void T_PartialCallSearch::setCallField(QLineEdit* call) {
    callField_ = call;
}

void T_PartialCallSearch::setLogDataSet(LogCursor* log) {
    search_->setLogDataSet(log);
}

void T_PartialCallSearch::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(importAction_);
    menu.exec(event->globalPos());
}

void T_PartialCallSearch::importLibrary() {
    // importing_ blocks a second import that processEvents in the progress callback could start
    // from the menu.
    if (importing_) return;
    FileDialogRequest request;
    request.title = ImportCommand;
    request.filter = LibraryFile::DialogFilter;
    request.defaultExt = "vhf";
    request.overwritePrompt = false;
    const std::optional<QString> path = Platform::files().openFile(request);
    // A cancelled dialog or a path that no longer exists ends the import before anything changes.
    if (!path || !QFileInfo::exists(*path)) return;
    importing_ = true;
    // A library never attached to any folder is attached to the home folder first, so the import
    // has a table to write to.
    if (!library_.attached() && library_.folder().isEmpty())
        library_.attach(Platform::homeFolder());
    // The count is shown as lines are read; the window stays responsive meanwhile.
    const auto progress = [this](int k) {
        // Only every 500th count is reported: for example 1000 is shown and 1001 is not, which
        // keeps event processing infrequent.
        if (k % 500 != 0) return;
        emit statusMessage(LibraryFile::importedText(k));
        QCoreApplication::processEvents();
    };
    const CallLibrary::ImportResult result = library_.importFile(*path, progress);
    importing_ = false;
    // The library is handed over again whether or not the import succeeded, so the list is rebuilt
    // from what it now holds.
    search_->setLibDataSet(&library_);
    if (!result.ok) {
        Platform::prompter().showMessage(result.error);
        return;
    }
    emit statusMessage(LibraryFile::importedText(result.stations));
}

void T_PartialCallSearch::onCallClicked(const QString& call) {
    emit callClicked(call);
    // callField_ is a QPointer, so a deleted field reads as null; a hidden field gets nothing,
    // although callClicked has already gone out.
    if (!callField_ || !callField_->isVisible()) return;
    callField_->setText(call);
    // The keyboard goes back with the call: the list may float in a window of its own.
    callField_->window()->activateWindow();
    callField_->setFocus();
    // The caret goes to the end of the call, ready for more typing.
    callField_->setCursorPosition(int(call.size()));
}
