#pragma once
// The Qt dialogs of the lookups (DialogoFrmCons3, DialogoFrmCons3Tree) as the
// ones every lookup object shows, over the active window. The window's main
// calls it once; the headless tool never shows a lookup.
void instalarDialogosConsulta();
