// The three places a report goes: the print preview, the default printer and
// a PDF file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "data/session.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/registry.h"
#include "reports/report_output.h"
#include "reports/report_preview.h"

namespace qvn::reports {

namespace {

QString stemOf(const QString &name)
{
    const QString base = QFileInfo(name).completeBaseName();
    return base.isEmpty() ? QStringLiteral("informe") : base;
}

Outcome toPdf(const Printable &report)
{
    const Document &document = report.document;
    Outcome out;
    const QString path = newPrivatePdf(stemOf(document.name), &out.error);
    if (path.isEmpty())
        return out;
    if (!writePdf(report, path, &out.error))
        return out;
    out.ok = true;
    out.pdfPath = path;
    out.rows = document.dataRows;
    tellPdfWritten(path, qvn::session().lang);
    return out;
}

Outcome toPrinter(const Printable &report)
{
    const Document &document = report.document;
    Outcome out;
    const QPrinterInfo system = QPrinterInfo::defaultPrinter();
    if (system.isNull())
        return toPdf(report);   // no printer on this machine: a PDF file, as for tickets
    QPrinter printer(system, QPrinter::HighResolution);
    setUpPrinter(printer, document);
    if (!printReport(report, printer, {}, &out.error))
        return out;
    out.ok = true;
    out.rows = document.dataRows;
    return out;
}

Outcome toPreview(const Printable &report)
{
    Outcome out;
    ReportPreview preview(report);
    runModal(preview);
    if (!preview.ok()) {
        out.error = preview.error();
        return out;
    }
    out.ok = true;
    out.rows = report.document.dataRows;
    return out;
}

}  // namespace

void setUpPrinter(QPrinter &printer, const Document &document)
{
    printer.setDocName(stemOf(document.name));
    printer.setPageLayout(pageLayoutFor(document));
}

bool printReport(const Printable &report, QPrinter &printer, const std::function<bool(int page)> &chosen,
                 QString *error)
{
    QString why;
    const bool ok = chosen ? paintPages(report.document, report.entries, printer, chosen, &why)
                           : paintReport(report.document, report.entries, printer, &why);
    if (!ok && error)
        *error = why.isEmpty() ? QStringLiteral("No se pudo imprimir en la impresora '%1'.").arg(printer.printerName())
                               : why;
    return ok;
}

bool writePdf(const Printable &report, const QString &path, QString *error)
{
    const Document &document = report.document;
    bool ok = false;
    QString why;
    {
        QPdfWriter writer(path);
        writer.setResolution(300);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Quorvane"));
        writer.setPageLayout(pageLayoutFor(document));
        ok = paintReport(document, report.entries, writer, &why);
    }
    ok = ok && QFileInfo(path).size() > 0;
    if (!ok) {
        QFile::remove(path);
        if (error)
            *error = why.isEmpty() ? QStringLiteral("No se pudo escribir el archivo '%1'.").arg(QDir::toNativeSeparators(path))
                                   : why;
    }
    return ok;
}

bool writePdf(const Document &document, const QString &path, QString *error)
{
    return writePdf(Printable{document, entriesOf(document)}, path, error);
}

Outcome send(const Printable &report, Destination where)
{
    switch (where) {
    case Destination::Pdf: return toPdf(report);
    case Destination::Printer: return toPrinter(report);
    case Destination::Preview: break;
    }
    return toPreview(report);
}

}  // namespace qvn::reports
