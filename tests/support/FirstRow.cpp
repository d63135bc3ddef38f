/*
 * Builds a throwaway tree list styled like the forms' result lists, with one row carrying an icon,
 * shows it at the given size and reads where the middle of that row falls.
 */
#include "support/FirstRow.h"

#include "formsupport/FormLook.h"

#include <QPixmap>
#include <QTreeWidget>

namespace cardrel {

QPoint firstRowCentre(QSize list)
{
    QTreeWidget measured;
    measured.setFont(FormLook::font());
    measured.setRootIsDecorated(false);
    measured.setHeaderLabels({ QStringLiteral("Password") });
    // The 16 by 16 picture gives the measured row an icon, as the rows of the real list have.
    QPixmap picture(16, 16);
    picture.fill(Qt::black);
    auto *row = new QTreeWidgetItem(&measured, { QStringLiteral("Password") });
    row->setIcon(0, picture);
    measured.resize(list);
    measured.show();
    QWidget *viewport = measured.viewport();
    return viewport->mapTo(&measured, QPoint(viewport->width() / 2, measured.visualItemRect(row).center().y()));
}

} // namespace cardrel
