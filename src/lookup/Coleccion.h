#pragma once
// The suite's Collection as the lookup classes pass it around: an object held
// by reference, which a routine may empty (every holder sees it emptied) or
// release (only that holder's reference becomes nothing).
#include <QVariant>
#include <QVariantList>
#include <memory>

using Coleccion = std::shared_ptr<QVariantList>;

inline Coleccion nuevaColeccion() { return std::make_shared<QVariantList>(); }

// The items of a collection as texts; an empty list for nothing.
inline QStringList textosDe(const Coleccion& c) {
    QStringList textos;
    if (c)
        for (const QVariant& v : *c) textos << v.toString();
    return textos;
}
