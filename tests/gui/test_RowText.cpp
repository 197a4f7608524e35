// Names in the file-browsing controls read exactly as on disk: rows of 12 and 16 pixels and
// the drive box's field hold every glyph of a name (descenders, underscores), selected or
// not, and blanks at the ends of a name show.

#include <QFile>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QTest>
#include <memory>

#include "GuiTestSupport.h"
#include "gui/MainForm.h"
#include "gui/RowText.h"

using namespace vellmar;

namespace {

//! Where an image has ink: the pixels that differ clearly from `background`.
struct Ink {
    QImage mask;  // white background, black ink
    QRect box;    // the smallest rectangle holding all ink; empty when there is none
};

Ink FindInk(const QImage& image, const QColor& background) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Ink ink{QImage(rgb.size(), QImage::Format_RGB32), QRect()};
    ink.mask.fill(Qt::white);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            const int difference = std::abs(c.red() - background.red()) +
                                   std::abs(c.green() - background.green()) +
                                   std::abs(c.blue() - background.blue());
            if (difference > 120) {
                ink.mask.setPixelColor(x, y, Qt::black);
                ink.box |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

//! The number of pixels in which two ink masks of the same size differ.
int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return std::numeric_limits<int>::max();
    }
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return count;
}

//! `name` drawn with `layout` in a row of `height` pixels on a canvas three rows high,
//! the row in the middle, with nothing to clip the ink.
QImage FreeRow(const QString& name, const RowTextLayout& layout, int height, const QColor& text,
               const QColor& background) {
    QImage canvas(400, 3 * height, QImage::Format_RGB32);
    canvas.fill(background);
    QPainter painter(&canvas);
    DrawRowText(painter, QRect(4, height, 392, height), name, layout, text, background);
    return canvas;
}

//! The ink of `free`, cropped to its box, is the same picture as the rightmost ink of
//! `shown` (a control may draw an icon left of the name).
void CheckSameInk(const QImage& shown, const QImage& free, const QColor& background,
                  const QString& what) {
    const Ink whole = FindInk(free, background);
    QVERIFY2(!whole.box.isEmpty(), qPrintable(what + ": no ink"));
    const Ink all = FindInk(shown, background);
    QVERIFY2(!all.box.isEmpty(), qPrintable(what + ": the control shows no ink"));
    const int left = std::max(all.box.left(), all.box.right() - whole.box.width() + 1);
    const Ink part =
        FindInk(shown.copy(left, 0, all.box.right() - left + 1, shown.height()), background);
    const int differing = Differing(part.mask.copy(part.box), whole.mask.copy(whole.box));
    // A cut glyph changes the ink's box; within the same box, a few edge pixels may come
    // out otherwise on a shaded background.
    QVERIFY2(differing <= 2 + whole.box.width() * whole.box.height() / 100,
             qPrintable(QStringLiteral("%1: the control shows %2 × %3 pixels of ink, the whole "
                                       "name %4 × %5 (%6 pixels differ)")
                            .arg(what)
                            .arg(part.box.width())
                            .arg(part.box.height())
                            .arg(whole.box.width())
                            .arg(whole.box.height())
                            .arg(differing)));
}

void Touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

}  // namespace

