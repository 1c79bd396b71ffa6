#pragma once
// The images of the grid's toolbars and ordering buttons, drawn once so the
// grid looks the same on every desktop theme.
#include <QIcon>

namespace iconosgrilla {

QIcon buscar();           // Toolbar1 "BUSCAR": a magnifying glass
QIcon actualizar();       // "ACTUALIZAR": a circular arrow
QIcon ajustarColumnas();  // "AJUSTACOL": a column between two arrows
QIcon excel();            // "Excel": a green sheet
QIcon opcionesOrden();    // Toolbar2 "Orden": lines of decreasing length
QIcon ordenNatural();     // ImgOrdenN
QIcon ordenAscendente();  // ImgOrdenAsc
QIcon ordenDescendente(); // ImgOrdenDesc
QIcon subir();            // FrmCampos ImgSubir
QIcon bajar();            // FrmCampos ImgBajar
QIcon cerrar();           // FrmCampos ImgCancelar

}  // namespace iconosgrilla
