/*
 * Wraps the product search by name in a fixed-size dialog that embeds buscaNombres as a child. Its
 * pick callback writes the chosen code into the target box, if that box still exists, then closes
 * the dialog with accept.
 */
#include "merchandise/buscaProductos.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "sale/buscaNombres.h"

buscaProductos::buscaProductos(QLineEdit *target, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_target(target)
{
    setObjectName(QStringLiteral("buscaProductos"));
    setWindowTitle(QStringLiteral("Buscarqueda por Nombre para Ingreso de Mercaderia"));
    search = new buscaNombres(this);
    // As a plain widget the search becomes part of this dialog's layout rather than a separate
    // window.
    search->setWindowFlags(Qt::Widget);
    search->show();
    search->setPickTarget([this](const QString &code) {
        if (m_target)
            m_target->setText(code);
        accept();
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(search);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    search->tnom->setFocus();
}
