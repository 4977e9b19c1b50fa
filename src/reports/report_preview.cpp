/*
 * A print preview dialog for a Printable report. The constructor lays the report out once, keeping
 * the page starts and the source places, and each page shown is painted on demand into an image at
 * the current zoom. Navigation buttons and keys call showPage, which clamps the page and redraws.
 * Zoom comes either from a fit mode, which is worked out again on resize, or from steps taken with
 * buttons, keys and Ctrl+wheel. One entry source is kept between draws and reused when the next
 * page follows the one drawn last. Printing goes through an installed chooser or a print dialog,
 * and falls back to send when there is neither a chooser nor any printer.
 */
#include "reports/report_preview.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintEngine>
#include <QPrinterInfo>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "platform/msgbox.h"

namespace qvn::reports {

namespace {

// The sheet on the screen: 96 dots to the inch, as the page reads at 100 %.
constexpr double kScreenDpi = 96.0;
// Each zoom step multiplies or divides by 1.25, and zoom stays between 0.25 and 4 times the 96-dpi
// sheet.
constexpr double kZoomStep = 1.25;
constexpr double kZoomMin = 0.25;
constexpr double kZoomMax = 4.0;

// Where Qt keeps, on a printer of the print system, the job options its
// print dialog chose (a list of names and values).
constexpr auto kJobOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Buttons are not auto-default, so Enter in the dialog does not press whichever one has focus.
QPushButton *button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// One chooser for the whole program, kept in a function-local static and empty until
// setPrintChooser installs one.
ReportPreview::PrintChooser &installedChooser()
{
    static ReportPreview::PrintChooser chooser;
    return chooser;
}

}  // namespace

// Job options come as name and value pairs; every page-ranges pair is dropped and a lone last item
// is kept. Example: copies, 2, page-ranges, 2-3 gives copies, 2.
QStringList withoutPageRanges(const QStringList &jobOptions)
{
    QStringList kept;
    qsizetype i = 0;
    for (; i + 1 < jobOptions.size(); i += 2) {
        if (jobOptions.at(i) != QLatin1String("page-ranges"))
            kept << jobOptions.at(i) << jobOptions.at(i + 1);
    }
    if (i < jobOptions.size())
        kept << jobOptions.at(i);
    return kept;
}

void ReportPreview::setPrintChooser(PrintChooser chooser)
{
    installedChooser() = std::move(chooser);
}

ReportPreview::ReportPreview(const Printable &report, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
{
    setObjectName(QStringLiteral("vista_previa"));
    const bool english = report.document.english;
    setWindowTitle((english ? QStringLiteral("Print Preview - ") : QStringLiteral("Vista Preliminar - "))
                   + report.document.title);
    bprimera = button("bprimera", QStringLiteral("|<"), this);
    banterior = button("banterior", QStringLiteral("<"), this);
    bsiguiente = button("bsiguiente", QStringLiteral(">"), this);
    bultima = button("bultima", QStringLiteral(">|"), this);
    bimprimir = button("bimprimir", english ? QStringLiteral("Print") : QStringLiteral("Imprimir"), this);
    bcerrar = button("bcerrar", english ? QStringLiteral("Close") : QStringLiteral("Cerrar"), this);
    bpagina = button("bpagina", english ? QStringLiteral("Whole page") : QStringLiteral("Pagina completa"), this);
    bancho = button("bancho", english ? QStringLiteral("Page width") : QStringLiteral("Ancho de pagina"), this);
    bmenos = button("bmenos", QStringLiteral("-"), this);
    bmas = button("bmas", QStringLiteral("+"), this);
    // Clicking the zoom buttons leaves keyboard focus where it was.
    for (QPushButton *b : {bpagina, bancho, bmenos, bmas})
        b->setFocusPolicy(Qt::NoFocus);
    bmenos->setToolTip(QStringLiteral("Ctrl+-"));
    bmas->setToolTip(QStringLiteral("Ctrl++"));
    lpagina = new QLabel(this);
    lpagina->setObjectName(QStringLiteral("lpagina"));
    m_sheet = new QLabel;
    m_sheet->setObjectName(QStringLiteral("hoja"));
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_sheet);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The viewport's events pass through eventFilter, which takes Ctrl+wheel for zooming.
    m_scroll->viewport()->installEventFilter(this);

    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {bprimera, banterior})
        bar->addWidget(b);
    bar->addWidget(lpagina);
    for (QPushButton *b : {bsiguiente, bultima})
        bar->addWidget(b);
    bar->addStretch(1);
    for (QPushButton *b : {bpagina, bancho, bmenos, bmas})
        bar->addWidget(b);
    bar->addStretch(1);
    bar->addWidget(bimprimir);
    bar->addWidget(bcerrar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);
    resize(900, 760);

