#pragma once
// The cluster in the running program: a home folder, a contest reopened at the start and the
// spot list's cells as the view draws them.
#include "common/HomeFixture.h"
#include "common/TestSupport.h"

#include "app/gui/OstrelogUnit.h"
#include "cluster/gui/ClusterControl.h"
#include "interchange/EdiImport.h"
#include "platform/IniFile.h"

#include <QAbstractItemModel>
#include <QTableView>

// A cell of the spot list as the view draws it.
inline QVariant cell(const T_PacketSpots& list, int row, int column, int role = Qt::DisplayRole) {
    const QAbstractItemModel* m = list.RxDBGrid1->model();
    return m->data(m->index(row, column), role);
}

struct ClusterInMainWindow : HomeFixture {
    ClusterInMainWindow() : HomeFixture(QDateTime(QDate(2016, 5, 8), QTime(9, 30), Qt::UTC)) {}
    IniFile settings() const { return IniFile(home.filePath("Ostrelog.ini")); }
    // A contest on 144 MHz and 1,3 GHz (and 432 MHz when asked) holding a real 1,3 GHz log,
    // reopened at the start.
    void makeContest(bool with432 = false) {
        const QString path = home.filePath("c.vhf");
        ContestFile c;
        ASSERT_TRUE(c.create(path));
        ASSERT_TRUE(c.open(path));
        const EdiImport::Result r = EdiImport::importFile(c, fixture("edi/LZ1ZB_1296.edi"));
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        ASSERT_EQ(r.qsoCount, 3);      // LZ7J, LZ5HP and LZ1GJ on 1,3 GHz
        c.header.bands[2].Band = true; // 144 MHz
        c.header.bands[3].Band = with432;
        c.header.bands[4].Band = true; // 1,3 GHz
        c.activeBand = 0;              // 144 MHz
        c.writeDescriptor();
        settings().writeString("Main", "LastOpened", path);
    }
    QStringList listedCalls(T_Ostrelog& w) const {
        QStringList calls;
        const T_PacketSpots& list = w.clusterControl()->packetSpots;
        for (int r = 0; r < list.RxDBGrid1->model()->rowCount(); ++r)
            calls << cell(list, r, 0).toString();
        return calls;
    }
};
