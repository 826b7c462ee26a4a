#pragma once
// The explanatory pictures behind the "?" buttons: each window draws one angle convention of
// the direction filters on a sketch of the target's axes (x into the target, y and z in the
// surface plane).
#include <QWidget>

namespace vankimp {

class ConventionPicture : public QWidget {
    Q_OBJECT
  public:
    ConventionPicture(QWidget* parent, const QString& caption);

  protected:
    void paintEvent(QPaintEvent* event) override;
    // Draws the picture on a canvas of 1 x 1 scaled to the window; the axes' origin is the centre.
    virtual void draw(class QPainter& p) const = 0;
};

// "Directional cosines": alpha, beta and gamma, the angles of a direction to the x, y and z axes.
class TFPict : public ConventionPicture {
    Q_OBJECT
  public:
    explicit TFPict(QWidget* parent) : ConventionPicture(parent, "Directional cosines") {}

  protected:
    void draw(QPainter& p) const override;
};

// "Cone I": the detector direction by Zeta (out of the surface plane) and Iota (around the x
// axis from y), or by Alpha and Beta; the cone of half-angle delta around it.
class TFCone : public ConventionPicture {
    Q_OBJECT
  public:
    explicit TFCone(QWidget* parent) : ConventionPicture(parent, "Cone I") {}

  protected:
    void draw(QPainter& p) const override;
};

// "Cone II": the detector direction turned by Eta, Theta and Psi.
class TFcone2 : public ConventionPicture {
    Q_OBJECT
  public:
    explicit TFcone2(QWidget* parent) : ConventionPicture(parent, "Cone II") {}

  protected:
    void draw(QPainter& p) const override;
};

// "Angle filter": the band of half-width Delta around the plane turned by Iota about the x axis,
// and the angles alpha and kappa counted in it.
class TAnglfilt : public ConventionPicture {
    Q_OBJECT
  public:
    explicit TAnglfilt(QWidget* parent) : ConventionPicture(parent, "Angle filter") {}

  protected:
    void draw(QPainter& p) const override;
};

} // namespace vankimp
