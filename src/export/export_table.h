// The content of one binary output by name and unit, whole or a block of
// records at a time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "export/run_locate.h"
#include "export/time_axis.h"
#include "run/output_aliases.h"
#include "run/output_code_table.h"

// One variable of an exported file.
struct export_variable {
    std::string name;
    std::string unit;           // UDUNITS syntax
    std::string long_name;
    std::string standard_name;  // CF standard name (aliases only), or empty
    std::string positive;       // direction of a flux as CMIP gives it ("up", "down"; aliases only), or empty
    std::string source;         // the model variable (record.field), or how an alias is formed
    int code = -1;              // output code; -1 for an alias
    int column = -1;            // place in a binary record (-1 for an alias)
    // An alias: its definition, the way it is formed and the variables
    // (indices of the table) of that way's codes.
    const output_alias* alias = nullptr;
    const alias_recipe* alias_way = nullptr;
    std::vector<int> alias_of;
    std::vector<float> values;  // one per record held
};

// The content of one binary output, by name: every record, or the block of
// records from `first` on that a block source last put in the values.
struct export_table {
    output_kind kind = output_kind::daily;
    int first_year = 0;
    bool spinup = false;
    long records = 0;  // of the whole output
    met_calendar calendar = met_calendar::daymet;  // the weather file's rule, for the real dates of days
    long first = 0;    // record of the values' first value
    int nvar = 0;      // floats of a binary record
    std::vector<export_variable> vars;
};

// Records a block source puts in a table at a time: the writers' memory
// stays the same whatever the output's length.
constexpr long EXPORT_BLOCK_RECORDS = 16384;

// Puts records [first, first + count) into the table's values; returns 0 or
// 1 (a read failed, with its message).
using export_block_source = std::function<int(long first, long count, export_table* table)>;

// The table of a binary output without values: its variables by name, unit
// and place in the records. A code listed more than once is exported once.
int make_export_table_layout(const std::vector<code_info>& codes, const output_file_info& file,
                             const run_layout& run, export_table* table);

// The values of a block of `count` records from `first` on, given the
// block's floats record by record; aliases are worked out from their
// sources.
void export_table_fill(export_table* table, const std::vector<float>& block, long first, long count);

// The aliases' values from their sources' values held now.
void export_table_aliases(export_table* table);

// Builds the table of a binary output from all its values (records x codes).
// A value that is not finite (a damaged file: the model writes finite values
// only) is refused with a message naming the file, the variable and the
// record's date.
int make_export_table(const std::vector<code_info>& codes, const output_file_info& file, const run_layout& run,
                      const std::vector<float>& values, export_table* table);

// 0 when every value the table holds (the block of records from
// table.first) is finite; otherwise 1 after the message naming `file`, the
// first such record with its date, and the first such variable in it.
int check_finite_values(const export_table& table, const std::string& file);
