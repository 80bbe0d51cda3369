// Opening the communication page at a problem's value: the field of the element gets the focus.
#include "pages/communication/UParGen.h"

#include "common/Par_Gen_Names.h"

#include <QLineEdit>

void TFParGen::Show_At(const QString &, int, const QString &column)
{
    for (int field = 0; field < Par_Gen::Field_Count; ++field) {
        if (column != QLatin1String(Par_Gen::Element_Names[field]))
            continue;
        QWidget *control = Control(Par_Gen::Field(field));
        if (!control || !control->isVisible())
            return; // in a collapsed group
        control->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->selectAll();
        return;
    }
}
