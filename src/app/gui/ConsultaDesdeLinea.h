#pragma once
// `cendral --consulta TABLA [--campo CAMPO] [--arbol] [--checks] [PARAMETROS]`:
// the suite's lookup as a picker for scripts, and the way to try its dialogs.
// TABLA is what a window hands to ConsultaSearch (a table, a view or a whole
// SELECT); PARAMETROS is the suite's parameter string. The picked value, or
// the checked values one a line, go to standard output.
//
// Exit status: 0 picked; 1 cancelled or nothing to pick (nothing printed);
// 2 wrong usage. CENDRAL_CAPTURA=FILE.png saves the dialog's image once it
// shows (after typing CENDRAL_CAPTURA_BUSCAR into its first search box, when
// set) and cancels it.
#include <QStringList>
#include <optional>

// The exit status when the arguments ask for a lookup; nullopt otherwise.
std::optional<int> consultaDesdeLinea(const QStringList& argumentos);
