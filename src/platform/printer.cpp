/*
 * Implements the program's Printer on QPrinter and QPainter, together with the helpers for PDF
 * output. QtPrinter opens a document lazily: the first print, picture or newPage calls begin(),
 * which picks the default printer or, when a print destination is set or no printer exists, a new
 * owner-only PDF file. endDoc() closes the document and resets every per-document field. A receipt
 * going to PDF is not painted as it comes: its lines and pictures are collected and painted on one
 * page sized to their extent at endDoc(). Positions stay in twips and become device pixels only
 * when drawn.
 */
#include "platform/printer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QStandardPaths>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "platform/msgbox.h"
#include "platform/private_files.h"
#include "platform/registry.h"
#include "platform/regional.h"

namespace qvn {

namespace {

constexpr double kTwipsPerPoint = 20.0;

// The system's printer: the default printer, or a PDF file in a folder when
// the print setting names one or the machine has no printer.
class QtPrinter final : public Printer {
public:
    // Ends a painter that endDoc() never closed while m_device still exists; a collected roll is
    // not painted here.
    ~QtPrinter() override
    {
        if (m_painter.isActive())
            m_painter.end();
    }

    double currentX() const override { return m_x; }
    double currentY() const override { return m_y; }
    void setCurrentX(double twips) override { m_x = twips; }
    void setCurrentY(double twips) override { m_y = twips; }

    void print(const QString &text) override
    {
        if (!begin())
            return;
        // Each line goes at the current position, and then x returns to 0 and y moves down one
        // textHeight; an empty line only moves down. E.g. "A\r\nB\n" at y 0 with 195-twip lines
        // puts A at 0 and B at 195, and leaves y at 585, because the trailing break adds an empty
        // third line.
        const QStringList lines = printedLines(text);
        const double step = textHeight();
        for (int i = 0; i < lines.size(); ++i) {
            if (!lines[i].isEmpty()) {
                if (m_roll)
                    m_rollItems.push_back(RollItem{m_x, m_y, lines[i], {}, 0, 0});
                else
                    drawLine(m_x, m_y, lines[i]);
            }
            m_x = 0;
            m_y += step;
        }
    }

    void paintPicture(const QImage &picture, double x, double y, double width, double height) override
    {
        if (!begin())
            return;
        // Position and size are in twips; on a roll the picture is kept in full, to be painted in
        // printRoll.
        if (m_roll)
            m_rollItems.push_back(RollItem{x, y, {}, picture, width, height});
        else
            m_painter.drawImage(QRectF(toDevice(x), toDevice(y), toDevice(width), toDevice(height)), picture);
    }

    void newPage() override
    {
        if (!begin())
            return;
        if (m_roll) {
            // A roll has no pages: the text goes on below.
            m_y = rollBottom() + textHeight();
            m_x = 0;
            return;
        }
        // A failed page break marks the document broken, so begin() drops every later output until
        // endDoc().
        if (!m_device->newPage())
            fail(QStringLiteral("No se pudo comenzar una pagina nueva."));
        m_x = 0;
        m_y = 0;
    }

    void endDoc() override
    {
        // Only now does rollBottom know the roll's full length. Nothing is painted when no item
        // was collected or the document already failed.
        if (m_roll && !m_rollItems.empty() && !m_broken)
            printRoll();
        m_roll = false;
        m_rollStarted = false;
        m_rollItems.clear();
        m_paper = Paper::Sheet;
        // wasActive is read before end(). A roll whose printRoll failed or never ran has no active
        // painter, so ok stays false, no notice is shown and the empty PDF made for it is removed.
        const bool wasActive = m_painter.isActive();
        if (wasActive && !m_painter.end() && !m_broken)
            fail(QStringLiteral("No se pudo terminar el documento."));
        const QString pdf = m_pdfPath;
        const bool ok = wasActive && !m_broken;
        m_device.reset();
        m_pdfPath.clear();
        m_broken = false;
        m_x = 0;
        m_y = 0;
        if (!ok && !pdf.isEmpty() && QFileInfo(pdf).size() == 0)
            QFile::remove(pdf);   // made for a document that was never written
        if (ok && !pdf.isEmpty())
            tellPdfWritten(pdf, m_lang);
    }

