#!/usr/bin/env python3
"""Writes the manual page cendral-cli(1) from the program's own help.

Usage: cendral-cli.py CENDRAL_CLI VERSION TAIL OUTPUT

The general help (cendral-cli --help) gives the name, the synopsis and the
sections; each command listed under "Comandos:" gives a subsection with its
own help (cendral-cli COMMAND --help). TAIL, written by hand in groff, adds
what the help does not say (environment, files). Built this way the page
cannot drift from --help.
"""
import subprocess
import sys


def ayuda(cli, *args):
    r = subprocess.run([cli, *args, "--help"], capture_output=True, text=True, check=True,
                       env={"LC_ALL": "C.UTF-8", "QT_QPA_PLATFORM": "offscreen", "CENDRAL_HOME": "/nonexistent"})
    return r.stdout.rstrip("\n").split("\n")


def escapar(linea):
    linea = linea.replace("\\", "\\e").replace("-", "\\-")
    if linea.startswith((".", "'")):
        linea = "\\&" + linea
    return linea


def es_titulo(linea):
    return linea.endswith(":") and not linea.startswith(" ") and len(linea) < 40


class Pagina:
    def __init__(self):
        self.salida = []
        self.sin_relleno = False

    def relleno(self, si):
        if si and self.sin_relleno:
            self.salida.append(".fi")
        elif not si and not self.sin_relleno:
            self.salida.append(".nf")
        self.sin_relleno = not si

    def orden(self, texto):
        """A request; paragraph breaks are not repeated, nor put before a heading."""
        self.relleno(True)
        ultima = self.salida[-1] if self.salida else ""
        if texto == ".PP" and (ultima == ".PP" or ultima.startswith((".SH", ".SS"))):
            return
        if texto.startswith((".SH", ".SS")) and ultima == ".PP":
            self.salida.pop()
        self.salida.append(texto)

    def texto(self, lineas, titulo_seccion):
        """Blank lines part paragraphs; indented lines keep their layout."""
        for linea in lineas:
            if not linea.strip():
                self.orden(".PP")
            elif es_titulo(linea):
                titulo_seccion(linea[:-1])
            elif linea.startswith(" "):
                self.relleno(False)
                self.salida.append(escapar(linea))
            else:
                self.relleno(True)
                self.salida.append(escapar(linea))
        self.relleno(True)


def main():
    cli, version, cola, destino = sys.argv[1:5]
    general = ayuda(cli)
    primera = general[0]
    if not primera.startswith("cendral-cli: "):
        sys.exit("cendral-cli --help no empieza con su nombre: " + primera)

    # The usage block and the list of commands.
    uso, comandos = [], []
    i = general.index("Uso:") + 1
    while general[i].strip():
        uso.append(general[i].strip())
        i += 1
    j = general.index("Comandos:") + 1
    while general[j].strip():
        comandos.append(general[j].split()[0])
        j += 1

    p = Pagina()
    p.salida += [
        '.TH CENDRAL\\-CLI 1 "" "Cendral %s" "Órdenes de usuario"' % version,
        # Words are not cut (groff would cut them by English rules) nor lines
        # justified (a long parameter string cannot be cut).
        ".nh",
        ".ad l",
        ".SH NOMBRE",
        "cendral\\-cli \\- " + escapar(primera[len("cendral-cli: "):].rstrip(".")),
        ".SH SINOPSIS",
        ".nf",
        *[escapar(u) for u in uso],
        ".fi",
        ".SH DESCRIPCIÓN",
    ]
    # The rest of the general help, after the usage block; its titles are sections.
    resto = general[1:general.index("Uso:")] + general[i:]
    p.texto(resto, lambda t: p.orden(".SH " + escapar(t.upper())))

    p.orden(".SH \"CADA COMANDO\"")
    for c in comandos:
        p.orden(".SS " + c)
        p.texto(ayuda(cli, c), lambda t: (p.orden(".PP"), p.orden(".B " + escapar(t))))

    with open(cola, encoding="utf-8") as f:
        p.salida.append(f.read().rstrip("\n"))
    with open(destino, "w", encoding="utf-8") as f:
        f.write("\n".join(p.salida) + "\n")


if __name__ == "__main__":
    main()
