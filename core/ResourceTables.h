#pragma once

// The two text tables, sorted by id.
struct ResourceEntry {
    int id;
    const char8_t *text;
};

extern const ResourceEntry kResourceTableEn[];
extern const int kResourceTableEnSize;
extern const ResourceEntry kResourceTableJa[];
extern const int kResourceTableJaSize;
