#include "section_image_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace pelisa {

SectionImageView::SectionImageView(QWidget* parent) : QWidget(parent) {
    setObjectName("Image1");
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SectionImageView::setImage(const QImage& image) {
    image_ = image;
    update();
}

void SectionImageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!image_.isNull())
        p.drawImage(rect(), image_);
}

void SectionImageView::mouseMoveEvent(QMouseEvent* e) {
    emit mouseMoved(e->position());
}

void SectionImageView::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        rightHeld_ = true;
        emit rightPressed(e->position());
    }
}

void SectionImageView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton)
        rightHeld_ = false;
}

void SectionImageView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        emit doubleClicked();
}

} // namespace pelisa
