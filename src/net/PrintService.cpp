/*
 * Talks to the CUPS service through libcups, which is loaded on first use. AskPrintService lists
 * the printers with their state and default paper width, plus the default printer. SubmitPdf sends
 * one PDF as a Print-Job. Each call opens its own connection to the configured CUPS server and
 * closes it on return, and requests and answers are held by unique_ptrs with libcups' own
 * deleters. A service that cannot be reached, or that answers with an error, yields reachable
 * false. A failed job tells whether a connection came up, with libcups' last error text.
 */
#include "net/PrintService.h"

#include "net/SharedLibrary.h"

#include <cups/cups.h>
#include <memory>

namespace {
// libcups, opened at the first printer list or print rather than at the program's start.
struct CupsFunctions {
    decltype(&::httpConnect2) httpConnect2;
    decltype(&::cupsServer) cupsServer;
    decltype(&::ippPort) ippPort;
    decltype(&::cupsEncryption) cupsEncryption;
    decltype(&::httpClose) httpClose;
    decltype(&::ippDelete) ippDelete;
    decltype(&::ippFindAttribute) ippFindAttribute;
    decltype(&::ippGetString) ippGetString;
    decltype(&::pwgMediaForPWG) pwgMediaForPWG;
    decltype(&::pwgMediaForLegacy) pwgMediaForLegacy;
    decltype(&::pwgMediaForPPD) pwgMediaForPPD;
    decltype(&::ippGetName) ippGetName;
    decltype(&::ippGetInteger) ippGetInteger;
    decltype(&::ippGetBoolean) ippGetBoolean;
    decltype(&::ippFirstAttribute) ippFirstAttribute;
    decltype(&::ippNextAttribute) ippNextAttribute;
    decltype(&::ippGetGroupTag) ippGetGroupTag;
    decltype(&::ippNewRequest) ippNewRequest;
    decltype(&::ippAddStrings) ippAddStrings;
    decltype(&::cupsDoRequest) cupsDoRequest;
    decltype(&::cupsLastError) cupsLastError;
    decltype(&::cupsLastErrorString) cupsLastErrorString;
    decltype(&::httpAssembleURI) httpAssembleURI;
    decltype(&::ippAddString) ippAddString;
    decltype(&::cupsUser) cupsUser;
    decltype(&::cupsSendRequest) cupsSendRequest;
    decltype(&::ippLength) ippLength;
    decltype(&::cupsWriteRequestData) cupsWriteRequestData;
    decltype(&::cupsGetResponse) cupsGetResponse;
};

// Filled once, on first use. The library is a static inside the lambda, so it stays open while the
// pointers are used.
const CupsFunctions& Cups() {
    static const CupsFunctions functions = [] {
        static const SharedLibrary library("libcups.so.2");
        CupsFunctions f{};
        library.Load(f.httpConnect2, "httpConnect2");
        library.Load(f.cupsServer, "cupsServer");
        library.Load(f.ippPort, "ippPort");
        library.Load(f.cupsEncryption, "cupsEncryption");
        library.Load(f.httpClose, "httpClose");
        library.Load(f.ippDelete, "ippDelete");
        library.Load(f.ippFindAttribute, "ippFindAttribute");
        library.Load(f.ippGetString, "ippGetString");
        library.Load(f.pwgMediaForPWG, "pwgMediaForPWG");
        library.Load(f.pwgMediaForLegacy, "pwgMediaForLegacy");
        library.Load(f.pwgMediaForPPD, "pwgMediaForPPD");
        library.Load(f.ippGetName, "ippGetName");
        library.Load(f.ippGetInteger, "ippGetInteger");
        library.Load(f.ippGetBoolean, "ippGetBoolean");
        library.Load(f.ippFirstAttribute, "ippFirstAttribute");
        library.Load(f.ippNextAttribute, "ippNextAttribute");
        library.Load(f.ippGetGroupTag, "ippGetGroupTag");
        library.Load(f.ippNewRequest, "ippNewRequest");
        library.Load(f.ippAddStrings, "ippAddStrings");
        library.Load(f.cupsDoRequest, "cupsDoRequest");
        library.Load(f.cupsLastError, "cupsLastError");
        library.Load(f.cupsLastErrorString, "cupsLastErrorString");
        library.Load(f.httpAssembleURI, "httpAssembleURI");
        library.Load(f.ippAddString, "ippAddString");
        library.Load(f.cupsUser, "cupsUser");
        library.Load(f.cupsSendRequest, "cupsSendRequest");
        library.Load(f.ippLength, "ippLength");
        library.Load(f.cupsWriteRequestData, "cupsWriteRequestData");
        library.Load(f.cupsGetResponse, "cupsGetResponse");
        return f;
    }();
    return functions;
}

struct ConnectionCloser {
    void operator()(http_t* http) const { Cups().httpClose(http); }
};
struct MessageDeleter {
    void operator()(ipp_t* message) const { Cups().ippDelete(message); }
};

// No answer within this time: the service is taken as not reachable.
constexpr int kConnectTimeoutMs = 5000;

using Connection = std::unique_ptr<http_t, ConnectionCloser>;
using Message = std::unique_ptr<ipp_t, MessageDeleter>;

// Blocking connection to the server and port libcups is configured with, giving up after 5000 ms;
// null when the service cannot be reached.
Connection Connect() {
    return Connection(Cups().httpConnect2(Cups().cupsServer(), Cups().ippPort(), nullptr, AF_UNSPEC,
                                          Cups().cupsEncryption(), 1, kConnectTimeoutMs, nullptr),
                      ConnectionCloser{});
}

// Empty when the attribute is missing or holds no text of that tag.
std::string Text(ipp_t* message, const char* name, ipp_tag_t tag) {
    ipp_attribute_t* attribute = Cups().ippFindAttribute(message, name, tag);
    const char* text = attribute ? Cups().ippGetString(attribute, 0, nullptr) : nullptr;
    return text ? text : "";
}

// A PWG media name ("iso_a4_210x297mm", "custom_80x297mm_80x297mm") or an older one ("A4").
double MediaWidthMm(const std::string& media) {
    // Tries PWG names, then legacy, then PPD names. pwg_media_t widths are in hundredths of a
    // millimetre, so iso_a4_210x297mm gives 21000, which becomes 210.0. An empty or unknown name
    // gives 0.
    if (media.empty()) return 0;
    const pwg_media_t* size = Cups().pwgMediaForPWG(media.c_str());
    if (!size) size = Cups().pwgMediaForLegacy(media.c_str());
    if (!size) size = Cups().pwgMediaForPPD(media.c_str());
    return size ? size->width / 100.0 : 0;
}

// Each known name fills one field and others are ignored, so the order of attributes within a
// group does not matter.
void ReadAttribute(ipp_attribute_t* attribute, PrinterStatus& printer) {
    const std::string name = Cups().ippGetName(attribute);
    const char* text = Cups().ippGetString(attribute, 0, nullptr);
    if (name == "printer-name" && text) printer.name = text;
    // Only IPP_PSTATE_STOPPED counts as stopped; idle and processing printers do not.
    if (name == "printer-state") printer.stopped = Cups().ippGetInteger(attribute, 0) == IPP_PSTATE_STOPPED;
    if (name == "printer-is-accepting-jobs") printer.accepting = Cups().ippGetBoolean(attribute, 0) != 0;
    if (name == "printer-state-message" && text) printer.message = text;
    if (name == "media-default" && text) printer.paperWidthMm = MediaWidthMm(text);
}

// A CUPS-Get-Printers answer holds one group of attributes per printer, separated by an
// attribute without a name.
std::vector<PrinterStatus> ReadPrinters(ipp_t* answer) {
    std::vector<PrinterStatus> printers;
    bool inGroup = false;
    for (ipp_attribute_t* attribute = Cups().ippFirstAttribute(answer); attribute;
         attribute = Cups().ippNextAttribute(answer)) {
        // A separator, or an attribute outside the printer group, closes the current group, so the
        // next printer attribute starts a new PrinterStatus.
        if (Cups().ippGetGroupTag(attribute) != IPP_TAG_PRINTER || !Cups().ippGetName(attribute)) {
            inGroup = false;
            continue;
        }
        if (!inGroup) printers.emplace_back();
        inGroup = true;
        ReadAttribute(attribute, printers.back());
    }
    // Groups that gave no printer-name are dropped, since Find and names go by name.
    std::erase_if(printers, [](const PrinterStatus& printer) { return printer.name.empty(); });
    return printers;
}

// Asks only for the listed attributes; the answer is null when no answer came.
Message Ask(http_t* http, ipp_op_t operation, const std::vector<const char*>& attributes) {
    ipp_t* request = Cups().ippNewRequest(operation);
    Cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(attributes.size()),
                         nullptr, attributes.data());
    return Message(Cups().cupsDoRequest(http, request, "/"), MessageDeleter{});  // takes the request
}
}  // namespace

