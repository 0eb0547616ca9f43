// Sending the XML order files that wait in the bestel folder to the web shop's order
// interface: the upload moment is recorded, the file is filed in the day folder under a
// time-stamped name, and the web shop's answer is compared with the order line by line.
//
// An order is never lost or sent twice unasked. Before its body goes out, a marker
// "<nr>.onderweg" beside the waiting file says that it is on its way; it goes when the
// web shop's acceptance is recorded or when the web shop surely did not get the order
// (it refused it with a 4xx status, or sent it on with a 307 or 308 that was not
// followed). An order whose marker is still there (no answer came, an answer that proves
// nothing such as a 5xx or another redirect, or the program died) is sent again only
// when the person says so. The acceptance is recorded before anything else happens to
// the order; when it cannot be, the marker says "aangenomen", and the next upload
// records the order without sending it or asking.
#pragma once

#include <string>

// Uploads every waiting order file of a finished, not yet uploaded order, then reports
// the customers with open orders and the first finished order still not uploaded, and
// sets the order list back to the selected customer's open orders (also on failure).
void UploadOrders();

// What became of one upload.
enum class UploadResult {
    Recorded,     // the web shop accepted the order and its upload moment is recorded
    NotRecorded,  // accepted, but the upload moment could not be recorded: the person was
                  // told, and the next upload records it without sending it again
    NotAccepted,  // refused, not sent, or no answer: the file waits for the next upload
};

// Posts the waiting file of order nr (as named in the file name). On acceptance (status
// 200) the upload moment is recorded first, then the answer is saved in today's folder.
// Writes its own day-log lines.
UploadResult UploadOrderFile(const std::string& nr);

// Compares the saved answer to order nr with the order's lines, shows and reports every
// difference. Throws when the answer cannot be processed (an article code that is not a
// whole number). Leaves the order list on order nr.
void CheckUploadResponse(const std::string& nr);

// How far the upload of the waiting order file nr got, as the marker beside it says.
enum class OrderFileState {
    Waiting,              // not sent, or surely not received
    SentWithoutAnswer,    // sent, and the web shop may have it
    AcceptedNotRecorded,  // accepted, its upload moment not recorded yet
};
OrderFileState WaitingOrderFileState(const std::string& nr);
// The marker's path (see above); it is there only while the upload is under way or undecided.
std::string UploadMarkerPath(const std::string& nr);