class TestRowText : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        cwd_ = std::make_unique<test::CurrentTempDir>();
        for (const char* name : {"m_d02.png", "alpha.txt", "m d02.png", "   ", "a  ", "a"}) {
            Touch(cwd_->FilePath(QString::fromLatin1(name)));
        }
        QVERIFY(QDir(cwd_->Path()).mkdir(QStringLiteral("jpg_gqy")));
        form_ = std::make_unique<TForm1>();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
    void cleanup() {
        form_.reset();
        cwd_.reset();
    }

    // Whatever the face and the row, the ink of the highest and lowest glyphs stays in the
    // row, and the text stays readable.
    void fittedTextStaysInItsRow_data() {
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<QString>("name");
        for (const auto& [size, height] : {std::pair{12, 12}, {12, 16}, {15, 12}, {12, 10}}) {
            for (const char* name : {"m_d02.png", "alpha.txt", "Ag_jpqy|()[]{}", "ÉÅçgy"}) {
                QTest::addRow("%d px in %d: %s", size, height, name)
                    << size << height << QString::fromUtf8(name);
            }
        }
    }
    void fittedTextStaysInItsRow() {
        QFETCH(int, fontSize);
        QFETCH(int, rowHeight);
        QFETCH(QString, name);
        const RowTextLayout layout = FitRowText(FormFont(fontSize), rowHeight);
        const Ink ink = FindInk(FreeRow(name, layout, rowHeight, Qt::black, Qt::white), Qt::white);
        QVERIFY(!ink.box.isEmpty());
        // Accents on capitals may reach above the row; everything else fits.
        if (!name.contains(QChar(u'É'))) {
            QVERIFY2(ink.box.top() >= rowHeight, qPrintable(QString::number(ink.box.top())));
        }
        QVERIFY2(ink.box.bottom() < 2 * rowHeight, qPrintable(QString::number(ink.box.bottom())));
        QVERIFY(layout.font.pixelSize() <= fontSize);
        QVERIFY(layout.font.pixelSize() >= std::min(fontSize, rowHeight - 3));
    }

    // The window's file list (rows of 12 pixels) and directory list (rows of 16) show each
    // name whole, selected or not.
    void listRowsShowWholeNames_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("selected");
        for (const bool selected : {false, true}) {
            for (const char* name : {"m_d02.png", "alpha.txt"}) {
                QTest::addRow("file list, %s%s", name, selected ? ", selected" : "")
                    << "FileListBox1" << name << selected;
            }
            QTest::addRow("directory list%s", selected ? ", selected" : "")
                << "DirectoryListBox1"
                << "jpg_gqy" << selected;
        }
    }
    void listRowsShowWholeNames() {
        QFETCH(QString, list);
        QFETCH(QString, name);
        QFETCH(bool, selected);
        auto* view = form_->findChild<QListWidget*>(list);
        QVERIFY(view != nullptr);
        const QList<QListWidgetItem*> found = view->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        QListWidgetItem* item = found.front();
        // The focus mark runs along the list's edge, through its first row.
        form_->Edit18->setFocus();
        view->clearSelection();
        item->setSelected(selected);
        view->scrollToItem(item);
        QApplication::processEvents();

        const QRect rect = view->visualItemRect(item);
        QCOMPARE(rect.height(), list == QLatin1String("FileListBox1") ? 12 : 16);
        const QPalette::ColorGroup group = QPalette::Active;
        const QColor text =
            view->palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        const QColor background =
            view->palette().color(group, selected ? QPalette::Highlight : QPalette::Base);
        const QImage shown = view->viewport()->grab(rect).toImage();
        CheckSameInk(
            shown,
            FreeRow(name, FitRowText(view->font(), rect.height()), rect.height(), text, background),
            background, name);
    }

    // The underscore shows: the two names do not look alike.
    void anUnderscoreIsNoBlank() {
        const auto row = [this](const QString& name) {
            QListWidgetItem* item = form_->FileListBox1->findItems(name, Qt::MatchExactly).value(0);
            return item == nullptr ? QImage()
                                   : form_->FileListBox1->viewport()
                                         ->grab(form_->FileListBox1->visualItemRect(item))
                                         .toImage();
        };
        QVERIFY(!row("m_d02.png").isNull());
        QVERIFY(row("m_d02.png") != row("m d02.png"));
    }

    // A name of blanks only, or with blanks at its end, is a real file: its row shows it.
    void blanksAtTheEndsShow() {
        QFont font = FormFont(12);
        QCOMPARE(VisibleName(QStringLiteral("a  "), font).size(), 3);
        QVERIFY(VisibleName(QStringLiteral("a  "), font).startsWith(QLatin1Char('a')));
        QVERIFY(!VisibleName(QStringLiteral("a  "), font).contains(QLatin1Char(' ')));
        QVERIFY(!VisibleName(QStringLiteral("   "), font).contains(QLatin1Char(' ')));
        QCOMPARE(VisibleName(QStringLiteral(" a b "), font).mid(1, 3), QStringLiteral("a b"));
        QCOMPARE(VisibleName(QStringLiteral("a b"), font), QStringLiteral("a b"));

        const QColor base = form_->FileListBox1->palette().color(QPalette::Base);
        for (const char* name : {"   ", "a  "}) {
            QListWidgetItem* item =
                form_->FileListBox1->findItems(QString::fromLatin1(name), Qt::MatchExactly)
                    .value(0);
            QVERIFY(item != nullptr);
            form_->FileListBox1->scrollToItem(item);
            const QImage shown = form_->FileListBox1->viewport()
                                     ->grab(form_->FileListBox1->visualItemRect(item))
                                     .toImage();
            const QImage plain =
                form_->FileListBox1->viewport()
                    ->grab(form_->FileListBox1->visualItemRect(
                        form_->FileListBox1->findItems(QStringLiteral("a"), Qt::MatchExactly)
                            .value(0)))
                    .toImage();
            if (QByteArray(name).trimmed().isEmpty()) {
                const Ink ink = FindInk(shown, base);
                QVERIFY2(ink.box.width() >= 6, "a name of blanks draws nothing");
            } else {
                QVERIFY2(shown != plain, "\"a  \" looks like \"a\"");
            }
        }
    }

    // The drive box's field (18 pixels high with its frame) shows a volume's name whole.
    void driveBoxShowsWholeNames() {
        TDriveComboBox* box = form_->DriveComboBox1;
        {
            const QSignalBlocker blocker(box);
            box->addItem(QStringLiteral("/mnt/jpg_gqy"), QStringLiteral("/nowhere"));
            box->setCurrentIndex(box->count() - 1);
        }
        box->update();
        QApplication::processEvents();
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        QRect field =
            box->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
                .adjusted(1, 0, -1, 0);
        const QImage shown = box->grab(field).toImage();
        // The field's own background: the colour at its left edge, where no text is.
        const QColor background = shown.pixelColor(0, field.height() / 2);
        CheckSameInk(
            shown,
            FreeRow(QStringLiteral("/mnt/jpg_gqy"), FitRowText(box->font(), field.height()),
                    field.height(), box->palette().color(QPalette::Text), background),
            background, QStringLiteral("drive box"));
    }

  private:
    std::unique_ptr<test::CurrentTempDir> cwd_;
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(TestRowText)
#include "test_RowText.moc"
