/*
 * Talks to the print scheduler through libcups: it matches a paper size to the queue's media,
 * sends a PDF as a job, names the default printer and follows a job to its end. Sending creates
 * the job, starts its document, writes the bytes in chunks and finishes the document; a failure or
 * a stop after the job was created cancels it. Errors are read from libcups's last-error state,
 * which the next request overwrites, so LastCupsProblem has to be called before any further
 * libcups call, the cancelling one included.
 */
#include "print/cups_job.h"

#include "print/media_choice.h"

#include <QList>
#include <QThread>
#include <cups/cups.h>
#include <memory>

namespace labelon {
namespace {

// The scheduler's address: the path of its socket, or host:port.
QString SchedulerAddress()
{
    const QString server = QString::fromUtf8(cupsServer());
    if (server.startsWith(u'/'))
        return server;
    return QStringLiteral("%1:%2").arg(server).arg(ippPort());
}

// What the last call to libcups met. A failed connection is named by the
// scheduler's address alone: libcups words it as whatever errno it happened
// to leave ("No such file or directory" for a refused connection).
PrintProblem LastCupsProblem(const QString& printer)
{
    PrintProblem problem;
    problem.printer = printer;
    switch (cupsLastError()) {
    case IPP_STATUS_ERROR_INTERNAL:
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        problem.kind = PrintProblemKind::SchedulerUnreachable;
        problem.server = SchedulerAddress();
        break;
    case IPP_STATUS_ERROR_NOT_FOUND:
        problem.kind = PrintProblemKind::PrinterNotFound;
        break;
    default:
        problem.kind = PrintProblemKind::PrinterRefused;
        problem.detail = QString::fromUtf8(cupsLastErrorString());
        break;
    }
    return problem;
}

// Owns the option array that libcups builds.
struct Options {
    // count and values belong together: cupsAddOption may move the array and returns the new
    // count. Copying is deleted because two owners would free the same array.
    int count = 0;
    cups_option_t* values = nullptr;

    Options() = default;
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;
    ~Options() { cupsFreeOptions(count, values); }

