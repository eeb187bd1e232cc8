#include "TorvelDBGrid.h"

#include "platform/IniFile.h"
#include "settings/SettingsReader.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>
#include <vector>

namespace {
QString columnKey(int n, const char* what) {
    return "Column[" + QString::number(n) + "]." + what;
}
} // namespace

void TTorvelDBGrid::SaveColumns(IniFile& ini, const QString& section) {
    QHeaderView* h = horizontalHeader();
    const int count = h->count();
    // Hidden columns have no size of their own: each is shown for the moment.
    std::vector<int> hidden;
    {
        const QSignalBlocker block(h);
        for (int n = 0; n < count; ++n)
            if (h->isSectionHidden(n)) {
                hidden.push_back(n);
                h->showSection(n);
            }
        IniFile::Batch batch(ini);
        for (int n = 0; n < count; ++n) {
            ini.writeInteger(section, columnKey(n, "Index"), h->visualIndex(n));
            ini.writeInteger(section, columnKey(n, "Width"), h->sectionSize(n));
        }
        for (int n : hidden)
            h->hideSection(n);
    }
    viewport()->update();
}

void TTorvelDBGrid::RestoreColumns(const IniFile& ini, const QString& section) {
    QHeaderView* h = horizontalHeader();
    const int count = h->count();
    // A column wider than the screen pushes the entry fields beside it out of sight.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int widest = screen ? screen->virtualGeometry().width() : 1024;
    SettingsReader read(ini);
    std::vector<std::pair<int, int>> places; // position, column
    for (int n = 0; n < count; ++n) {
        const QString width = columnKey(n, "Width");
        // A damaged width leaves the column as it is.
        if (ini.valueExists(section, width))
            if (const int w = read.integer(section, width, 0, 1, widest); w > 0)
                h->resizeSection(n, w);
        const QString index = columnKey(n, "Index");
        if (ini.valueExists(section, index))
            places.emplace_back(read.integer(section, index, h->visualIndex(n), 0, count - 1), n);
    }
    SettingsReader::report(read.warnings());
    // Moving in the order of the target positions leaves each where it was asked to be.
    std::sort(places.begin(), places.end());
    for (const auto& [to, n] : places)
        h->moveSection(h->visualIndex(n), std::clamp(to, 0, count - 1));
}
