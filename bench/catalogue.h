#pragma once
// The benchmarks' shop: a catalogue of products with Spanish grocery names
// (accents and ñ included), three categories, one product in ten with an
// alternative code. Filled in one transaction, the same way for every run.
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QString>
#include <algorithm>
#include <vector>
#include <cstdio>
#include <sqlite3.h>

#include "data/Funciones.h"
#include "db/transaction.h"
#include "support/fixture.h"
#include "stats.h"

namespace bench {

inline constexpr qint64 kFirstCode = 7790000000000;

inline QString productName(QRandomGenerator &random, qint64 i)
{
    static const char *const words[] = {"Aceite", "Arroz", "Fideos", "Ñoquis", "Leche", "Yerba", "Azúcar", "Café",
                                        "Galletitas", "Queso", "Jamón", "Pan", "Vino", "Cerveza", "Agua", "Jugo",
                                        "Detergente", "Jabón", "Champú", "Papel", "Harina", "Sal", "Té", "Mate"};
    static const char *const kinds[] = {"entero", "light", "x 500 g", "x 1 kg", "de girasol", "integral", "dulce",
                                        "en polvo", "clásico", "suave", "fuerte", "familiar"};
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromUtf8(words[random.bounded(24)]), QString::fromUtf8(kinds[random.bounded(12)]))
        .arg(i);
}

// Adds products first..last-1 (codes kFirstCode + i) to the open database.
inline void fillCatalogue(qint64 first, qint64 last)
{
    QRandomGenerator random(42 + quint32(first));
    if (first == 0)
        for (int i = 0; i < 3; ++i)
            qvn::test::addCategory(QStringLiteral("Rubro %1").arg(i), i * 5);
    qvn::Transaction t;
    QSqlQuery q(qvn::g_db());
    q.prepare(QStringLiteral("INSERT INTO Productos (Producto_ID, descripcion, precio, Rubro_ID, cant, "
                             "codigo_alternativo, cant_promo, precio_promo) VALUES (?, ?, ?, ?, ?, ?, 0, ?)"));
    for (qint64 i = first; i < last; ++i) {
        q.bindValue(0, kFirstCode + i);
        q.bindValue(1, productName(random, i));
        q.bindValue(2, 1 + random.bounded(100000) / 100.0);
        q.bindValue(3, 1 + random.bounded(3));
        q.bindValue(4, random.bounded(200));
        q.bindValue(5, i % 10 == 0 ? QVariant(qint64(100000 + i)) : QVariant(QMetaType::fromType<qint64>()));
        q.bindValue(6, random.bounded(5000) / 100.0);
        if (!q.exec())
            qFatal("cannot fill the catalogue");
    }
    if (!t.commit())
        qFatal("cannot commit the catalogue");
}

// The program connection's own SQLite handle, for the floors that run the
// same statements directly on the C API.
inline sqlite3 *rawHandle()
{
    const QVariant handle = qvn::g_db().driver()->handle();
    return *static_cast<sqlite3 *const *>(handle.constData());
}

}  // namespace bench