    void add(const char* name, const char* value)
    {
        count = cupsAddOption(name, value, count, &values);
    }
};

// The IPP success codes come first in numeric order, so a success with remarks, such as ignored
// attributes, counts as well.
bool Succeeded(ipp_status_t status)
{
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

constexpr qint64 kChunk = 64 * 1024;

// Sends the document in chunks; false when the sender asked to stop.
bool SendDocument(const QByteArray& pdf, const SendProgress& progress, const QString& printer,
    std::optional<PrintProblem>& problem)
{
    // progress is asked before each chunk and once at the end. For 150000 bytes the chunks are
    // 65536, 65536 and 18928, and progress sees 0, 65536, 131072 and 150000. An empty document
    // skips the loop and gets a single call with 0, 0.
    const qint64 total = pdf.size();
    for (qint64 sent = 0; sent < total;) {
        if (progress && !progress(sent, total))
            return false;
        const qint64 size = std::min(kChunk, total - sent);
        if (cupsWriteRequestData(
                CUPS_HTTP_DEFAULT, pdf.constData() + sent, static_cast<size_t>(size))
            != HTTP_STATUS_CONTINUE) {
            // A set problem is how the caller tells a failed write from a stop, which also returns
            // false but leaves problem empty.
            problem = LastCupsProblem(printer);
            return false;
        }
        sent += size;
    }
    // The document is not finished yet, so the sender can still stop the job after the last byte.
    if (progress && !progress(total, total))
        return false;
    return true;
}

using IppPointer = std::unique_ptr<ipp_t, decltype(&ippDelete)>;

// The job's state and its reasons (in detail), or nothing with why in problem.
std::optional<ipp_jstate_t> JobState(
    int jobId, QString& detail, std::optional<PrintProblem>& problem)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = QByteArrayLiteral("ipp://localhost/jobs/") + QByteArray::number(jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    static const char* const wanted[] = {"job-state", "job-state-reasons"};
    ippAddStrings(
        request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    // cupsDoRequest frees the request itself, so only the answer needs an owner. An answer can
    // arrive and still carry an error status, hence both tests below.
    const IppPointer answer(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs/"), &ippDelete);
    if (!answer || !Succeeded(cupsLastError())) {
        problem = LastCupsProblem({});
        return std::nullopt;
    }
    ipp_attribute_t* state = ippFindAttribute(answer.get(), "job-state", IPP_TAG_ENUM);
    if (!state) {
        problem = ProblemOfKind(PrintProblemKind::JobStateUnknown);
        return std::nullopt;
    }
    QStringList reasons;
    if (ipp_attribute_t* reason
        = ippFindAttribute(answer.get(), "job-state-reasons", IPP_TAG_KEYWORD)) {
        for (int i = 0; i < ippGetCount(reason); ++i)
            reasons.append(QString::fromUtf8(ippGetString(reason, i, nullptr)));
    }
    // CheckJob splits this text at the same ", " to find a single reason; the two separators must
    // stay alike.
    detail = reasons.join(u", ");
    return static_cast<ipp_jstate_t>(ippGetInteger(state, 0));
}

// The media the printer's queue advertises, with the sizes their keywords
// name; keywords that name no size are left out.
std::optional<QList<AdvertisedMedia>> AdvertisedMediaOf(
    const QString& printer, std::optional<PrintProblem>& problem)
{
    char uri[HTTP_MAX_URI];
    // The assembled URI has the printer's name percent-encoded where needed, which pasting the
    // name into a string would not do.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
        "/printers/%s", printer.toUtf8().constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
        "media-supported");
    const IppPointer answer(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"), &ippDelete);
    if (!answer || !Succeeded(cupsLastError())) {
        problem = LastCupsProblem(printer);
        return std::nullopt;
    }
    QList<AdvertisedMedia> advertised;
    // IPP_TAG_ZERO accepts any value type. Without the attribute the list stays empty, which is
    // not reported as a problem here.
    ipp_attribute_t* media = ippFindAttribute(answer.get(), "media-supported", IPP_TAG_ZERO);
    for (int i = 0; media && i < ippGetCount(media); ++i) {
        const char* keyword = ippGetString(media, i, nullptr);
        // The result may point to storage that libcups reuses on its next lookup, so the size is
        // copied out at once. "iso_a4_210x297mm" has a width of 21000 and a length of 29700,
        // giving 210 x 297 mm.
        if (const pwg_media_t* size = keyword ? pwgMediaForPWG(keyword) : nullptr) {
            // PWG sizes are in hundredths of a millimetre.
            advertised.append(
                {QByteArray(keyword), QSizeF(size->width / 100.0, size->length / 100.0)});
        }
    }
    return advertised;
}

} // namespace

// Either media or problem is filled in. A failed query reports its own problem, so
// PaperSizeNotTaken means that the queue did answer but no media was chosen for the paper.
PaperMedia MediaForPaperOn(const QString& printer, QSizeF paperMm)
{
    PaperMedia chosen;
    const std::optional<QList<AdvertisedMedia>> advertised
        = AdvertisedMediaOf(printer, chosen.problem);
    if (!advertised)
        return chosen;
    if (std::optional<QByteArray> media = MediaForPaper(paperMm, QueueMediaFrom(*advertised))) {
        chosen.media = *media;
        return chosen;
    }
    PrintProblem problem = ProblemOfKind(PrintProblemKind::PaperSizeNotTaken);
    problem.printer = printer;
    problem.x = paperMm.width();
    problem.y = paperMm.height();
    chosen.problem = problem;
    return chosen;
}

// Ends in one of three ways: jobId set on success, cancelled set when progress asked to stop, or
// problem set. jobId is filled in only at the very end, so a job that was cancelled halfway is not
// handed out.
SubmitResult SubmitPdf(const CupsJob& job, const SendProgress& progress)
{
    const QByteArray printer = job.printer.toUtf8();
    const QByteArray title = job.title.toUtf8();
    Options options;
    // cupsAddOption replaces an option of the same name, so a "copies" in job.options wins over
    // this one.
    options.add("copies", "1");
    for (const auto& [name, value] : job.options)
        options.add(name.constData(), value.constData());

    SubmitResult result;
    const int jobId = cupsCreateJob(
        CUPS_HTTP_DEFAULT, printer.constData(), title.constData(), options.count, options.values);
    if (jobId <= 0) {
        result.problem = LastCupsProblem(job.printer);
        return result;
    }
    if (cupsStartDocument(
            CUPS_HTTP_DEFAULT, printer.constData(), jobId, title.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE) {
        // Taken before the cancel request, which would overwrite the last error. Without the
        // cancel, a job with no document would stay in the queue.
        result.problem = LastCupsProblem(job.printer);
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.constData(), jobId, 0);
        return result;
    }
    const bool sent = SendDocument(job.pdf, progress, job.printer, result.problem);
    // Called even after a stop or a failed write, because the request on the shared connection has
    // to be ended before the cancel can be sent over it.
    const ipp_status_t status = cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.constData());
    if (!sent || !Succeeded(status)) {
        // A problem from SendDocument is kept as the first cause. A stop counts as cancelled only
        // if finishing went well; otherwise the error from finishing is reported.
        if (!result.problem && Succeeded(status))
            result.cancelled = true;
        else if (!result.problem)
            result.problem = LastCupsProblem(job.printer);
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.constData(), jobId, 0);
        return result;
    }
    result.jobId = jobId;
    return result;
}

std::optional<QString> DefaultPrinterName(PrintProblem& problem)
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) {
        // No destination together with a status of OK or "not found" means that no default is set;
        // any other status is a real failure of the query.
        problem = cupsLastError() == IPP_STATUS_OK || cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND
            ? ProblemOfKind(PrintProblemKind::NoDefaultPrinter)
            : LastCupsProblem({});
        return std::nullopt;
    }
    // Copied before cupsFreeDests releases the string.
    const QString name = QString::fromUtf8(dest->name);
    cupsFreeDests(1, dest);
    return name;
}

