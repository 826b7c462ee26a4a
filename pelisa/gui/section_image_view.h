#pragma once

#include <QImage>
#include <QWidget>

namespace pelisa {

// Shows the section picture stretched over the whole widget and reports the mouse.
class SectionImageView : public QWidget {
    Q_OBJECT
  public:
    explicit SectionImageView(QWidget* parent = nullptr);
    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    bool rightButtonHeld() const { return rightHeld_; }

  signals:
    void mouseMoved(QPointF position);
    void rightPressed(QPointF position);
    void doubleClicked();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    QImage image_;
    bool rightHeld_ = false;
};

} // namespace pelisa
