#pragma once
// The pictures drawn in code: the explanatory picture of the tube, the application icon
// and the glyphs of the bitmap buttons.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace vellmar {

inline constexpr QSize TubePictureSize{350, 225};  // [px]
//! The drawing keeps to the rows above this one; the rest is background.
inline constexpr int TubePictureDrawingRows = 160;  // [px]
//! The pale yellow ground of the picture.
inline constexpr QColor TubePictureBackground{255, 255, 225};
//! The row of the tube's centre line in the picture.
inline constexpr int TubePictureAxisRow = 70;  // [px]
//! The part of the picture the window shows (the rest is clipped away); everything but the
//! right end of the centre line lies inside it.
inline constexpr QSize TubePictureShownSize{278, 179};  // [px]

//! A longitudinal section of the heated tube with the quantities of the model: the wall,
//! the fluid, the centre line, the coordinates r and z, the radius R, a ring element of the
//! fluid at radius r with its thickness Δr and length Δz, the velocity profile v(r) and the
//! wall temperature T=Tw.
QPixmap TubePicture();

inline constexpr QSize ApplicationIconSize{32, 32};  // [px]
//! A tube section with its velocity profile, for the title bars of both windows.
QIcon ApplicationIcon();

inline constexpr QSize GlyphSize{18, 18};  // [px]
//! The green check mark of an OK button.
QPixmap OkGlyph();
//! The opening door of a Close button.
QPixmap CloseGlyph();

}  // namespace vellmar
