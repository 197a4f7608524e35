#pragma once
// Labels, edits and the group box.

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

class QPaintEvent;

namespace vellmar {

//! A label that sizes itself to its caption: as wide as the text and one line high in its
//! font, so only its top-left corner is placed.
class TLabel : public QLabel {
    Q_OBJECT
  public:
    TLabel(QWidget* parent, const QString& name, const QString& caption);

    //! Places the label's top-left corner and sizes it to its caption in its current font.
    void Place(int left, int top);
    //! Sizes the label to its caption in its current font, keeping its top-left corner.
    void AutoSize();
};

//! A one-line edit; it places no limit on what is typed.
class TEdit : public QLineEdit {
    Q_OBJECT
  public:
    TEdit(QWidget* parent, const QString& name);
};

//! A group box: an etched frame whose top edge runs through the middle of the caption,
//! the caption at the left of the top edge. Its children are placed relative to its
//! top-left corner.
class TGroupBox : public QWidget {
    Q_OBJECT
  public:
    TGroupBox(QWidget* parent, const QString& name, const QString& caption);

    QString Caption() const { return caption_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString caption_;
};

}  // namespace vellmar