    connect(bprimera, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(banterior, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(bsiguiente, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(bultima, &QPushButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(bpagina, &QPushButton::clicked, this, [this] { setFit(Fit::WholePage); });
    connect(bancho, &QPushButton::clicked, this, [this] { setFit(Fit::PageWidth); });
    connect(bmas, &QPushButton::clicked, this, [this] { zoomBy(kZoomStep); });
    connect(bmenos, &QPushButton::clicked, this, [this] { zoomBy(1.0 / kZoomStep); });
    connect(bimprimir, &QPushButton::clicked, this, &ReportPreview::print);
    connect(bcerrar, &QPushButton::clicked, this, &QDialog::reject);

    // A failed layout still keeps the starts found up to the failure; a failure with no message
    // gets a Spanish default.
    if (!layOut(report.document, report.entries, &m_starts, &m_error, &m_marks) && m_error.isEmpty())
        m_error = QStringLiteral("No se pudo dibujar el informe.");
    // At least one start, so page 0 can always be drawn.
    if (m_starts.isEmpty())
        m_starts = {0};
    m_zoom = fitZoom(m_fit);
    showPage(0);
}

ReportPreview::~ReportPreview() = default;

// Clamped to the pages laid out, so buttons and keys may ask for pages past either end.
void ReportPreview::showPage(int page)
{
    m_page = std::clamp(page, 0, pageCount() - 1);
    draw();
    const QString text = m_report.document.english ? QStringLiteral("Page %1 of %2") : QStringLiteral("Pagina %1 de %2");
    lpagina->setText(text.arg(m_page + 1).arg(pageCount()));
    bprimera->setEnabled(m_page > 0);
    banterior->setEnabled(m_page > 0);
    bsiguiente->setEnabled(m_page + 1 < pageCount());
    bultima->setEnabled(m_page + 1 < pageCount());
}

void ReportPreview::draw()
{
    const int page = m_page;
    // The rows of the page: on from the page before when that was the one
    // drawn last, otherwise from the page's own start.
    if (!m_source || m_sourcePage != page) {
        // sourceAtPage seeks to the page's stored place, or reads up to its start.
        m_source = sourceAtPage(m_report.entries, m_starts, m_marks, page);
        m_sourcePage = page;
    }
    const double dpi = kScreenDpi * m_zoom;
    const QPageLayout layout = pageLayoutFor(m_report.document);
    const QRectF full = layout.fullRect(QPageLayout::Inch);
    const QRectF area = layout.paintRect(QPageLayout::Inch);
    const qreal ratio = devicePixelRatioF();
    // At zoom 1, a portrait A4 sheet of 8.27 by 11.69 inches at 96 dpi gives about 794 by 1122
    // dots, multiplied by the device pixel ratio for the image.
    const QSize size(qRound(full.width() * dpi), qRound(full.height() * dpi));
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // Dots per meter match dpi, so fonts set in points come out at the same scale as the positions
    // drawn with dpi / 72.
    const int dpm = int(dpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::Antialiasing);
        // paintPage draws from the corner of the printable area, so the origin moves in by the
        // margins.
        painter.translate(area.left() * dpi, area.top() * dpi);
        paintPage(m_report.document, m_starts, page, *m_source, painter, dpi / 72.0);
    }
    if (!m_source->error().isEmpty())
        m_error = m_source->error();
    // The source now stands at the next page's start, so drawing that page next reads on without
    // seeking.
    m_sourcePage = page + 1;
    m_sheet->setPixmap(QPixmap::fromImage(image));
    m_sheet->adjustSize();
    bmas->setEnabled(m_zoom < kZoomMax);
    bmenos->setEnabled(m_zoom > kZoomMin);
}

double ReportPreview::fitZoom(Fit fit) const
{
    const QRectF full = pageLayoutFor(m_report.document).fullRect(QPageLayout::Inch);
    // The room inside the scrolling area, less a margin and a scroll bar.
    const QSize room = m_scroll->maximumViewportSize();
    // The viewport is given at least 100 dots either way.
    const double w = std::max(100, room.width() - 24);
    const double h = std::max(100, room.height() - 12);
    const double byWidth = w / (full.width() * kScreenDpi);
    const double byHeight = h / (full.height() * kScreenDpi);
    switch (fit) {
    // Whole page takes the smaller factor so that both sides fit.
    case Fit::WholePage: return std::clamp(std::min(byWidth, byHeight), kZoomMin, kZoomMax);
    case Fit::PageWidth: return std::clamp(byWidth, kZoomMin, kZoomMax);
    case Fit::Scale: break;
    }
    return m_zoom;
}

void ReportPreview::setFit(Fit fit)
{
    m_fit = fit;
    const double zoom = fitZoom(fit);
    // m_fit is kept even when the zoom does not change, so later resizes go on fitting.
    if (std::abs(zoom - m_zoom) < 1e-3)
        return;
    m_zoom = zoom;
    draw();
}

void ReportPreview::zoomBy(double factor)
{
    const double zoom = std::clamp(m_zoom * factor, kZoomMin, kZoomMax);
    // Any step leaves the fit modes, so resizing no longer changes the zoom.
    m_fit = Fit::Scale;
    if (std::abs(zoom - m_zoom) < 1e-3)
        return;
    m_zoom = zoom;
    draw();
}

void ReportPreview::print()
{
    const PrintChooser &chooser = installedChooser();
    if (!chooser && QPrinterInfo::availablePrinters().isEmpty()) {
        // No printer on this machine: a PDF file, and the user is told where.
        const Outcome out = send(m_report, Destination::Printer);
        if (!out.ok)
            m_error = out.error;
        accept();
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    setUpPrinter(printer, m_report.document);
    // By default every page is printed.
    printer.setFromTo(1, pageCount());
    bool chosen = false;
    if (chooser) {
        chosen = chooser(printer, pageCount());
    } else {
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, pageCount());
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
        dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
        chosen = runModal(dialog) == QDialog::Accepted;
    }
    if (!chosen)
        return;   // the preview stays open
    // The dialog's box of pages ("2-3") also asks the print server to pick
    // those pages out of the job; the job holds only those pages already,
    // and the server would pick again among them (page 2 of a job of two).
    if (QPrintEngine *engine = printer.printEngine()) {
        const QVariant options = engine->property(kJobOptions);
        if (options.isValid())
            engine->setProperty(kJobOptions, withoutPageRanges(options.toStringList()));
    }
    const int current = m_page + 1;
    const QPrinter::PrintRange range = printer.printRange();
    const QPageRanges pages = printer.pageRanges();
    // Pages are 1-based, as the dialog shows them; with no range chosen, or an empty range list,
    // every page prints.
    auto wanted = [&](int page) {
        if (range == QPrinter::CurrentPage)
            return page == current;
        if (range == QPrinter::PageRange && !pages.isEmpty())
            return pages.contains(page);
        return true;
    };
    printReport(m_report, printer, wanted, &m_error);
    // The preview closes after printing, whether or not printReport succeeded; a failure is left
    // in m_error.
    accept();
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Plus:
        // Ctrl+= counts as Ctrl++, so zooming in works without Shift.
        case Qt::Key_Equal: zoomBy(kZoomStep); return;
        case Qt::Key_Minus: zoomBy(1.0 / kZoomStep); return;
        default: break;
        }
    }
    switch (event->key()) {
    case Qt::Key_PageDown: showPage(m_page + 1); return;
    case Qt::Key_PageUp: showPage(m_page - 1); return;
    case Qt::Key_Home: showPage(0); return;
    case Qt::Key_End: showPage(pageCount() - 1); return;
    default: break;
    }
    // Other keys, Escape among them, go on to QDialog.
    QDialog::keyPressEvent(event);
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Fit modes follow the window's size; this is skipped while no starts are set.
    if (m_fit != Fit::Scale && !m_starts.isEmpty())
        setFit(m_fit);
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int steps = wheel->angleDelta().y();
            if (steps != 0)
                zoomBy(steps > 0 ? kZoomStep : 1.0 / kZoomStep);
            // Ctrl+wheel is always taken here, even with no vertical turn, so the area does not
            // also scroll.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace qvn::reports

