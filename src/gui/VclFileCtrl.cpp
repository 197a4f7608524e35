/*
 * Links a volume box, a directory list and a file list through the process's current directory. A
 * choice in the volume box or a double click in the directory list goes to
 * TDirectoryListBox::SetDirectory, which enters the directory, rebuilds its rows, passes the path
 * to the file list and then emits DirectoryChanged. The volume box answers that signal by
 * selecting the volume that holds the new path, with its own signals blocked so that the change
 * does not come back as a choice. Rows and the box's text are painted here, fitted to the height
 * available.
 */
#include "gui/VclFileCtrl.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "gui/RowText.h"
#include "gui/VclForms.h"

namespace vellmar {

namespace {

// PathRole holds the directory an entry opens and LevelRole its depth, from which the delegate
// works out the indent.
constexpr int PathRole = Qt::UserRole;
constexpr int LevelRole = Qt::UserRole + 1;
constexpr int DirectoryIndent = 8;  // [px] per level of the directory path

//! Rows of one fixed height, indented by their level.
class ListRowDelegate final : public QStyledItemDelegate {
  public:
    ListRowDelegate(int height, int indent, QObject* parent)
        : QStyledItemDelegate(parent), height_(height), indent_(indent) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The hint grows by the same indent that paint applies, so that an indented name is not
        // counted too narrow.
        size.setWidth(size.width() + Indent(index));
        size.setHeight(height_);
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        // The indent must be applied before the style is asked for the text rectangle, so that
        // icon, selection and name all shift together.
        item.rect.setLeft(item.rect.left() + Indent(index));
        const QWidget* widget = option.widget;
        const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        // Asked for while the item still has its text, because the style may lay the row out by
        // its contents.
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        const QString name = item.text;

        // The style draws the row's background, selection, focus and icon; the name is set
        // here, in a size whose ink fits the row (the style would clip its descenders).
        item.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        const bool selected = (item.state & QStyle::State_Selected) != 0;
        const QPalette::ColorGroup group =
            (item.state & QStyle::State_Enabled) == 0  ? QPalette::Disabled
            : (item.state & QStyle::State_Active) != 0 ? QPalette::Active
                                                       : QPalette::Inactive;
        const QColor text =
            item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        const QColor background =
            item.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
        // The style decides the horizontal extent, but the name gets the full height of the row,
        // the same height the layout is fitted to.
        QRect row(textRect.left(), option.rect.top(), textRect.width(), option.rect.height());
        DrawRowText(*painter, row, name, Layout(item.font, option.rect.height()), text, background);
    }

  private:
    // An entry without a level, as in the file list, reads as 0 and is not indented. At level 3
    // with 8 pixels per level the indent is 24.
    int Indent(const QModelIndex& index) const { return indent_ * index.data(LevelRole).toInt(); }

    //! The fitted layout, worked out once per font and row height.
    const RowTextLayout& Layout(const QFont& font, int height) const {
        // The initial height of -1 matches no real row, so the first call fits the text. Later
        // rows reuse the result while font and height stay the same.
        if (layoutFont_ != font || layoutHeight_ != height) {
            layout_ = FitRowText(font, height);
            layoutFont_ = font;
            layoutHeight_ = height;
        }
        return layout_;
    }

    int height_;
    int indent_;
    mutable RowTextLayout layout_;
    mutable QFont layoutFont_;
    mutable int layoutHeight_ = -1;
};

//! An absolute, clean path for `path` relative to the current directory.
QString AbsolutePath(const QString& path) {
    // With /srv/data current, "../logs" becomes /srv/logs. The cleaning works on the text alone
    // and resolves no symbolic links.
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// A view does not own its delegate, so the old one is deleted here, and only after the view has
// let go of it.
void ReplaceDelegate(QListWidget& list, QAbstractItemDelegate* delegate) {
    QAbstractItemDelegate* old = list.itemDelegate();
    list.setItemDelegate(delegate);
    delete old;
}

bool OnVolume(const QString& path, const QString& root) {
    // The root needs its own case: adding a slash to it would give "//", with which no clean path
    // starts.
    if (root == QLatin1String("/")) {
        return path.startsWith(QLatin1Char('/'));
    }
    // The added slash keeps a volume at /data from claiming /database.
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

}  // namespace

// The viewport is redrawn whole when the focus comes or goes and after a scroll, which
// would otherwise carry the mark along with the rows.
void TFocusListBox::paintEvent(QPaintEvent* event) {
    // The rows are painted first so that the mark lies on top of them.
    QListWidget::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(viewport());
        DrawFocusMark(painter, viewport()->rect(), palette().color(QPalette::Text));
    }
}

void TFocusListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    viewport()->update();
}

