// Statements that the visit screens guard one at a time: a failure is shown to the person
// and written to "log.txt", and the screen goes on with its next step.
#pragma once

#include <string>

class TDMsales;

// Runs dm.DBsQueryTrans; a failure is shown and logged as "Probleem met " + its text and
// the caller goes on. Returns false when the statement failed.
bool ExecQueryTransGuarded(TDMsales& dm);
// Shows the message, then appends it as one line to "log.txt" in the working folder.
void ShowAndLogError(const std::string& message);
