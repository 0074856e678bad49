#pragma once
// The four log pages a device serves, in the order everything walks them:
// history data, extended data, events, agent events.
#include <QString>
#include <array>
#include <optional>

enum class LogPageKind { Data = 0, ExtData = 1, Event = 2, Agent = 3 };

inline constexpr std::array<LogPageKind, 4> kLogPageKinds{LogPageKind::Data, LogPageKind::ExtData,
                                                          LogPageKind::Event, LogPageKind::Agent};

// Whether a device is an adapter of the Orba family or a transfer switch:
// the merge's columns, the settings key and the folders differ.
enum class LogVariant { Adapter, Ats };

inline int indexOf(LogPageKind kind) { return static_cast<int>(kind); }

// "LogData", "LogExtData", "LogEvent", "LogAgent".
QString pageWord(LogPageKind kind);
// "PageLogData.csv" and so on: the page's name on the device and the kept file's name.
QString pageFileName(LogPageKind kind);
// The kind of a page address or file name: the first of the four words found
// after its first character; none when it holds none of them.
std::optional<LogPageKind> pageKindOf(const QString &name);
