// The table configuration file "TreeCfg.ini": how many rows instance creation
// gives each index variable. Each line is "<index variable> = <count>"; a
// variable without a line gets the default, which is appended to the file.
// The file is read and appended to, never rewritten. A line counts for the
// variable its first field names, whole: "OLDdemoSignalIndex = 3" is not a
// line for demoSignalIndex.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Table_Config {
public:
    static constexpr uint32_t kDynObjNumberRows = 13;  // the thirteen STMP dynamic objects
    static constexpr uint32_t kDefaultRows = 1;
    // More rows than one index variable may have: a garbled file, not a table.
    static constexpr uint32_t kMostRows = 65535;

    explicit Table_Config(std::string file_name) : file_name_(std::move(file_name)) {}

    // The row count of the first line whose first field is the name (its
    // third field); a missing name gets its default appended. Raises the tree
    // error kTableConfigOpenFailed when the file cannot be opened for reading
    // and updating, and one naming the line when its count is above
    // kMostRows.
    uint32_t row_count(std::string_view index_variable);

    // The lines no row_count asked for, each said as "TreeCfg.ini line 3
    // (OLDdemoSignalIndex = 3) was not used: no table is indexed by
    // OLDdemoSignalIndex".
    std::vector<std::string> unused_lines() const;

private:
    struct Line {
        std::string name;
        uint32_t rows = 0;
        size_t number = 0;  // from 1
        std::string text;
        bool used = false;
    };

    void load();

    std::string file_name_;
    bool loaded_ = false;
    bool ends_in_line_feed_ = true;
    std::vector<Line> lines_;
};
