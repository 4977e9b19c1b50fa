/*
 * Routes every report run into a list while a ReportCapture lives, and points the PrintTo setting
 * at a folder while a ReportsToPdf lives. Each destructor undoes what its constructor set. The
 * PDFs written are listed by modification time and read back through the external pdftotext tool.
 */
#include "support/report_capture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "platform/registry.h"

namespace qvn::test {

ReportCapture::ReportCapture()
{
    // The hook keeps a pointer to this object, so the destructor clears it before the object goes.
    qvn::reports::setCapture([this](const qvn::reports::Document &d) { m_documents << d; });
}

ReportCapture::~ReportCapture()
{
    qvn::reports::setCapture({});
}

QString ReportCapture::lastText() const
{
    // Empty when no report has been captured yet.
    return m_documents.isEmpty() ? QString() : qvn::reports::plainText(m_documents.last());
}

ReportsToPdf::ReportsToPdf(const QString &folder)
    : m_folder(folder)
    , m_before(qvn::printDestination())
{
    QDir().mkpath(folder);
    qvn::registry::writeString(QString::fromLatin1(qvn::kSettingsKey), QStringLiteral("PrintTo"), folder);
}

ReportsToPdf::~ReportsToPdf()
{
    qvn::registry::writeString(QString::fromLatin1(qvn::kSettingsKey), QStringLiteral("PrintTo"), m_before);
}

QStringList ReportsToPdf::files() const
{
    QStringList out;
    // QDir::Time sorts newest first, and Reversed turns that into oldest first.
    const QFileInfoList list =
        QDir(m_folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &f : list)
        out << f.absoluteFilePath();
    return out;
}

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A missing tool, a run longer than 30 seconds or a nonzero exit code all give an empty text.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace qvn::test
