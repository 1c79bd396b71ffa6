#pragma once
// Spanish names, places and products the demo data is made of.
#include <QString>
#include <vector>

namespace demo::nombres {

struct Localidad {
    QString nombre;
    QString prefijo;  // telephone area code
};

const std::vector<QString>& nombresPila();
const std::vector<QString>& apellidos();
const std::vector<QString>& calles();
const std::vector<Localidad>& localidades();
const std::vector<QString>& clientes();      // trade names of the first customers
const std::vector<QString>& rubrosClientes(); // shop kinds for the rest
const std::vector<QString>& proveedores();
const std::vector<QString>& marcas();

struct Producto {
    QString descripcion;
    QString familia;
    QString unidad;
    long long precio;  // centavos
};
const std::vector<Producto>& productos();

// A CUIT with its check digit: prefix (20, 27, 30, 33) and eight digits.
QString cuit(int prefijo, long long numero);

}  // namespace demo::nombres
