#pragma once
// Inside the report layer: the page geometry every output shares (so the
// preview, the paper, the PDF file and the plain text break pages at the
// same rows), the drawing on a paged device, and the three destinations.
#include <QPageLayout>

#include "reports/report.h"

class QPagedPaintDevice;

namespace qvn::reports {

// A4 with half-inch margins, in the layout's orientation.
QPageLayout pageLayoutFor(const Document &document);

// One page: the items it holds, in order. An item is a header line
// (index into header), a row (index into rows) or a footer line.
struct PageItem {
    enum Kind { HeaderLine, Row, FooterLine } kind = Row;
    int index = 0;
};
using Page = QList<PageItem>;
QList<Page> paginate(const Document &document);

// Draws every page on the device (its page layout already set). False when
// the device cannot be painted on.
bool paintDocument(const Document &document, QPagedPaintDevice &device);

// Sends the document to a destination; runs the preview modally.
Outcome send(const Document &document, Destination where);

}  // namespace qvn::reports
