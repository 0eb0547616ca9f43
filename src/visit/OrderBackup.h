// The safety copy written before orders are discarded, finished or cleared: the orders of
// the order list with their lines and batch codes, as "Backup" + hhmm + ".txt" in today's
// day folder. People read it; the program never does.
#pragma once

#include <string>

// Writes the orders that cdsDBsBestel holds, headed by the time, the occasion and the
// list's where-condition (line 7 of DBsBestel). A file of the same minute is replaced;
// today's day folder is created when the date changed since start-up.
// REQUIRES: cdsDBsBestel open. Leaves it on its last order.
void WriteOrderBackup(const std::string& occasion);
