#include "search/name_fold.h"

#include <array>

namespace qvn {

namespace {

constexpr char16_t kCombiningTilde = 0x0303;

bool isN(QChar c)
{
    return c == QLatin1Char('n') || c == QLatin1Char('N');
}

// The whole road: each letter taken apart, its marks dropped (the tilde of
// an n kept), case folded, and put together again.
QString foldSlowly(QStringView text)
{
    const QString apart = text.toString().normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(apart.size());
    QChar base;
    for (QChar c : apart) {
        if (c.category() == QChar::Mark_NonSpacing) {
            if (c.unicode() == kCombiningTilde && isN(base))
                kept += c;
            continue;
        }
        base = c;
        kept += c;
    }
    return kept.toCaseFolded().normalized(QString::NormalizationForm_C);
}

// The folded UTF-8 form of every character from U+0080 to U+024F (Latin-1
// and the Latin Extended blocks), taken from the whole road.
constexpr int kTableStart = 0x80;
constexpr int kTableEnd = 0x250;

const std::array<QByteArray, kTableEnd - kTableStart> &latinTable()
{
    static const auto table = [] {
        std::array<QByteArray, kTableEnd - kTableStart> t;
        for (int c = kTableStart; c < kTableEnd; ++c) {
            const QChar ch(static_cast<char16_t>(c));
            t[c - kTableStart] = foldSlowly(QStringView(&ch, 1)).toUtf8();
        }
        return t;
    }();
    return table;
}

}  // namespace

QString foldName(QStringView text)
{
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return text.toString().toLower();
    return foldSlowly(text);
}

QByteArray foldNameUtf8(const char *text, int length)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    QByteArray out;
    out.reserve(length);
    const auto &table = latinTable();
    for (int i = 0; i < length;) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            out += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
            ++i;
            continue;
        }
        // Two bytes for U+0080..U+07FF: the table covers up to U+024F.
        if (c >= 0xC2 && c <= 0xC9 && i + 1 < length && (bytes[i + 1] & 0xC0) == 0x80) {
            const int code = ((c & 0x1F) << 6) | (bytes[i + 1] & 0x3F);
            if (code < kTableEnd) {
                out += table[code - kTableStart];
                i += 2;
                continue;
            }
        }
        // Anything else (combining marks, other scripts): the whole road.
        return foldSlowly(QString::fromUtf8(text, length)).toUtf8();
    }
    return out;
}

}  // namespace qvn
