/*
 * Installs the two Qt dialogs as the lookup's viewers. Each runs modally on the stack, parented to
 * the active window, and returns when the logic closes it.
 */
#include "lookup/DialogosConsulta.h"

#include "lookup/DialogoFrmCons3.h"
#include "lookup/DialogoFrmCons3Tree.h"
#include "lookup/Lib_ClsCons3.h"

#include <QApplication>

void instalarDialogosConsulta() {
    Lib_ClsCons3::instalarDialogos(
        [](Lib_FrmCons3& frm) {
            DialogoFrmCons3 dialogo(frm, QApplication::activeWindow());
            dialogo.exec();
        },
        [](Lib_FrmCons3Tree& frm) {
            DialogoFrmCons3Tree dialogo(frm, QApplication::activeWindow());
            dialogo.exec();
        });
}