void TFocusListBox::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    viewport()->update();
}

void TFocusListBox::scrollContentsBy(int dx, int dy) {
    QListWidget::scrollContentsBy(dx, dy);
    viewport()->update();
}

TFileListBox::TFileListBox(QWidget* parent, const QString& name)
    : TFocusListBox(parent), directory_(QDir::currentPath()) {
    setObjectName(name);
    setUniformItemSizes(true);
    setItemDelegate(new ListRowDelegate(fontMetrics().height(), 0, this));
    Update();
}

void TFileListBox::SetDirectory(const QString& path) {
    directory_ = AbsolutePath(path);
    Update();
}

void TFileListBox::Update() {
    clear();
    // The path stays in directory_ after a failure, so a later Update tries the same directory
    // again.
    if (!QDir::setCurrent(directory_)) {
        return;
    }
    // Without QDir::Hidden and QDir::System the listing leaves out hidden files, sockets,
    // devices and dangling links.
    const QStringList files =
        QDir(directory_).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    addItems(files);
}

void TFileListBox::SetItemHeight(int height) {
    ReplaceDelegate(*this, new ListRowDelegate(height, 0, this));
}

TDirectoryListBox::TDirectoryListBox(QWidget* parent, const QString& name)
    : TFocusListBox(parent), directory_(QDir::currentPath()) {
    setObjectName(name);
    setUniformItemSizes(true);
    setItemDelegate(new ListRowDelegate(fontMetrics().height(), DirectoryIndent, this));
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OpenEntry(row(item)); });
    ReadDirectories();
}

bool TDirectoryListBox::SetDirectory(const QString& path) {
    const QString target = AbsolutePath(path);
    // Both checks come before any member or row is changed, which is what lets a failed call leave
    // the lists as they were.
    if (!QFileInfo(target).isDir() || !QDir::setCurrent(target)) {
        return false;
    }
    // The path is read back from the system, which resolves symbolic links: entering /srv/link
    // that points to /data/runs stores /data/runs, and the volume box then finds the volume really
    // used.
    directory_ = QDir::currentPath();
    ReadDirectories();
    if (fileList_ != nullptr) {
        fileList_->SetDirectory(directory_);
    }
    // Emitted last, so that receivers find both lists already at the new directory.
    emit DirectoryChanged(directory_);
    return true;
}

bool TDirectoryListBox::OpenEntry(int row) {
    // The path is copied out first, because SetDirectory clears the list and so deletes the entry
    // it came from.
    const QString path = EntryPath(row);
    return !path.isEmpty() && SetDirectory(path);
}

QString TDirectoryListBox::EntryPath(int row) const {
    const QListWidgetItem* entry = item(row);
    // A row outside the list gives an empty path, which OpenEntry turns into false.
    return entry == nullptr ? QString() : entry->data(PathRole).toString();
}

void TDirectoryListBox::SetFileList(TFileListBox* fileList) {
    fileList_ = fileList;
    if (fileList_ != nullptr) {
        // The file list is brought to this directory at once instead of waiting for the next
        // change.
        fileList_->SetDirectory(directory_);
    }
}

void TDirectoryListBox::SetItemHeight(int height) {
    ReplaceDelegate(*this, new ListRowDelegate(height, DirectoryIndent, this));
}

void TDirectoryListBox::ReadDirectories() {
    clear();
    const QIcon openFolder = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedFolder = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The path from the root, one entry per level; the last is the directory itself.
    const QStringList parts = directory_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = QStringLiteral("/");
    auto add = [this](const QIcon& icon, const QString& text, const QString& entryPath, int level) {
        // Constructed with the list as its parent, the entry appends itself and belongs to the
        // list, whose clear() deletes it.
        auto* entry = new QListWidgetItem(icon, text, this);
        entry->setData(PathRole, entryPath);
        entry->setData(LevelRole, level);
    };
    add(openFolder, path, path, 0);
    for (int level = 0; level < parts.size(); ++level) {
        // For /srv/data the rows are "/", "/srv" and "/srv/data" at levels 0, 1 and 2, and the
        // subdirectories follow at level 3. The first level is joined without `path`, which would
        // give "//srv".
        path =
            level == 0 ? QLatin1Char('/') + parts[level] : path + QLatin1Char('/') + parts[level];
        add(openFolder, parts[level], path, level + 1);
    }
    // Taken before the subdirectories are added, while the last row is still the directory itself:
    // row 2 for /srv/data.
    const int current = count() - 1;

    const QDir directory(directory_);
    const QStringList subdirectories =
        directory.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subdirectories) {
        add(closedFolder, name, directory.absoluteFilePath(name),
            static_cast<int>(parts.size()) + 1);
    }
    setCurrentRow(current);
    scrollToItem(item(current));
}

