#pragma once
// Panels with bevels, and the image box.

#include <QPixmap>
#include <QString>
#include <QWidget>

class QPaintEvent;

namespace vellmar {

enum class Bevel { None, Lowered, Raised };

//! A panel: a button-face area framed by an outer and an inner bevel, each `BevelWidth`
//! pixels wide, with an optional caption centred in it. A raised bevel is light at the top
//! and left and dark at the bottom and right; a lowered one the other way round.
class TPanel : public QWidget {
    Q_OBJECT
  public:
    //! A panel with a raised outer bevel, no inner bevel, bevel width 1 and no caption.
    TPanel(QWidget* parent, const QString& name);

    void SetBevels(Bevel inner, Bevel outer, int bevelWidth = 1);
    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }
    Bevel BevelInner() const { return inner_; }
    Bevel BevelOuter() const { return outer_; }
    int BevelWidth() const { return bevelWidth_; }
    //! The width of the frame the bevels draw, inside which the panel's contents go.
    int FrameWidth() const;
    //! Fills the parent's client area (the parents here never change size).
    void AlignClient();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Bevel inner_ = Bevel::None;
    Bevel outer_ = Bevel::Raised;
    int bevelWidth_ = 1;
    QString caption_;
};

//! An image box: the picture drawn unscaled at the box's top-left corner and clipped to
//! the box.
class TImage : public QWidget {
    Q_OBJECT
  public:
    TImage(QWidget* parent, const QString& name);

    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap picture_;
};

}  // namespace vellmar
