// Opening the product window on a shop of 100,000 products: the window
// built, its categories loaded, its grid filled (the rows a screen shows)
// and the product count shown. Prints the median and the 90th percentile.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/Funciones.h"
#include "data/session.h"
#include "merchandise/Agregar_Productos.h"
#include "sale/buscaNombres.h"
#include "support/fixture.h"
#include "support/responder.h"
#include "stats.h"

namespace {

constexpr int kProducts = 100000;
constexpr int kRounds = 31;

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qvn::test::Environment env;
    env.freshDatabase();
    qvn::test::Responder responder;
    qvn::session().lang = 1;
    QList<int> categories;
    for (int c = 0; c < 30; ++c)
        categories << qvn::test::addCategory(QStringLiteral("Rubro %1").arg(c), c % 15);
    qvn::test::exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < kProducts; ++i)
        qvn::test::addProduct(7790000000000 + i * 7, QStringLiteral("Producto %1 %2").arg((i * 7919) % kProducts).arg(i),
                              1 + (i % 500) * 0.25, categories[i % categories.size()], i % 40, 0.5 + (i % 300) * 0.1);
    qvn::test::exec(QStringLiteral("COMMIT"));
    qvn::test::exec(QStringLiteral("ANALYZE"));

    std::vector<double> times;
    QElapsedTimer t;
    for (int round = -3; round < kRounds; ++round) {   // 3 rounds of warm-up
        t.start();
        auto *window = new Agregar_Productos;
        window->resize(1200, 800);
        window->show();
        QCoreApplication::processEvents();   // laid out and painted once
        const double ms = t.nsecsElapsed() / 1e6;
        if (window->ltotal->text() != QString::number(kProducts) || window->Adodc1->rowCount() == 0) {
            std::fprintf(stderr, "the window did not list the products (%s)\n", qPrintable(window->ltotal->text()));
            return 1;
        }
        delete window;
        if (round >= 0)
            times.push_back(ms);
    }
    std::printf("open the product window on %d products (grid filled, count shown), %d rounds\n", kProducts, kRounds);
    const bench::Spread s = bench::spread(times);
    std::printf("  median %8.1f ms   p90 %8.1f ms\n", s.median, s.p90);
    return 0;
}