// end is set only for the states a job cannot leave. A held or stopped job may still go on, so it
// gets stopped and no end.
JobOutcome CheckJob(int jobId)
{
    JobOutcome outcome;
    const std::optional<ipp_jstate_t> state = JobState(jobId, outcome.detail, outcome.problem);
    if (!state)
        return outcome;
    switch (*state) {
    case IPP_JSTATE_COMPLETED:
        outcome.end = JobEnd::Completed;
        break;
    case IPP_JSTATE_ABORTED:
        outcome.end = JobEnd::Aborted;
        break;
    case IPP_JSTATE_CANCELED:
        outcome.end = JobEnd::Cancelled;
        break;
    case IPP_JSTATE_HELD:
    case IPP_JSTATE_STOPPED:
        outcome.stopped = true;
        break;
    default:
        // A stopped printer keeps its jobs pending; the scheduler says so in their reasons.
        outcome.stopped = outcome.detail.split(QStringLiteral(", ")).contains(u"printer-stopped");
        break;
    }
    return outcome;
}

// Blocks the calling thread without a time limit: a held or stopped job is polled until it ends or
// a query fails. The first check comes before any sleep. pollMs must not be negative, since it is
// cast to an unsigned type.
JobOutcome WaitForJob(int jobId, int pollMs)
{
    for (;;) {
        JobOutcome outcome = CheckJob(jobId);
        if (outcome.end || outcome.problem)
            return outcome;
        QThread::msleep(static_cast<unsigned long>(pollMs));
    }
}

} // namespace labelon
