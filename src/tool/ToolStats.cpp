/*
 * Registers two tool commands. "stats" opens a contest file and limits its log to one band. It
 * rebuilds the score summary, loads the program's settings and the country table, runs the
 * statistics and prints them as tab-separated lines. With --pictures it also writes the statistics
 * window's charts, heading, squares and map pictures as GIFs into a folder. "map-pictures" reads a
 * TopoJSON world map and writes a GIF for each two-letter field that holds land. Both commands
 * report failures on the error stream and return 1, or 0 when everything succeeds.
 */
#include "ToolCommand.h"

#include "core/Bands.h"
#include "library/Country.h"
#include "log/Contest.h"
#include "log/ContestFile.h"
#include "platform/FileWrite.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "settings/Options.h"
#include "stats/MapPictures.h"
#include "stats/StatisticsOptions.h"
#include "stats/StatisticsPictures.h"
#include "stats/gui/StatistikaUnit.h"

#include <QDir>
#include <QFile>
#include <QPainter>

namespace {

// Picture sizes the window's paint boxes have at their usual size.
constexpr int PictureWidth = 760;
constexpr int PictureHeight = 500;

// Prints hourly rows of hour and QSO count first, then the average distance, the distance classes,
// the three best headings and the prefix table.
QStringList statisticsLines(const StatisticsRun& run) {
    QStringList lines;
    for (const HourBar& bar : run.hourly.hours)
        lines << QString::number(bar.hour) + "\t" + QString::number(bar.qsos);
    lines << "QRB/QSO = " + QString::number(run.hourly.qrbPerQso) + " km/QSO";
    // Captions and classes run in opposite orders: caption k is printed with class
    // DistanceClassCount-1-k, so the first caption goes with the last class.
    for (int k = 0; k < DistanceClassCount; ++k)
        lines << DistanceBarCaptions()[size_t(k)] + "\t" +
                     QString::number(run.hourly.classes[size_t(DistanceClassCount - 1 - k)]);
    for (int k = 0; k < 3; ++k)
        lines << "QTF max " + QString::number(k + 1) + "\t" +
                     QString::number(run.headings.best[size_t(k)]);
    // The header names the digit columns 0 to 9, then sum, points and percent of points; each row
    // prints its stored digit counts in order after its prefix.
    QString header = "Prefix";
    for (int d = 0; d < 10; ++d)
        header += "\t" + QString::number(d);
    lines << header + "\tsum\tpts\t% pts";
    for (const PrefixRow& row : run.prefixes) {
        QString line = row.prefix;
        for (int n : row.digits)
            line += "\t" + QString::number(n);
        lines << line + "\t" + QString::number(row.sum) + "\t" + QString::number(row.points) +
                     "\t" + QString::number(row.percentPoints);
    }
    return lines;
}

// The painter lives in its own scope so that painting has ended before the image is returned.
QImage drawnPicture(const std::function<void(QPainter&)>& draw) {
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        draw(painter);
    }
    return image;
}

// Every picture the statistics window saves, under the name it proposes.
bool writePictures(const QString& dir, const StatisticsRun& run) {
    using Page = T_Statistika::Page;
    // The five chart pages come from chartPicture at the fixed size; the heading, squares and map
    // pages are painted here onto white images of that same size.
    std::vector<std::pair<Page, QImage>> pictures;
    for (Page page : {Page::TabQSOsQRB, Page::TabQSOh, Page::TabPointsh, Page::TabCumulateiveQSOh,
                      Page::TabCumulativePTSh})
        pictures.emplace_back(
            page, T_Statistika::chartPicture(page, run.hourly, QSize(PictureWidth, PictureHeight)));
    pictures.emplace_back(Page::TabStatisticsByAzimuth, drawnPicture([&](QPainter& p) {
                              DrawHeadingPicture(p, PictureWidth, PictureHeight, run.headings);
                          }));
    pictures.emplace_back(Page::TabWorkedULFIelds, drawnPicture([&](QPainter& p) {
                              DrawWorkedSquares(p, PictureWidth, PictureHeight, run.homeLocator,
                                                run.squares);
                          }));
    pictures.emplace_back(Page::TabWorkedULmap, drawnPicture([&](QPainter& p) {
                              DrawWorkedMap(p, PictureWidth, PictureHeight, MapsFolder(),
                                            run.homeLocator, run.qsos);
                          }));
    bool ok = true;
    // Each file is named by the page's proposed file name. A failed write is reported and the loop
    // goes on, so the other pictures are still written; the result is false if any write failed.
    for (const auto& [page, image] : pictures) {
        const QString path = QDir(dir).filePath(T_Statistika::proposedFileName(page));
        QString error;
        if (WriteGif(image, path, &error)) continue;
        err("ostrelog-tool: " + error);
        ok = false;
    }
    return ok;
}

