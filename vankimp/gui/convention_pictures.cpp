#include "convention_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vankimp {

namespace {

constexpr double PI_ = 3.14159265358979323846;

struct Vec {
    double x, y, z;
};

// Oblique view of the target's axes: x (into the target) points down, y to the right, z into
// the picture, drawn up and to the right at 30 degrees and shortened by half.
QPointF project(const Vec& v, double scale = 0.36) {
    const double c = std::cos(PI_ / 6) * 0.5, s = std::sin(PI_ / 6) * 0.5;
    return {(v.y + v.z * c) * scale, (v.x - v.z * s) * scale};
}

Vec unit(double x, double y, double z) {
    const double n = std::sqrt(x * x + y * y + z * z);
    return {x / n, y / n, z / n};
}

void arrow(QPainter& p, const QPointF& from, const QPointF& to, const QColor& colour, double width = 0.006) {
    p.setPen(QPen(colour, width));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    if (len == 0)
        return;
    const QPointF u = d / len, n(-u.y(), u.x());
    const double head = 0.025;
    QPainterPath tip;
    tip.moveTo(to);
    tip.lineTo(to - u * head + n * head * 0.4);
    tip.lineTo(to - u * head - n * head * 0.4);
    tip.closeSubpath();
    p.fillPath(tip, colour);
}

void text(QPainter& p, const QPointF& at, const QString& s, const QColor& colour = Qt::black) {
    p.setPen(colour);
    p.save();
    p.translate(at);
    p.scale(0.0016, 0.0016);
    p.drawText(QPointF(0, 0), s);
    p.restore();
}

void axes(QPainter& p) {
    const QColor grey(70, 70, 70);
    arrow(p, project({-1.1, 0, 0}), project({1.1, 0, 0}), grey);
    arrow(p, project({0, -1.1, 0}), project({0, 1.1, 0}), grey);
    arrow(p, project({0, 0, -1.1}), project({0, 0, 1.1}), grey);
    text(p, project({1.15, 0.04, 0}), "x (depth)", grey);
    text(p, project({0, 1.15, 0}), "y", grey);
    text(p, project({0, 0.04, 1.15}), "z", grey);
    // The surface plane x = 0, lightly shaded; the target lies below it.
    QPolygonF plane;
    for (const Vec& v : {Vec{0, -1, -1}, Vec{0, 1, -1}, Vec{0, 1, 1}, Vec{0, -1, 1}})
        plane << project(v);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 160, 220, 40));
    p.drawPolygon(plane);
    p.setBrush(Qt::NoBrush);
    text(p, project({0.05, -0.2, -1.0}), "surface", QColor(60, 90, 150));
}

// An arc from direction a to direction b (through the great circle between them) at radius r.
void arc(QPainter& p, const Vec& a, const Vec& b, double r, const QColor& colour, const QString& label) {
    QPainterPath path;
    const int steps = 24;
    QPointF mid;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const Vec v = unit(a.x * (1 - t) + b.x * t, a.y * (1 - t) + b.y * t, a.z * (1 - t) + b.z * t);
        const QPointF q = project({v.x * r, v.y * r, v.z * r});
        if (i == 0)
            path.moveTo(q);
        else
            path.lineTo(q);
        if (i == steps / 2)
            mid = q;
    }
    p.setPen(QPen(colour, 0.004));
    p.drawPath(path);
    text(p, mid + QPointF(0.01, 0.0), label, colour);
}

void caption(QPainter& p, double y, const QString& s) {
    text(p, QPointF(-0.48, y), s);
}

} // namespace

ConventionPicture::ConventionPicture(QWidget* parent, const QString& title) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    resize(560, 560);
}

void ConventionPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const double side = std::min(width(), height());
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(side, side);
    QFont f = p.font();
    f.setPixelSize(14);
    p.setFont(f);
    draw(p);
}

void TFPict::draw(QPainter& p) const {
    axes(p);
    const Vec v = unit(-0.55, 0.6, 0.58);
    arrow(p, project({0, 0, 0}), project(v), Qt::red, 0.008);
    text(p, project(v) + QPointF(0.01, -0.01), "particle", Qt::red);
    arc(p, {1, 0, 0}, v, 0.45, QColor(0, 120, 0), "α");
    arc(p, {0, 1, 0}, v, 0.32, QColor(0, 0, 200), "β");
    arc(p, {0, 0, 1}, v, 0.24, QColor(160, 0, 160), "γ");
    caption(p, -0.42, "DirX = cos α, DirY = cos β, DirZ = cos γ");
    caption(p, -0.385, "A particle passes when each angle lies strictly between its min and max.");
    caption(p, 0.44, "Backscattered particles leave the surface: α between 90 and 180 degrees.");
}