// The first printer with that name, or null; the pointer stays valid while printers is unchanged.
const PrinterStatus* PrintersOfService::Find(const std::string& name) const {
    for (const PrinterStatus& printer : printers)
        if (printer.name == name) return &printer;
    return nullptr;
}

PrintersOfService AskPrintService() {
    PrintersOfService service;
    const Connection http = Connect();
    if (!http) return service;
    const Message printers =
        Ask(http.get(), IPP_OP_CUPS_GET_PRINTERS,
            {"printer-name", "printer-state", "printer-state-message", "printer-is-accepting-jobs", "media-default"});
    // Statuses up to IPP_STATUS_OK_CONFLICTING are successes; anything above is an error, and the
    // service counts as not reachable.
    if (!printers || Cups().cupsLastError() > IPP_STATUS_OK_CONFLICTING) return service;
    service.reachable = true;
    service.printers = ReadPrinters(printers.get());
    for (const PrinterStatus& printer : service.printers) service.names.push_back(printer.name);
    // No default set is an answer too (not-found), not a missing service.
    const Message fallback = Ask(http.get(), IPP_OP_CUPS_GET_DEFAULT, {"printer-name"});
    // When there is no default, defaultName stays empty.
    if (fallback) service.defaultName = Text(fallback.get(), "printer-name", IPP_TAG_NAME);
    return service;
}

