#pragma once
// The three linked file-browsing controls: a drive combo box feeds a directory list box,
// which feeds a file list box. Every change of drive or directory through them makes the
// chosen directory the process's current directory, so that a relative result-file name
// lands in the directory the user sees.
//
// On Linux a "drive" is a mounted volume and is entered at its mount point.

#include <QComboBox>
#include <QListWidget>
#include <QString>

namespace vellmar {

//! A list box that marks the keyboard focus along its inner edge, so that the mark shows on
//! an empty list too.
class TFocusListBox : public QListWidget {
    Q_OBJECT
  public:
    using QListWidget::QListWidget;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
};

//! The files of one directory: files only (no directories, no hidden or special files),
//! sorted by name without regard to case. Selecting a file has no further effect.
class TFileListBox : public TFocusListBox {
    Q_OBJECT
  public:
    TFileListBox(QWidget* parent, const QString& name);

    QString Directory() const { return directory_; }
    //! Lists `path` (and makes it the current directory, see Update).
    void SetDirectory(const QString& path);
    //! Re-reads the directory. It first makes it the process's current directory again; a
    //! directory that cannot be entered or read gives an empty list.
    void Update();
    //! The height of every row in pixels.
    void SetItemHeight(int height);

  private:
    QString directory_;
};

//! The path of the current directory from its root, one entry per level, followed by the
//! directory's subdirectories (hidden ones left out). Double-clicking an entry opens that
//! directory.
class TDirectoryListBox : public TFocusListBox {
    Q_OBJECT
  public:
    TDirectoryListBox(QWidget* parent, const QString& name);

    QString Directory() const { return directory_; }
    //! Opens `path`: it becomes the process's current directory, the list shows it and the
    //! linked file list lists it. A directory that cannot be entered changes nothing and
    //! gives false.
    bool SetDirectory(const QString& path);
    //! Opens the directory of the entry in `row`.
    bool OpenEntry(int row);
    //! The directory the entry in `row` stands for.
    QString EntryPath(int row) const;
    void SetFileList(TFileListBox* fileList);
    void SetItemHeight(int height);

  signals:
    void DirectoryChanged(const QString& path);

  private:
    void ReadDirectories();

    QString directory_;
    TFileListBox* fileList_ = nullptr;
};

//! The mounted volumes, the root file system first. Choosing one opens its mount point in
//! the linked directory list; the box follows the directory list to the volume that holds
//! the directory opened there.
class TDriveComboBox : public QComboBox {
    Q_OBJECT
  public:
    TDriveComboBox(QWidget* parent, const QString& name);

    //! The mount point of the volume shown.
    QString Drive() const;
    void SetDirList(TDirectoryListBox* dirList);

  protected:
    //! The box as the style draws it, with the volume's name set in a size whose ink fits
    //! the box's edit field.
    void paintEvent(QPaintEvent* event) override;

  private:
    void DriveChosen(int index);
    void ShowVolumeOf(const QString& path);

    TDirectoryListBox* dirList_ = nullptr;
    int shown_ = -1;
};

}  // namespace vellmar
