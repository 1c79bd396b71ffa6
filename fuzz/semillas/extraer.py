#!/usr/bin/env python3
"""Writes seed inputs for the fuzz targets from the string literals of the
project's tests (the statements, scripts, parameter strings and dates the
program sends and reads) into DESTINO/<target>/, one file per distinct text.

    python3 fuzz/semillas/extraer.py DESTINO
    build-fuzz/fuzz/fuzz_<target> -merge=1 fuzz/corpus/<target> DESTINO/<target>

The merge keeps in the stored corpus only the seeds that reach new code."""
import hashlib
import pathlib
import re
import sys

RAIZ = pathlib.Path(__file__).resolve().parents[2]
CORPUS = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "semillas")

LITERAL = re.compile(r'(?:u8|u|L)?"((?:[^"\\\n]|\\.)*)"')
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"', "'": "'", "0": "\0", "a": "\a"}


def unescape(s):
    out, i = [], 0
    while i < len(s):
        c = s[i]
        if c == "\\" and i + 1 < len(s):
            n = s[i + 1]
            if n == "x":
                m = re.match(r"[0-9a-fA-F]+", s[i + 2:])
                out.append(chr(int(m.group(0), 16)))
                i += 2 + len(m.group(0))
                continue
            if n in "01234567" and re.match(r"[0-7]{1,3}", s[i + 1:]):
                m = re.match(r"[0-7]{1,3}", s[i + 1:])
                out.append(chr(int(m.group(0), 8)))
                i += 1 + len(m.group(0))
                continue
            out.append(ESCAPES.get(n, n))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def literales(texto):
    """Adjacent literals joined, as the compiler joins them."""
    out, actual, fin = [], None, -1
    for m in LITERAL.finditer(texto):
        if actual is not None and texto[fin:m.start()].strip() == "":
            actual += unescape(m.group(1))
        else:
            if actual is not None:
                out.append(actual)
            actual = unescape(m.group(1))
        fin = m.end()
    if actual is not None:
        out.append(actual)
    return out


def textos(patrones):
    vistos = []
    for patron in patrones:
        for archivo in sorted(RAIZ.glob(patron)):
            for t in literales(archivo.read_text(encoding="utf-8", errors="replace")):
                if t not in vistos:
                    vistos.append(t)
    return vistos


def guardar(objetivo, contenidos):
    carpeta = CORPUS / objetivo
    carpeta.mkdir(parents=True, exist_ok=True)
    for c in contenidos:
        datos = c if isinstance(c, bytes) else c.encode("utf-8")
        if not datos or len(datos) > 10000:
            continue
        (carpeta / ("semilla-" + hashlib.sha1(datos).hexdigest()[:16])).write_bytes(datos)


SQL = re.compile(r"\b(SELECT|INSERT|UPDATE|DELETE|CREATE|ALTER|DROP|BEGIN|COMMIT|ROLLBACK|GRANT|WHERE|ORDER BY|IF)\b", re.I)


def main():
    sentencias = [t for t in textos(["tests/**/*.cpp", "tests/**/*.h", "src/**/*.cpp"]) if SQL.search(t)]
    guardar("sql_tokens", sentencias)
    guardar("sqlite_dialect", sentencias)
    guardar("oracle_dicc", sentencias + [t for t in textos(["tests/database/*.cpp"]) if "'" in t])
    guardar("guion_oracle", [t for t in sentencias if re.search(r"\b(INSERT|UPDATE|DELETE|CREATE|ALTER|DROP|BEGIN|COMMIT|GO)\b", t, re.I)])

    # The grid: the host's statement, the fields read from it, a search text, ordering clicks.
    grillas = [t for t in sentencias if re.match(r"\s*SELECT\b", t, re.I) and " FROM " in t.upper()]
    campos = ["[Transmision], [Tabla], [TC], CONVERT(NVARCHAR(4000),[Fecha],103) AS [Fecha], [Registros], [Importe], ID",
              "[Tabla], [Fecha], [Registros], ID", "[ID], [Nro], [TIPO]"]
    busquedas = ["", "as", "o'brien", "1%", "05/03/2026"]
    guardar("consulta_paginada", ["\n".join([g.strip(), campos[i % 3], busquedas[i % 5], "AB\x11\x19"[: i % 5]])
                                  for i, g in enumerate(grillas)])

    parametros = [t for t in textos(["tests/startup/*.cpp", "tests/app/*.cpp", "tests/database/*.cpp"]) if "@" in t and "=" in t]
    guardar("parametros", parametros + ["SRV01; CONTA ;juan;se=creta", "#ORCL1;ORCL1;u;p", "tcp/SRV01:1433;;;"])

    fechas = [t for t in textos(["tests/suitelib/*.cpp", "tests/database/LiteralFechaTest.cpp", "tests/grid/*.cpp"])
              if re.search(r"\d{1,4}[/-]\d{1,2}[/-]\d{1,4}", t) and len(t) < 40]
    guardar("texto", fechas + [bytes(range(256)), "Recepción\nRECEPCIÓN Ñandú", "k\n\u212a ſ"])

    guardar("anchos", [
        b'"OTRA","100|200|300|"\r\n"VT_CLIENTES","1500|2250|"\r\n"vt_clientes","1600|"\r\n',
        b'"VT_CLIENTES","1500|"\r\n"OTRA","100|200|"\r\n"VT_CLIENTES","1700|"\r\n"MAS","5|"\r\n',
        b'"VT_MA_ARTICULOS","900|800|700|"\r\n',
        b'"PRODUCTOS","1000|"\n\n   \r\n"Recepci\xf3n","12,5|1.234,5|"',
        b'VT_CLIENTES,1500|2250|\r\n"VT_CLIENTES"  ,  "1e3|-5|abc|',
    ])

    def registro(nombre, tabla, campos_, condicion=""):
        def campo(t, ancho):
            b = t.encode("cp1252")[:ancho]
            return b + b" " * (ancho - len(b))
        return campo(nombre, 100) + campo(tabla, 100) + campo(campos_, 500) + campo(condicion, 500) + b"\r\n"

    defecto = [("ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"),
               ("CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"),
               ("PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"),
               ("CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"),
               ("VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"),
               ("TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"),
               ("MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|")]
    todos = b"".join(registro(*d) for d in defecto)
    guardar("mascaras", [todos, todos[:1202 * 2 + 500], registro("Recepción", "T", "|A|", "A <> 'ñ'"),
                         b"NOMBRE|TABLA|CAMPOS|CONDICION"])


if __name__ == "__main__":
    main()