const ToolRegistration stats{
    {"stats", "stats CONTEST.vhf --band BAND [--pictures DIR]   hourly QSOs, classes, headings",
     [](QStringList& args) {
         // --band is required and must name a known band; --pictures is optional; the contest file
         // is taken after both options are removed.
         const QString band = requireOption(args, "--band");
         if (!FindBand(band)) throw UsageError{"unknown band: " + band};
         const auto pictures = takeOption(args, "--pictures");
         const QString path = takeReadableFile(args, "contest file");
         expectNoMore(args);
         ContestFile contest;
         // ContestFile tells its own failure, in the program's words.
         if (!contest.open(path)) return 1;
         // The cursor reads the contest's table and is limited to the chosen band before the
         // summary is rebuilt from its rows.
         LogCursor rules;
         rules.setTable(contest.folder(), contest.tableName());
         rules.open();
         ContestFile::setBandRange(rules, band);
         TContest summary;
         // The summary takes the contest's scoring type before RebuildSummary; its pointsSum is
         // later passed to RunStatistics.
         summary.contestType = std::uint8_t(contest.header.scoringType());
         RebuildSummary(summary, rules);
         // The window's own reading of the settings, with its limits; a damaged key is named.
         Options settings;
         // Warnings about the settings are printed but do not stop the command.
         for (const QString& warning :
              settings.Load(IniFile(Platform::homeFolder() + "Ostrelog.ini")))
             err(warning);
         const StatisticsOptions options = settings.statistics();
         QString error;
         const CountryTable countries = CountryTable::loadShipped(&error);
         // A missing country table is reported, yet the statistics still run with the empty table.
         if (countries.isEmpty()) err(error.isEmpty() ? QString("no country table") : error);
         const StatisticsRun run =
             RunStatistics(std::vector<QsoRecord>(rules.rows()), contest.header.PWWL,
                           options.antennaAngle, summary.pointsSum, countries);
         for (const QString& line : statisticsLines(run))
             out(line);
         // Without --pictures, the printed lines are the whole output; with it, the folder is made
         // before any picture is written.
         if (!pictures) return 0;
         if (const QString error = FileWrite::makeFolder(*pictures); !error.isEmpty()) {
             err("ostrelog-tool: " + error);
             return 1;
         }
         return writePictures(*pictures, run) ? 0 : 1;
     }}};

const ToolRegistration mapPictures{
    {"map-pictures", "map-pictures WORLD.json DIR   one GIF a field that holds land",
     [](QStringList& args) {
         const QString json = takeReadableFile(args, "TopoJSON file");
         const QString dir = takePositional(args, "folder");
         expectNoMore(args);
         // The map file is read whole into memory; an unreadable file or a map that fails to parse
         // ends the command with its path in the message.
         QFile f(json);
         if (!f.open(QIODevice::ReadOnly)) {
             err("ostrelog-tool: cannot read " + json);
             return 1;
         }
         QString error;
         const auto map = WorldMap::fromTopoJson(f.readAll(), &error);
         if (!map) {
             err("ostrelog-tool: " + json + ": " + error);
             return 1;
         }
         if (const QString error = FileWrite::makeFolder(dir); !error.isEmpty()) {
             err("ostrelog-tool: " + error);
             return 1;
         }
         // Fields run from AA to RR, 18 by 18 = 324 in all. Every field is drawn, but only those
         // for which drawField reports land are written and counted. A single failed write ends
         // the command at once.
         int written = 0;
         for (char a = 'A'; a <= 'R'; ++a)
             for (char b = 'A'; b <= 'R'; ++b) {
                 const QString field = QString(QChar(a)) + QChar(b);
                 bool hasLand = false;
                 const QImage picture = map->drawField(field, &hasLand);
                 const QString path = QDir(dir).filePath(field + ".gif");
                 if (!hasLand) continue;
                 if (!WriteGif(picture, path, &error)) {
                     err("ostrelog-tool: " + error);
                     return 1;
                 }
                 ++written;
             }
         out(QString::number(written) + " pictures");
         return 0;
     }}};

} // namespace
