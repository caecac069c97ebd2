#pragma once
#include <QString>

#include <functional>

// The roads by which the program saves a file the user keeps, each driven through the function its
// command calls: the file at path written, or false and the reason the user would read.
namespace TestSupport {
using SaveRoad = std::function<bool(const QString &path, QString *error)>;

// name: "export" (a text export, the road "Time.csv" takes too), "bitmap" (the graph as a picture),
// "ID list", "settings" (the settings file, whose folder becomes the program folder: path must end
// in "QM7T.ini"), "PDF" (a printed report). large: a file several times larger than 12 KB, written
// in pieces where the road writes pieces; a small one otherwise.
SaveRoad saveRoad(const QString &name, bool large = false);

// Each road's name and a file name it saves to.
inline constexpr const char *kSaveRoads[][2] = {{"export", "Sample.csv"}, {"bitmap", "Sample.bmp"},
                                               {"ID list", "IDList.csv"}, {"settings", "QM7T.ini"},
                                               {"PDF", "report.pdf"}};
}  // namespace TestSupport
