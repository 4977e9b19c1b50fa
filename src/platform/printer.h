#pragma once
// The default printer, as the program's printed output (tickets, the cash
// close, labels) uses it: a current position in twips (1440 per inch), text
// printed at that position, pictures, new pages and the end of a document.
//
// print() writes its text at the current position and ends the line: the
// next line starts at the left edge, one line height further down. A line
// break inside the text (CR LF, LF or CR) also starts a new line at the left
// edge. A document begins with the first operation after endDoc().
//
// Failures (no printer can be opened, a PDF cannot be written) do not throw:
// failed() turns true, lastError() says why, and the rest of the document is
// dropped until endDoc().
#include <QImage>
#include <QString>

namespace qvn {

class Printer {
public:
    virtual ~Printer() = default;

    virtual double currentX() const = 0;
    virtual double currentY() const = 0;
    virtual void setCurrentX(double twips) = 0;
    virtual void setCurrentY(double twips) = 0;

    virtual void print(const QString &text) = 0;
    virtual void paintPicture(const QImage &picture, double x, double y, double width, double height) = 0;
    virtual void newPage() = 0;
    virtual void endDoc() = 0;

    // The height of one printed line and the printable page, in twips.
    virtual double textHeight() const = 0;
    virtual double pageWidth() const = 0;
    virtual double pageHeight() const = 0;

    // Names the current document (the PDF file's name starts with it).
    virtual void setDocumentName(const QString &name) = 0;

    virtual bool failed() const = 0;
    virtual QString lastError() const = 0;

    // The paper of the next document: a sheet (A4 when it goes to a PDF
    // file), or a receipt roll (a PDF page 80 mm wide and as long as the
    // document). Set before the document's first output; endDoc() returns to
    // a sheet.
    enum class Paper { Sheet, Receipt };
    virtual void setPaper(Paper) {}
    // The width of a text as it would print, in twips; 0 when the printer
    // cannot tell.
    virtual double textWidth(const QString &) const { return 0; }
    // The language of the printer's own notice (where a PDF file went): 1
    // Spanish, any other value English. The caller sets it with the
    // document.
    virtual void setLanguage(qint16) {}
};

// The printer every printed output goes to: the installed one (tests) or the
// system's (QtPrinter below).
Printer &printer();
// Installs a printer in place of the system's; nullptr restores it. The
// caller keeps ownership.
void setPrinter(Printer *replacement);

// A new PDF file name in the folder: the document's name, the moment and,
// when that file exists already, a number ("ticket-20261212-101500-2.pdf").
QString freePdfPath(const QString &folder, const QString &document);
// Where printed output goes as PDF files: the PrintTo folder when one is
// set, otherwise "Quorvane" in the user's documents folder.
QString pdfFolder();
// A new, empty PDF file for the document in that folder, readable by its
// owner only (0600); the folders it makes for it are 0700. Its path, or an
// empty text with the reason.
QString newPrivatePdf(const QString &document, QString *failure);
// Tells the user where a PDF document was saved (an information box), in
// the language given (1 Spanish, any other value English).
void tellPdfWritten(const QString &path, qint16 lang);

// Numbers as the printer prints them: the general number text with a blank
// in front of a positive number (the place of its sign) and one after it.
QString printedNumber(double value);

// Splits a text at its line breaks (CR LF, LF or CR).
QStringList printedLines(const QString &text);

}  // namespace qvn
