#pragma once
#include <QString>

struct DataTableContext;

// The calibration-history table (kind 3): per entry, newest first, a shaded name row with the
// channel titles and the readings before and after; the entry's database row number in the hidden
// column 9 of each of its rows.
bool FillCalibrationTable(const DataTableContext &ctx, QString *error);
// The bump-test table (kind 10): per entry the test result, the test gas concentration and the
// judgement "PASS", "FAIL" or "-----".
bool FillBumpTable(const DataTableContext &ctx, QString *error);