    double textHeight() const override
    {
        // With a document open, the font's line spacing is measured on the device and turned from
        // device pixels into twips. Otherwise the primary screen's DPI is used (96 when there is
        // no screen or it reports 0 or less): 13 pixels at 96 DPI gives 13 * 1440 / 96 = 195
        // twips. A roll measures this way while it collects, because its painter starts only in
        // printRoll.
        if (m_painter.isActive())
            return QFontMetricsF(m_painter.font(), m_device.get()).lineSpacing() * 1440.0 / m_device->resolution();
        const QScreen *screen = QGuiApplication::primaryScreen();
        const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        return QFontMetricsF(printFont()).lineSpacing() * 1440.0 / (dpi > 0 ? dpi : 96.0);
    }

    double pageWidth() const override
    {
        // A roll to PDF has 74 mm of printable width (80 mm less two 3 mm margins), about 4195
        // twips; any other page is its paint rect in points times 20.
        if (m_paper == Paper::Receipt && rollToPdf())
            return (kRollWidthMm - 2 * kRollMarginMm) / 25.4 * 1440.0;
        return paintRectPoints().width() * kTwipsPerPoint;
    }
    double pageHeight() const override
    {
        if (m_paper == Paper::Receipt && rollToPdf())
            return 1e9;   // a roll is as long as its document
        return paintRectPoints().height() * kTwipsPerPoint;
    }

    void setDocumentName(const QString &name) override { m_docName = name; }

    void setLanguage(qint16 lang) override { m_lang = lang; }

    void setPaper(Paper paper) override
    {
        if (m_painter.isActive() || m_rollStarted)
            return;   // the document has begun on its paper
        m_paper = paper;
        // Clearing the cache makes rollToPdf check the destination and the default printer again
        // for the new paper.
        m_rollPdf.reset();
    }

    double textWidth(const QString &text) const override
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        // Measured against the screen's DPI rather than a device's, so it answers before any
        // document is open; the font follows m_paper.
        double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
        if (dpi <= 0)
            dpi = 96.0;
        return QFontMetricsF(printFont()).horizontalAdvance(text) * 1440.0 / dpi;
    }

    bool failed() const override { return m_failed; }
    QString lastError() const override { return m_error; }

private:
    // The ticket's lines are 250 twips apart; a font of 7.5 points keeps the
    // running text within that pitch. A receipt prints in a fixed-pitch font,
    // as receipt printers do, of a size that puts 52 characters on an 80 mm
    // roll: its columns are counted in characters, whatever the text.
    QFont printFont() const
    {
        if (m_paper == Paper::Receipt) {
            QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            font.setStyleHint(QFont::TypeWriter);
            font.setFixedPitch(true);
            font.setPointSizeF(6.5);
            return font;
        }
        QFont font = QGuiApplication::font();
        font.setPointSizeF(7.5);
        return font;
    }

