// A printed document as the core describes it: a title, a few opening lines and tables,
// every text final. A Qt view draws it to PDF or a printer; a screen may show its tables.
#pragma once

#include <string>
#include <vector>

struct ReportColumn {
    std::string title;
    int width = 100;  // pixels on the screen; on paper the widths are shares of the line
    bool alignRight = false;
};

struct ReportTable {
    std::string heading;
    std::vector<ReportColumn> columns;
    std::vector<std::vector<std::string>> rows;  // one text per column
    std::string totals;                          // the line under the rows
    std::string whenEmpty;                       // shown instead of the rows when there are none
};

struct ReportDocument {
    std::string title;
    std::vector<std::string> opening;
    std::vector<ReportTable> tables;
};