void TFCone::draw(QPainter& p) const {
    axes(p);
    // Zeta lifts the detector direction out of the surface plane towards -x; Iota turns it
    // about the x axis, starting from y.
    const double zeta = 45 * PI_ / 180, iota = 30 * PI_ / 180;
    const Vec inPlane{0, std::cos(iota), std::sin(iota)};
    const Vec d = unit(-std::sin(zeta), std::cos(zeta) * inPlane.y, std::cos(zeta) * inPlane.z);
    arrow(p, project({0, 0, 0}), project({d.x * 1.05, d.y * 1.05, d.z * 1.05}), Qt::red, 0.008);
    text(p, project(d) + QPointF(0.02, -0.02), "detector", Qt::red);
    p.setPen(QPen(Qt::gray, 0.003, Qt::DashLine));
    p.drawLine(project({0, 0, 0}), project(inPlane));
    arc(p, {0, 1, 0}, inPlane, 0.5, QColor(0, 0, 200), "Iota");
    arc(p, inPlane, d, 0.62, QColor(0, 120, 0), "Zéta");
    // The cone: a ring of directions at delta around the detector direction.
    const double delta = 12 * PI_ / 180;
    const Vec e1 = unit(std::cos(zeta), std::sin(zeta) * inPlane.y, std::sin(zeta) * inPlane.z);
    const Vec e2{0, -inPlane.z, inPlane.y};
    QPainterPath ring;
    for (int i = 0; i <= 48; ++i) {
        const double t = 2 * PI_ * i / 48;
        const double a = std::cos(delta), b = std::sin(delta) * std::cos(t),
                     c = std::sin(delta) * std::sin(t);
        const Vec v{d.x * a + e1.x * b + e2.x * c, d.y * a + e1.y * b + e2.y * c,
                    d.z * a + e1.z * b + e2.z * c};
        const QPointF q = project(v);
        if (i == 0)
            ring.moveTo(q);
        else
            ring.lineTo(q);
        if (i % 12 == 0) {
            p.setPen(QPen(QColor(200, 80, 0), 0.002));
            p.drawLine(project({0, 0, 0}), q);
        }
    }
    p.setPen(QPen(QColor(200, 80, 0), 0.004));
    p.drawPath(ring);
    text(p, project(d) + QPointF(-0.02, 0.05), "delta", QColor(200, 80, 0));
    caption(p, -0.42, "A particle passes when its direction is less than delta from the detector.");
    caption(p, -0.385, "Detector by Zéta and Iota, or by Alpha and Beta (its angles to x and y).");
}

void TFcone2::draw(QPainter& p) const {
    axes(p);
    // The rotation of the detector direction by Eta, Theta and Psi, shown with its angles.
    const double eta = 28 * PI_ / 180, theta = 140 * PI_ / 180, psi = 30 * PI_ / 180;
    const double u = -eta + PI_ / 2;
    const Vec d = unit(std::sin(theta) * std::cos(psi) * std::cos(u) + std::cos(theta) * std::sin(u),
                       std::cos(theta) * std::cos(u) - std::sin(theta) * std::cos(psi) * std::sin(u),
                       std::sin(theta) * std::sin(psi));
    arrow(p, project({0, 0, 0}), project(d), Qt::red, 0.008);
    text(p, project(d) + QPointF(0.02, -0.02), "detector", Qt::red);
    const Vec first{std::cos(u), -std::sin(u), 0};
    p.setPen(QPen(Qt::gray, 0.003, Qt::DashLine));
    p.drawLine(project({0, 0, 0}), project(first));
    arc(p, {0, 1, 0}, {std::sin(u), std::cos(u), 0}, 0.3, QColor(0, 0, 200), "Eta");
    const Vec inXY = unit(d.x, d.y, 0);
    arc(p, {std::sin(u), std::cos(u), 0}, inXY, 0.45, QColor(0, 120, 0), "Theta");
    arc(p, inXY, d, 0.7, QColor(160, 0, 160), "Psí");
    caption(p, -0.42, "Eta turns the xy plane about z, Theta turns the direction within it,");
    caption(p, -0.385, "Psí lifts it out of the xy plane towards z.");
}

void TAnglfilt::draw(QPainter& p) const {
    axes(p);
    // The band: directions within Delta of the plane that contains x and is turned by Iota
    // about x, starting from the xy plane.
    const double iota = 25 * PI_ / 180, delta = 15 * PI_ / 180;
    for (double edge : {-delta, delta}) {
        QPainterPath rim;
        for (int i = 0; i <= 36; ++i) {
            const double t = -PI_ / 2 + PI_ * i / 36; // from +x to -x over the upper half
            const double along = std::cos(edge);
            const Vec v{std::sin(t), along * std::cos(t) * std::cos(iota) - std::sin(edge) * std::sin(iota),
                        along * std::cos(t) * std::sin(iota) + std::sin(edge) * std::cos(iota)};
            const QPointF q = project(v);
            if (i == 0)
                rim.moveTo(q);
            else
                rim.lineTo(q);
        }
        p.setPen(QPen(QColor(200, 80, 0), 0.004, Qt::DashLine));
        p.drawPath(rim);
    }
    const Vec plane{0, std::cos(iota), std::sin(iota)};
    arc(p, {0, 1, 0}, plane, 0.55, QColor(0, 0, 200), "Iota");
    const Vec v = unit(-0.6, 0.75 * std::cos(iota), 0.75 * std::sin(iota));
    arrow(p, project({0, 0, 0}), project(v), Qt::red, 0.008);
    text(p, project(v) + QPointF(0.01, -0.01), "particle", Qt::red);
    arc(p, {1, 0, 0}, v, 0.3, QColor(0, 120, 0), "alpha");
    arc(p, plane, v, 0.8, QColor(160, 0, 160), "kappa");
    caption(p, -0.42, "FILTERING counts alpha or kappa of the particles whose direction lies");
    caption(p, -0.385, "within Delta of the plane turned by Iota (Coplanar XY: of the xy plane).");
}

} // namespace vankimp
