#pragma once
#include <QVariant>

#include <array>

// One distinct combination of what the browse tree groups a model's logs by, the IDs as stored (Null kept).
struct LogTreeRow {
    std::array<QVariant, 4> ids;  // SerialNo, StationID, UserID, FolderID
    qint32 types = 0;
};
