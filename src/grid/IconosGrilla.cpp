/*
 * Paints the grid's icons in code: each public function hands a drawing lambda to dibujar. dibujar
 * runs the lambda on a transparent, antialiased 32 x 32 pixmap and wraps the result in a QIcon.
 * The helpers share pens with round caps and joins, an arrow with a filled head, and a two-letter
 * stack in the left half for the order icons. Colours come from three constants plus a few inline
 * ones.
 */
#include "grid/IconosGrilla.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <functional>

namespace iconosgrilla {

namespace {

const QColor kAzul(31, 95, 168);
const QColor kGris(90, 90, 90);
const QColor kVerde(29, 112, 68);

// Draws on a 32 x 32 canvas; the icon scales it to the button.
QIcon dibujar(const std::function<void(QPainter&)>& trazo) {
    QPixmap lienzo(32, 32);
    lienzo.fill(Qt::transparent);
    // The painter must end before the pixmap becomes an icon, which p.end() below ensures.
    QPainter p(&lienzo);
    p.setRenderHint(QPainter::Antialiasing);
    trazo(p);
    p.end();
    return QIcon(lienzo);
}

QPen lapiz(const QColor& color, double ancho) { return QPen(color, ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void flecha(QPainter& p, QPointF desde, QPointF hasta, const QColor& color) {
    p.setPen(lapiz(color, 3));
    p.drawLine(desde, hasta);
    const QPointF d = hasta - desde;
    // The floor of 1 keeps a zero-length arrow from dividing by zero.
    const double largo = std::max(1.0, std::hypot(d.x(), d.y()));
    // u is the unit direction and n its perpendicular, so the head is placed the same way at any
    // angle.
    const QPointF u(d.x() / largo, d.y() / largo), n(-u.y(), u.x());
    QPainterPath punta;
    // The tip is 3 px past the line end and the base 6 px back and 6 px to each side. For the down
    // arrow ending at (16, 26), the tip is at (16, 29) and the base runs from (10, 20) to (22,
    // 20).
    punta.moveTo(hasta + u * 3);
    punta.lineTo(hasta - u * 6 + n * 6);
    punta.lineTo(hasta - u * 6 - n * 6);
    punta.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(punta);
}

void letras(QPainter& p, const QString& arriba, const QString& abajo) {
    QFont f = p.font();
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kGris);
    // Each letter is centred in a 16 x 16 cell in the left half, leaving x 16 to 32 for the arrow
    // or bars.
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, arriba);
    p.drawText(QRectF(0, 16, 16, 16), Qt::AlignCenter, abajo);
}

}  // namespace

QIcon buscar() {
    return dibujar([](QPainter& p) {
        p.setPen(lapiz(kAzul, 3.5));
        p.setBrush(QColor(220, 235, 250));
        p.drawEllipse(QPointF(13, 13), 8.5, 8.5);
        p.setPen(lapiz(kGris, 5));
        p.drawLine(QPointF(20, 20), QPointF(28, 28));
    });
}

QIcon actualizar() {
    return dibujar([](QPainter& p) {
        p.setPen(lapiz(kVerde, 3.5));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree: the arc starts at 30 degrees and sweeps 280,
        // leaving an 80-degree gap on the right where the arrowhead sits.
        p.drawArc(QRectF(6, 6, 20, 20), 30 * 16, 280 * 16);
        QPainterPath punta;
        punta.moveTo(27, 4);
        punta.lineTo(27, 14);
        punta.lineTo(17, 12);
        punta.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kVerde);
        p.drawPath(punta);
    });
}

QIcon ajustarColumnas() {
    return dibujar([](QPainter& p) {
        p.setPen(lapiz(kGris, 2));
        p.setBrush(QColor(245, 245, 245));
        p.drawRect(QRectF(11, 4, 10, 24));
        flecha(p, QPointF(9, 16), QPointF(3, 16), kAzul);
        flecha(p, QPointF(23, 16), QPointF(29, 16), kAzul);
    });
}

QIcon excel() {
    return dibujar([](QPainter& p) {
        p.setPen(lapiz(kVerde.darker(130), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 4, 20, 24));
        p.setPen(lapiz(kVerde.lighter(150), 1));
        // Sheet rows at y 10, 16 and 22.
        for (int y = 10; y <= 22; y += 6) p.drawLine(QPointF(16, y), QPointF(28, y));
        p.drawLine(QPointF(22, 5), QPointF(22, 27));
        p.setPen(Qt::NoPen);
        p.setBrush(kVerde);
        // Drawn after the sheet so the badge covers the sheet's left edge.
        p.drawRoundedRect(QRectF(2, 8, 16, 16), 2, 2);
        p.setPen(lapiz(Qt::white, 2.5));
        p.drawLine(QPointF(6, 12), QPointF(14, 20));
        p.drawLine(QPointF(14, 12), QPointF(6, 20));
    });
}

QIcon opcionesOrden() {
    return dibujar([](QPainter& p) {
        p.setPen(lapiz(kGris, 3));
        p.drawLine(QPointF(4, 8), QPointF(28, 8));
        p.drawLine(QPointF(4, 16), QPointF(22, 16));
        p.drawLine(QPointF(4, 24), QPointF(14, 24));
    });
}

QIcon ordenNatural() {
    // The statement's own order: the rows as they come, 1 then 2.
    return dibujar([](QPainter& p) {
        letras(p, QStringLiteral("1"), QStringLiteral("2"));
        p.setPen(lapiz(kGris, 3));
        // Three bars at y 8, 16 and 24 beside the digits.
        for (int y = 8; y <= 24; y += 8) p.drawLine(QPointF(19, y), QPointF(29, y));
    });
}

QIcon ordenAscendente() {
    return dibujar([](QPainter& p) {
        letras(p, QStringLiteral("A"), QStringLiteral("Z"));
        // Ascending and descending share the same down arrow; only the letter order tells them
        // apart.
        flecha(p, QPointF(24, 4), QPointF(24, 26), kAzul);
    });
}

QIcon ordenDescendente() {
    return dibujar([](QPainter& p) {
        letras(p, QStringLiteral("Z"), QStringLiteral("A"));
        flecha(p, QPointF(24, 4), QPointF(24, 26), kAzul);
    });
}

QIcon subir() {
    return dibujar([](QPainter& p) { flecha(p, QPointF(16, 28), QPointF(16, 6), kAzul); });
}

QIcon bajar() {
    return dibujar([](QPainter& p) { flecha(p, QPointF(16, 4), QPointF(16, 26), kAzul); });
}

QIcon cerrar() {
    return dibujar([](QPainter& p) {
        p.setPen(lapiz(QColor(170, 40, 40), 4));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
    });
}

}  // namespace iconosgrilla
