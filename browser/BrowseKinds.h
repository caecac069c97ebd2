#pragma once
#include <QString>
#include <QtGlobal>

#include <array>

// The log kinds as the browser shows them: the kind code of Log_head.Types, the letter of the kind's
// folder in the tree, the letter of a stored log's row in the list, and the resource text of the
// folder's caption. Letters are compared exactly ("Z" is a folder, "z" a row).
struct BrowseKind {
    qint32 types;
    QChar folderLetter;
    QChar itemLetter;
    int caption;
};

// The kinds in the order of the kind folders below a month folder.
const std::array<BrowseKind, 13> &BrowseKinds();
// The kind of a folder letter or of an item letter; nullptr for any other text.
const BrowseKind *KindOfFolderLetter(const QString &letter);
const BrowseKind *KindOfItemLetter(const QString &letter);
// Letters of the tree's own nodes.
inline constexpr QChar kModelRootLetter = u'#';
inline constexpr QChar kSerialLetter = u'S';
inline constexpr QChar kStationLetter = u'T';
inline constexpr QChar kUserLetter = u'U';
inline constexpr QChar kMonthLetter = u'M';
// A model root, a group node or a month folder.
bool IsGroupLetter(const QString &letter);