PrintJobResult SubmitPdf(const std::string& printer, const std::string& jobName, std::string_view pdf) {
    const Connection http = Connect();
    // The second value is false only here, where no connection came up.
    if (!http) return {false, false, Cups().cupsLastErrorString()};
    char uri[HTTP_MAX_URI];
    // The queue's path serves both in the printer-uri and as the HTTP resource of the request.
    const std::string resource = "/printers/" + printer;
    Cups().httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, resource.c_str());
    ipp_t* request = Cups().ippNewRequest(IPP_OP_PRINT_JOB);
    Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, Cups().cupsUser());
    Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, jobName.c_str());
    Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "application/pdf");
    // cupsSendRequest takes no ownership of the request; the answer is read after the data.
    const Message owned(request, MessageDeleter{});
    // The length covers the request's attributes and the document after them.
    if (Cups().cupsSendRequest(http.get(), request, resource.c_str(), Cups().ippLength(request) + pdf.size()) !=
            HTTP_STATUS_CONTINUE ||
        Cups().cupsWriteRequestData(http.get(), pdf.data(), pdf.size()) != HTTP_STATUS_CONTINUE)
        return {false, true, Cups().cupsLastErrorString()};
    // Read only after all the data is out; its status tells whether CUPS took the job.
    const Message answer(Cups().cupsGetResponse(http.get(), resource.c_str()), MessageDeleter{});
    if (!answer || Cups().cupsLastError() > IPP_STATUS_OK_CONFLICTING)
        return {false, true, Cups().cupsLastErrorString()};
    return {true, true, ""};
}