    QRectF paintRectPoints() const
    {
        // Before any device exists, the page is taken as A4 portrait with 18-point margins, so
        // page sizes can be asked for before the first output.
        if (m_device)
            return m_device->pageLayout().paintRect(QPageLayout::Point);
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18))
            .paintRect(QPageLayout::Point);
    }

    double toDevice(double twips) const { return twips * m_device->resolution() / 1440.0; }

    void drawLine(double x, double y, const QString &text)
    {
        // drawText places the text's baseline at the point, so the ascent is added to put the top
        // of the text at y.
        const double ascent = QFontMetricsF(m_painter.font(), m_device.get()).ascent();
        m_painter.drawText(QPointF(toDevice(x), toDevice(y) + ascent), text);
    }

    // A receipt goes on a roll when it goes to a PDF file; a printer keeps
    // its own paper.
    bool rollToPdf() const
    {
        // Computed once and cached; this is the same test that begin() uses to choose a PDF file.
        // mutable lets the const page-size queries fill the cache.
        if (!m_rollPdf)
            m_rollPdf = !printDestination().trimmed().isEmpty() || QPrinterInfo::defaultPrinter().isNull();
        return *m_rollPdf;
    }

    double rollBottom() const
    {
        double bottom = 0;
        for (const RollItem &item : m_rollItems)
            bottom = std::max(bottom, item.y + (item.text.isEmpty() ? item.height : textHeight()));
        return std::max(bottom, m_y);
    }

    // The roll's page, 80 mm wide and as long as what was printed on it.
    void printRoll()
    {
        const double bottom = rollBottom();
        // The page is the items' extent plus two 3 mm margins, at least 20 mm long; a bottom of
        // 7200 twips (5 inches) gives 127 + 6 = 133 mm.
        const double heightMm = bottom / 1440.0 * 25.4 + 2 * kRollMarginMm;
        m_device->setPageSize(QPageSize(QSizeF(kRollWidthMm, std::max(heightMm, 20.0)), QPageSize::Millimeter,
                                        QStringLiteral("Receipt"), QPageSize::ExactMatch));
        m_device->setPageMargins(QMarginsF(kRollMarginMm, kRollMarginMm, kRollMarginMm, kRollMarginMm),
                                 QPageLayout::Millimeter);
        // The painter starts only after the page size and margins are set, so the roll's single
        // page has them.
        if (!m_painter.begin(m_device.get())) {
            fail(QStringLiteral("No se pudo escribir el archivo '%1'.").arg(QDir::toNativeSeparators(m_pdfPath)));
            return;
        }
        m_painter.setFont(printFont());
        m_painter.setPen(Qt::black);
        for (const RollItem &item : m_rollItems) {
            if (item.text.isEmpty())
                m_painter.drawImage(QRectF(toDevice(item.x), toDevice(item.y), toDevice(item.width),
                                           toDevice(item.height)),
                                    item.picture);
            else
                drawLine(item.x, item.y, item.text);
        }
    }

    // m_failed lasts until the next document begins, while endDoc() clears m_broken, so failed()
    // still reports the failure after the document is closed.
    void fail(const QString &why)
    {
        m_failed = true;
        m_broken = true;
        m_error = why;
    }

    // Starts a document when none is open; false when the document is lost.
    bool begin()
    {
        // A broken document refuses all output until endDoc(). An active painter or a collecting
        // roll means the document has already begun.
        if (m_broken)
            return false;
        if (m_painter.isActive() || m_roll)
            return true;
        m_failed = false;
        m_error.clear();
        m_x = 0;
        m_y = 0;

        const QPrinterInfo system = QPrinterInfo::defaultPrinter();
        // A PDF file is chosen when a print destination is set or no default printer exists;
        // newPrivatePdf creates it empty and owner-only before QPrinter writes to it.
        if (!printDestination().trimmed().isEmpty() || system.isNull()) {
            QString failure;
            m_pdfPath = newPrivatePdf(m_docName, &failure);
            if (m_pdfPath.isEmpty()) {
                fail(failure);
                return false;
            }
            m_device = std::make_unique<QPrinter>(QPrinter::HighResolution);
            m_device->setOutputFormat(QPrinter::PdfFormat);
            m_device->setOutputFileName(m_pdfPath);
            m_device->setPageSize(QPageSize(QPageSize::A4));
            if (m_paper == Paper::Receipt) {
                // Painted when the document ends, once its length is known.
                m_device->setDocName(m_docName.isEmpty() ? QStringLiteral("Quorvane") : m_docName);
                // A receipt to PDF starts collecting without a painter. m_rollStarted keeps
                // setPaper from changing the paper until endDoc().
                m_roll = true;
                m_rollStarted = true;
                return true;
            }
        } else {
            m_device = std::make_unique<QPrinter>(system, QPrinter::HighResolution);
        }
        m_device->setDocName(m_docName.isEmpty() ? QStringLiteral("Quorvane") : m_docName);
        if (!m_painter.begin(m_device.get())) {
            fail(m_pdfPath.isEmpty()
                     ? QStringLiteral("No se pudo abrir la impresora '%1'.").arg(system.printerName())
                     : QStringLiteral("No se pudo escribir el archivo '%1'.").arg(QDir::toNativeSeparators(m_pdfPath)));
            m_device.reset();
            if (!m_pdfPath.isEmpty())
                QFile::remove(m_pdfPath);   // made for this document, left empty
            m_pdfPath.clear();
            return false;
        }
        m_painter.setFont(printFont());
        m_painter.setPen(Qt::black);
        return true;
    }

    struct RollItem {
        double x = 0;
        double y = 0;
        QString text;         // a line of text, or
        QImage picture;       // a picture of this size (twips)
        double width = 0;
        double height = 0;
    };

    static constexpr double kRollWidthMm = 80;
    static constexpr double kRollMarginMm = 3;

    std::unique_ptr<QPrinter> m_device;
    QPainter m_painter;
    Paper m_paper = Paper::Sheet;
    qint16 m_lang = 0;
    mutable std::optional<bool> m_rollPdf;
    std::vector<RollItem> m_rollItems;
    bool m_roll = false;          // the open document is a receipt roll
    bool m_rollStarted = false;

    QString m_pdfPath;
    QString m_docName;
    QString m_error;
    double m_x = 0;
    double m_y = 0;
    bool m_failed = false;   // the last document failed
    bool m_broken = false;   // the open document failed: drop the rest
};