TDriveComboBox::TDriveComboBox(QWidget* parent, const QString& name) : QComboBox(parent) {
    setObjectName(name);
    QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    // A bind-mounted file is a mount point too, but no place to keep results.
    volumes.removeIf([](const QStorageInfo& volume) {
        return !volume.isValid() || !volume.isReady() || !QFileInfo(volume.rootPath()).isDir();
    });
    // Volumes with equal mount points keep the order in which the system reported them.
    std::stable_sort(volumes.begin(), volumes.end(),
                     [](const QStorageInfo& a, const QStorageInfo& b) {
                         if (a.isRoot() != b.isRoot()) {
                             return a.isRoot();
                         }
                         return a.rootPath() < b.rootPath();
                     });
    for (const QStorageInfo& volume : volumes) {
        QString text = volume.rootPath();
        if (!volume.name().isEmpty()) {
            text += QStringLiteral(" [%1]").arg(volume.name());
        }
        // The bare mount point is kept as the item's data, since the label may carry a volume name
        // and cannot serve as a path.
        addItem(text, volume.rootPath());
    }
    // Selected before the signal is connected, so that setting up the box does not count as a
    // choice.
    ShowVolumeOf(QDir::currentPath());
    connect(this, &QComboBox::currentIndexChanged, this, &TDriveComboBox::DriveChosen);
}

QString TDriveComboBox::Drive() const {
    return currentData().toString();
}

void TDriveComboBox::SetDirList(TDirectoryListBox* dirList) {
    dirList_ = dirList;
    if (dirList_ != nullptr) {
        connect(dirList_, &TDirectoryListBox::DirectoryChanged, this,
                &TDriveComboBox::ShowVolumeOf);
        // The signal reports only later changes, so the box is matched to the list's present
        // directory here.
        ShowVolumeOf(dirList_->Directory());
    }
}

void TDriveComboBox::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox box;
    initStyleOption(&box);
    const QString name = box.currentText;
    // With the text removed the style draws only the box and its other parts; the name follows
    // below in its fitted size.
    box.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, box);
    painter.drawControl(QStyle::CE_ComboBoxLabel, box);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, this);
    // The style leaves a pixel on either side of the text.
    const QRect row = field.adjusted(1, 0, -1, 0);
    // Keeps a long mount point from running over the arrow.
    painter.setClipRect(row);
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    DrawRowText(painter, row, name, FitRowText(font(), row.height()),
                palette().color(group, QPalette::Text), palette().color(group, QPalette::Button));
    if (hasFocus()) {
        // The mark reaches two pixels beyond the text's clip on either side and would lose its
        // vertical edges.
        painter.setClipping(false);
        DrawFocusMark(painter, field.adjusted(-1, 0, 1, 0), palette().color(QPalette::Text));
    }
}

void TDriveComboBox::DriveChosen(int index) {
    // With no item selected or no list linked there is nothing to open; the index is only
    // remembered.
    if (index < 0 || dirList_ == nullptr) {
        shown_ = index;
        return;
    }
    if (!dirList_->SetDirectory(itemData(index).toString())) {
        // A volume that cannot be entered leaves everything as it was.
        const QSignalBlocker blocker(this);
        // Without the blocker, going back to the former item would call DriveChosen again and try
        // to open that volume.
        setCurrentIndex(shown_);
        return;
    }
    // SetDirectory has already run ShowVolumeOf through the signal, and that may have settled on
    // another item than `index`, so the box's present index is what counts.
    shown_ = currentIndex();
}

void TDriveComboBox::ShowVolumeOf(const QString& path) {
    // The volume with the longest mount point that holds the path.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemData(i).toString();
        // For /home/data/x among "/", "/home" and "/home/data", the lengths 1, 5 and 10 make the
        // last one win. Of equal mount points the first is kept.
        if (OnVolume(path, root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    // Unblocked, this would call DriveChosen and throw the directory list back to the mount point:
    // opening /home/a would end in /home. If no volume matches, `best` is -1 and the box shows no
    // selection.
    const QSignalBlocker blocker(this);
    setCurrentIndex(best);
    shown_ = best;
}

}  // namespace vellmar
