/*
 * Holds the fixed word lists the demo data is drawn from, plus a CUIT builder. Each list is a
 * function-local static built on the first call and returned by const reference, so a caller may
 * keep the reference for the rest of the program. Generador takes some lists by row number, such
 * as customer, supplier and product names and localities, and picks from the others with its
 * random generator. cuit formats a prefix and an eight-digit number and appends a mod-11 check
 * digit.
 */
#include "demo/Nombres.h"

namespace demo::nombres {

const std::vector<QString>& nombresPila() {
    // Function-local statics are built once, on the first call (thread-safely since C++11), and
    // are never rebuilt, so every call returns the same vector.
    static const std::vector<QString> v = {
        "Juan", "María", "Carlos", "Ana", "Jorge", "Laura", "Luis", "Silvia", "Roberto", "Claudia",
        "Miguel", "Patricia", "Ricardo", "Graciela", "Daniel", "Mónica", "Alejandro", "Gabriela", "Fernando",
        "Verónica", "Martín", "Lucía", "Sebastián", "Florencia", "Pablo", "Romina", "Hugo", "Norma", "Oscar",
        "Beatriz"};
    return v;
}

const std::vector<QString>& apellidos() {
    static const std::vector<QString> v = {
        "González", "Rodríguez", "Gómez",   "Fernández", "López",    "Díaz",     "Martínez", "Pérez",
        "García",   "Sánchez",   "Romero",  "Sosa",      "Álvarez",  "Torres",   "Ruiz",     "Ramírez",
        "Flores",   "Acosta",    "Benítez", "Medina",    "Herrera",  "Suárez",   "Aguirre",  "Giménez",
        "Gutiérrez", "Pereyra",  "Molina",  "Castro",    "Ortiz",    "Silva",    "Núñez",    "Luna",
        "Juárez",   "Cabrera",   "Ríos",    "Ferreyra",  "Godoy",    "Morales",  "Domínguez", "Moreno"};
    return v;
}

const std::vector<QString>& calles() {
    static const std::vector<QString> v = {
        "Av. Colón", "Alsina",   "Belgrano",     "San Martín",  "Sarmiento", "Mitre",       "Rivadavia",
        "Brown",     "Estomba",  "Zelarrayán",   "Av. Alem",    "Chiclana",  "Soler",       "Vieytes",
        "Av. Argentina", "Av. Olascoaga", "25 de Mayo", "9 de Julio", "Fontana", "Av. Roca"};
    return v;
}

// Twelve localities: Maestros gives customer i locality i % 12 and supplier i locality (i * 5) %
// 12. The area code is kept as text so that its leading zero survives.
const std::vector<Localidad>& localidades() {
    static const std::vector<Localidad> v = {
        {"Bahía Blanca", "0291"}, {"Punta Alta", "02932"},   {"Neuquén", "0299"},
        {"Cipolletti", "0299"},   {"General Roca", "0298"},  {"Trelew", "0280"},
        {"Puerto Madryn", "0280"}, {"Rawson", "0280"},       {"Viedma", "02920"},
        {"Carmen de Patagones", "02920"}, {"Tres Arroyos", "02983"}, {"Coronel Suárez", "02926"}};
    return v;
}

// Twenty-four names: customer i takes name i while i < 24. A name containing S.A. or S.R.L. makes
// that customer a company, with category RI and CUIT prefix 30.
const std::vector<QString>& clientes() {
    static const std::vector<QString> v = {
        "Almacén Don Pedro",          "Supermercado La Estrella S.R.L.", "Autoservicio El Sol",
        "Despensa Doña Rosa",         "Maxikiosco El Puerto",            "Hotel Patagonia S.A.",
        "Restaurante El Faro",        "Parrilla Los Troncos",            "Supermercado Austral S.A.",
        "Fiambrería La Esquina",      "Kiosco Los Andes",                "Panadería San Cayetano",
        "Distribuidora Alto Valle S.R.L.", "Club Social y Deportivo Estrella", "Cooperativa de Consumo Unión",
        "Minimercado El Trébol",      "Comedor Escolar N° 12",           "Ramos Generales El Molino",
        "Confitería La Real",         "Autoservicio Mitre",              "Supermercado Piedra Buena",
        "Bar El Ancla",               "Rotisería La Familia",            "Estación de Servicio Ruta 3"};
    return v;
}

const std::vector<QString>& rubrosClientes() {
    // Only used once the customer index passes the 24 fixed names; each such name is a shop kind,
    // a space and a surname.
    static const std::vector<QString> v = {"Almacén", "Autoservicio", "Kiosco",   "Despensa",   "Minimercado",
                                           "Rotisería", "Panadería",  "Bar",      "Fiambrería", "Verdulería"};
    return v;
}

const std::vector<QString>& proveedores() {
    // Ten names, taken in order for the first ten suppliers. Later suppliers get a surname plus "
    // Hnos. S.R.L." instead.
    static const std::vector<QString> v = {
        "Aceitera Pampeana S.A.",      "Yerbatera Misionera S.R.L.", "Bodega Valle de Uco S.A.",
        "Embotelladora Atlántica S.A.", "Papelera Bonaerense S.A.",  "Lácteos del Oeste S.A.",
        "Química Limpia S.R.L.",       "Conservera Mendocina S.A.",  "Transportes Ruta 22 S.R.L.",
        "Cervecería del Comahue S.A."};
    return v;
}

const std::vector<QString>& marcas() {
    static const std::vector<QString> v = {"Austral", "La Patagónica", "Sureña",     "Del Valle",
                                           "Don Bahiense", "Cordillerana", "Atlántica", "Estepa"};
    return v;
}

const std::vector<Producto>& productos() {
    // Forty entries, and the position is the article id minus one: entry 0 becomes A00001. familia
    // holds a subfamily code of V_TA_FAMILIAS, and precio is in centavos, so 325000 is 3250.00.
    static const std::vector<Producto> v = {
        {"Aceite de girasol 1,5 l", "11", "un", 325000},
        {"Aceite de oliva extra virgen 500 ml", "11", "un", 890000},
        {"Mayonesa 475 g", "11", "un", 215000},
        {"Vinagre de alcohol 1 l", "11", "un", 98000},
        {"Yerba mate 1 kg", "12", "un", 480000},
        {"Yerba mate 500 g", "12", "un", 260000},
        {"Té en saquitos x 50", "12", "un", 135000},
        {"Café molido 500 g", "12", "un", 670000},
        {"Mate cocido x 25", "12", "un", 89000},
        {"Harina 000 1 kg", "13", "un", 85000},
        {"Harina 0000 1 kg", "13", "un", 92000},
        {"Arroz largo fino 1 kg", "13", "un", 145000},
        {"Fideos tallarines 500 g", "13", "un", 110000},
        {"Fideos mostachol 500 g", "13", "un", 110000},
        {"Polenta 500 g", "13", "un", 78000},
        {"Azúcar 1 kg", "14", "un", 125000},
        {"Edulcorante líquido 200 ml", "14", "un", 190000},
        {"Puré de tomate 520 g", "15", "un", 89000},
        {"Arvejas en lata 350 g", "15", "un", 76000},
        {"Atún al natural 170 g", "15", "un", 245000},
        {"Duraznos en almíbar 820 g", "15", "un", 230000},
        {"Gaseosa cola 2,25 l", "21", "un", 280000},
        {"Gaseosa lima limón 2,25 l", "21", "un", 260000},
        {"Gaseosa naranja 1,5 l", "21", "un", 190000},
        {"Agua mineral sin gas 2 l", "22", "un", 110000},
        {"Agua con gas 1,5 l", "22", "un", 105000},
        {"Jugo en polvo naranja", "22", "un", 35000},
        {"Vino tinto Malbec 750 ml", "23", "un", 540000},
        {"Vino blanco Torrontés 750 ml", "23", "un", 490000},
        {"Vino tinto de mesa 1 l", "23", "un", 230000},
        {"Cerveza rubia lata 473 ml", "24", "un", 165000},
        {"Cerveza negra 1 l", "24", "un", 310000},
        {"Detergente 750 ml", "31", "un", 145000},
        {"Lavandina 1 l", "31", "un", 89000},
        {"Jabón en polvo 800 g", "31", "un", 390000},
        {"Suavizante 900 ml", "31", "un", 220000},
        {"Papel higiénico x 4", "32", "un", 230000},
        {"Servilletas x 70", "32", "un", 95000},
        {"Leche larga vida 1 l", "41", "un", 135000},
        {"Queso cremoso", "42", "kg", 980000}};
    return v;
}

// Worked example: prefijo 20 and numero 12345678 give cuerpo 2012345678. The weighted sum is
// 10+0+3+4+21+24+25+24+21+16 = 148, and 148 % 11 = 5, so dv = 6 and the result is 20-12345678-6.
QString cuit(int prefijo, long long numero) {
    // Two digits of prefix and eight of number, both zero-padded, give the ten digits that the
    // weights below expect when prefijo is under 100 and numero under 100000000.
    const QString cuerpo = QStringLiteral("%1%2").arg(prefijo, 2, 10, QLatin1Char('0')).arg(numero, 8, 10, QLatin1Char('0'));
    static const int pesos[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int suma = 0;
    for (int i = 0; i < 10; ++i) suma += cuerpo[i].digitValue() * pesos[i];
    // A remainder of 0 would give 11 and a remainder of 1 would give 10; the next two lines fold
    // those into single digits.
    int dv = 11 - suma % 11;
    if (dv == 11) dv = 0;
    // 10 has no single-digit form, so it becomes 9.
    if (dv == 10) dv = 9;
    return QStringLiteral("%1-%2-%3").arg(cuerpo.left(2), cuerpo.mid(2), QString::number(dv));
}

}  // namespace demo::nombres
