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
#include <QVBoxLayout>

namespace qvn::reports {

namespace {

// The sheet on the screen: 96 dots to the inch, as the page reads at 100 %.
constexpr double kScreenDpi = 96.0;

QPushButton *button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

ReportPreview::ReportPreview(const Printable &report, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
{
    setObjectName(QStringLiteral("vista_previa"));
    setWindowTitle(QStringLiteral("Vista Preliminar - ") + report.document.title);
    const bool english = report.document.english;
    bprimera = button("bprimera", QStringLiteral("|<"), this);
    banterior = button("banterior", QStringLiteral("<"), this);
    bsiguiente = button("bsiguiente", QStringLiteral(">"), this);
    bultima = button("bultima", QStringLiteral(">|"), this);
    bimprimir = button("bimprimir", english ? QStringLiteral("Print") : QStringLiteral("Imprimir"), this);
    bcerrar = button("bcerrar", english ? QStringLiteral("Close") : QStringLiteral("Cerrar"), this);
    lpagina = new QLabel(this);
    lpagina->setObjectName(QStringLiteral("lpagina"));
    m_sheet = new QLabel;
    m_sheet->setObjectName(QStringLiteral("hoja"));
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_sheet);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {bprimera, banterior})
        bar->addWidget(b);
    bar->addWidget(lpagina);
    for (QPushButton *b : {bsiguiente, bultima})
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
    connect(bimprimir, &QPushButton::clicked, this, [this] {
        const Outcome out = send(m_report, Destination::Printer);
        if (!out.ok)
            m_error = out.error;
        accept();
    });
    connect(bcerrar, &QPushButton::clicked, this, &QDialog::reject);

    if (!layOut(report.document, report.entries, &m_starts, &m_error) && m_error.isEmpty())
        m_error = QStringLiteral("No se pudo dibujar el informe.");
    if (m_starts.isEmpty())
        m_starts = {0};
    showPage(0);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::showPage(int page)
{
    page = std::clamp(page, 0, pageCount() - 1);
    // The rows of the page: read on from the page before, or from the start.
    if (!m_source || m_sourcePage > page) {
        m_source = m_report.entries();
        m_sourcePage = 0;
    }
    Entry skipped;
    for (; m_sourcePage < page; ++m_sourcePage) {
        const int entries = m_starts[m_sourcePage + 1] - m_starts[m_sourcePage];
        for (int i = 0; i < entries && m_source->next(skipped); ++i) {
        }
    }
    const QPageLayout layout = pageLayoutFor(m_report.document);
    const QRect full = layout.fullRectPixels(int(kScreenDpi));
    const QRect area = layout.paintRectPixels(int(kScreenDpi));
    const qreal ratio = devicePixelRatioF();
    QImage image(full.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    const int dpm = int(kScreenDpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(area.topLeft());
        paintPage(m_report.document, m_starts, page, *m_source, painter, kScreenDpi / 72.0);
    }
    if (!m_source->error().isEmpty())
        m_error = m_source->error();
    m_sourcePage = page + 1;
    m_sheet->setPixmap(QPixmap::fromImage(image));
    m_sheet->adjustSize();
    m_page = page;
    const QString text = m_report.document.english ? QStringLiteral("Page %1 of %2") : QStringLiteral("Pagina %1 de %2");
    lpagina->setText(text.arg(page + 1).arg(pageCount()));
    bprimera->setEnabled(page > 0);
    banterior->setEnabled(page > 0);
    bsiguiente->setEnabled(page + 1 < pageCount());
    bultima->setEnabled(page + 1 < pageCount());
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: showPage(m_page + 1); return;
    case Qt::Key_PageUp: showPage(m_page - 1); return;
    case Qt::Key_Home: showPage(0); return;
    case Qt::Key_End: showPage(pageCount() - 1); return;
    default: break;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace qvn::reports
