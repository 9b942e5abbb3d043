/*
 * Reads the table configuration file once, on the first row_count call, into a list of lines with
 * their file line numbers, and answers later calls from that list. A name without a line is
 * appended both to the file and to the list, marked used, so unused_lines reports only lines from
 * the file that no call matched.
 */
#include "tree/table_config.h"

#include <cstdio>
#include <fstream>

#include "tree/text_lines.h"
#include "tree/text_number.h"
#include "tree/tree_exception.h"

void Table_Config::load() {
    // Opened for reading and updating: the file must exist.
    std::fstream file(file_name_, std::ios::in | std::ios::out | std::ios::binary);
    if (!file) throw Tree_Exception(tree_error::kTableConfigOpenFailed);
    // The update-mode open only proves the file exists and can be written; the text itself comes
    // from read_whole_file.
    file.close();
    const auto text = read_whole_file(file_name_);
    if (!text) throw Tree_Exception(tree_error::kTableConfigOpenFailed);
    Text_Lines reader(*text);
    size_t number = 0;
    for (std::string_view read; reader.next(read, std::string::npos);) {
        // Counted before the blank check, so the numbers match the file's own lines even past
        // skipped ones.
        ++number;
        const auto fields = split_fields(read, 3);
        if (fields.empty()) continue;
        // In "demoSignalIndex = 3" the third field is the count; a line with fewer than three
        // fields counts 0 rows.
        lines_.push_back({std::string(fields[0]), fields.size() >= 3 ? leading_decimal(fields[2]) : 0, number,
                          std::string(read.substr(0, 80)), false});
    }
    ends_in_line_feed_ = text->empty() || text->back() == '\n';
    loaded_ = true;
}

uint32_t Table_Config::row_count(std::string_view name) {
    if (!loaded_) load();

    for (Line& line : lines_) {
        if (line.name != name) continue;
        // Marked used before the check, so a line that raises is still not reported as unused.
        line.used = true;
        if (line.rows > kMostRows)
            throw Tree_Exception("TreeCfg.ini line " + std::to_string(line.number) + " (" + line.text +
                                 ") asks for more rows than the " + std::to_string(kMostRows) +
                                 " one index variable may have");
        return line.rows;
    }

    const uint32_t count = name == "dynObjNumber" ? kDynObjNumberRows : kDefaultRows;
    std::string text(name);
    text += " = " + std::to_string(count);
    std::ofstream out(file_name_, std::ios::binary | std::ios::app);
    if (!out) throw Tree_Exception(tree_error::kTableConfigOpenFailed);
    // A file that does not end in a line feed would glue the new line to its last one.
    if (!ends_in_line_feed_) out << '\n';
    ends_in_line_feed_ = true;
    out << text << '\n';
    const size_t number = lines_.empty() ? 1 : lines_.back().number + 1;
    lines_.push_back({std::string(name), count, number, text, true});
    return count;
}

std::vector<std::string> Table_Config::unused_lines() const {
    std::vector<std::string> said;
    for (const Line& line : lines_)
        if (!line.used)
            said.push_back("TreeCfg.ini line " + std::to_string(line.number) + " (" + line.text +
                           ") was not used: no table is indexed by " + line.name);
    return said;
}