// A reference to a function-local static pointer, so setPrinter writes the same pointer that
// printer() reads; null means no replacement.
Printer *&installed()
{
    static Printer *p = nullptr;
    return p;
}

}  // namespace

Printer &printer()
{
    if (installed())
        return *installed();
    // Made on first use of the system printer and kept as a static; its destructor ends any
    // painter still open.
    static QtPrinter system;
    return system;
}

void setPrinter(Printer *replacement)
{
    installed() = replacement;
}

QString freePdfPath(const QString &folder, const QString &document)
{
    // E.g. document "cierre" gives folder/cierre-<yyyyMMdd-HHmmss>.pdf, then the suffixes -2, -3
    // and so on while those names exist; an empty name uses "documento".
    const QString stem = folder + QLatin1Char('/') + (document.isEmpty() ? QStringLiteral("documento") : document)
        + QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = stem + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".pdf");
    return path;
}

QString pdfFolder()
{
    const QString chosen = printDestination().trimmed();
    if (!chosen.isEmpty())
        return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Quorvane");
}

QString newPrivatePdf(const QString &document, QString *failure)
{
    const QString folder = pdfFolder();
    if (!makePrivateFolder(folder)) {
        *failure = QStringLiteral("No se pudo crear la carpeta '%1'.").arg(QDir::toNativeSeparators(folder));
        return QString();
    }
    // Made before anything is written into it, so that the shop's figures
    // are never readable by others, not even while they are written.
    const QString path = freePdfPath(folder, document);
    // createPrivateFile uses an exclusive create, so a file that appears between freePdfPath's
    // check and this point makes the call fail rather than reuse that file.
    if (!createPrivateFile(path, nullptr)) {
        *failure = QStringLiteral("No se pudo escribir el archivo '%1'.").arg(QDir::toNativeSeparators(path));
        return QString();
    }
    return path;
}

void tellPdfWritten(const QString &path, qint16 lang)
{
    const bool spanish = lang == 1;
    msgBox((spanish ? QStringLiteral("El documento se guardo como PDF en el archivo:\n")
                    : QStringLiteral("The document was saved as a PDF file:\n"))
               + QDir::toNativeSeparators(path),
           MsgButtons::Ok, MsgIcon::Information, spanish ? QStringLiteral("Impresion") : QStringLiteral("Printing"));
}

QString printedNumber(double value)
{
    const QString text = numberText(value);
    // E.g. a numberText of "12.5" prints as " 12.5 " and "-3" prints as "-3 ", so signed and
    // unsigned numbers take the same width.
    return (text.startsWith(QLatin1Char('-')) ? QString() : QStringLiteral(" ")) + text + QLatin1Char(' ');
}

QStringList printedLines(const QString &text)
{
    QString t = text;
    // CR LF is replaced first so it counts as one break rather than two, and only then does a lone
    // CR become LF. A trailing break yields a last empty line: "A\n" gives "A" and "".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

}  // namespace qvn
